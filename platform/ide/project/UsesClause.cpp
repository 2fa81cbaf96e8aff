/*
 * Renames a unit in uses and imports clauses. The text is split into tokens by the dialect's
 * lexer, each clause entry that is exactly the old name is found, and its line and column become a
 * character offset. The matching spans are then replaced in the original text from last to first,
 * so comments, strings and layout are kept.
 */
#include "UsesClause.h"

#include "platform/script/syntax/ScriptError.h"
#include "platform/script/syntax/Token.h"

#include <vector>

namespace quenvaris::platform {

namespace {

using script::Token;
using script::TokenKind;
using script::TokenList;

struct UsesEntrySpan
{
    qsizetype from = 0;
    qsizetype length = 0;
};

// The token's character offset in the text: the lexers count columns from 1 after each '\n'.
class LineStarts
{
public:
    explicit LineStarts(const QString &text)
    {
        m_starts.push_back(0);
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) == u'\n')
                m_starts.push_back(i + 1);
        }
    }
    qsizetype offsetOf(const Token &token) const
    {
        return m_starts.at(size_t(token.line - 1)) + token.column - 1;
    }

private:
    std::vector<qsizetype> m_starts;
};

// The entries naming the unit, in text order. An entry is a dotted name, in Pascal optionally
// followed by "in" and the file's name; only an entry that is the bare unit name counts.
std::vector<UsesEntrySpan> entriesNaming(const TokenList &tokens,
                                         const QString &lowerName,
                                         const LineStarts &lines)
{
    std::vector<UsesEntrySpan> found;
    const size_t count = tokens.size();
    auto skipNewlines = [&](size_t i) {
        while (i < count && tokens[i].kind == TokenKind::Newline)
            ++i;
        return i;
    };
    for (size_t i = 0; i < count; ++i) {
        if (!tokens[i].isKeyword(u"uses") && !tokens[i].isKeyword(u"imports"))
            continue;
        size_t at = i + 1;
        for (;;) {
            at = skipNewlines(at);
            const size_t first = at;
            // Reads a dotted name. "System.Classes" uses three tokens, so at ends at first + 3 and
            // the entry does not count; only a single identifier does.
            while (at < count && tokens[at].kind == TokenKind::Identifier) {
                ++at;
                if (at < count && tokens[at].isSymbol(u"."))
                    ++at;
                else
                    break;
            }
            if (at == first + 1 && tokens[first].lower() == lowerName)
                found.push_back({lines.offsetOf(tokens[first]), tokens[first].text().size()});
            // A Pascal "in 'file'" part after the name is skipped.
            if (at < count && tokens[at].isKeyword(u"in")) {
                ++at;
                if (at < count && tokens[at].kind == TokenKind::String)
                    ++at;
            }
            // A comma goes on to the next entry; anything else, such as ';', ends the clause.
            if (at < count && tokens[at].isSymbol(u","))
                ++at;
            else
                break;
        }
        // Scanning resumes at the token that ended the clause, since the loop's ++i lands on at.
        i = at > i ? at - 1 : i;
    }
    return found;
}

} // namespace

QString renameInUsesClauses(const QString &text,
                            TScriptLanguage language,
                            const QString &oldName,
                            const QString &newName)
{
    TokenList tokens;
    try {
        tokens = language == slBasic ? script::tokenizeBasic(text, QString())
                                     : script::tokenizePascal(text, QString());
    } catch (const script::ScriptException &) {
        // Text the lexer rejects comes back unchanged.
        return text;
    }
    const LineStarts lines(text);
    const std::vector<UsesEntrySpan> entries = entriesNaming(tokens, oldName.toLower(), lines);
    QString renamed = text;
    // Replacing from the end keeps the earlier offsets valid when newName's length differs from
    // the old name's.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        renamed.replace(it->from, it->length, newName);
    return renamed;
}

} // namespace quenvaris::platform
