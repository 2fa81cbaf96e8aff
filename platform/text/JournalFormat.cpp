/*
 * Writes and reads the text of a save journal: a header naming the format and whether it records
 * an undo or a forward run, one line per action, then an "end" line. Each action line holds a
 * one-letter kind and space-separated fields; file names are Base64 of their UTF-8, so spaces or
 * line breaks in names cannot split a line. A stamp is a file's size and SHA-256, or "-" when
 * there is no file. parseJournal reads both the three-field lines of format 1 and the six-field
 * stamped lines of format 2.
 */
#include "JournalFormat.h"

#include <QCryptographicHash>
#include <QList>

namespace quenvaris::platform {

namespace {

const QByteArray kHeader = "quenvaris-save ";
const QByteArray kUnstamped = "1";
const QByteArray kStamped = "2";
constexpr int kHashBytes = 32;

QByteArray field(const QString &text)
{
    return text.toUtf8().toBase64();
}

// The UTF-8 round trip rejects bytes that are not valid UTF-8, since they decode to replacement
// characters that encode differently.
bool decodeField(const QByteArray &encoded, QString *text)
{
    const auto decoded = QByteArray::fromBase64Encoding(encoded,
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    *text = QString::fromUtf8(*decoded);
    // A name holding a NUL would name another file than the one read.
    return !text->contains(QChar(0)) && text->toUtf8() == *decoded;
}

QByteArray stampField(const TextStamp &stamp)
{
    if (!stamp.present)
        return "-";
    // A 3-byte text becomes "3:" followed by 64 lowercase hex digits of its hash.
    return QByteArray::number(stamp.size) + ':' + stamp.sha256.toHex();
}

bool decodeStamp(const QByteArray &text, TextStamp *stamp)
{
    if (text == "-") {
        *stamp = TextStamp::absent();
        return true;
    }
    const qsizetype colon = text.indexOf(':');
    if (colon <= 0)
        return false;
    bool ok = false;
    const qint64 size = text.left(colon).toLongLong(&ok);
    const QByteArray hex = text.mid(colon + 1);
    if (!ok || size < 0 || hex.size() != 2 * kHashBytes)
        return false;
    // Only lowercase hex, as toHex writes it, is accepted.
    for (char c : hex) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    stamp->present = true;
    stamp->size = size;
    stamp->sha256 = QByteArray::fromHex(hex);
    return true;
}

bool isKind(char kind)
{
    return kind == JournalAction::Rename || kind == JournalAction::Overwrite
           || kind == JournalAction::Remove;
}

} // namespace

TextStamp TextStamp::of(const QByteArray &bytes)
{
    return {true, bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
}

bool TextStamp::matches(const QByteArray &bytes) const
{
    // The size test comes first, so a text of another length is never hashed.
    return present && size == bytes.size() && *this == of(bytes);
}

QByteArray serializeJournal(const std::vector<JournalAction> &actions, bool undo)
{
    // Writing always uses the stamped format, giving a header such as "quenvaris-save 2 undo".
    QByteArray out = kHeader + kStamped + (undo ? " undo\n" : " forward\n");
    for (const JournalAction &action : actions) {
        out += char(action.kind) + QByteArray(" ") + field(action.source) + ' '
               + field(action.target) + ' ' + stampField(action.before) + ' '
               + stampField(action.after) + ' ' + field(action.beforeCopy) + '\n';
    }
    return out + "end\n";
}

ParsedJournal parseJournal(const QByteArray &bytes)
{
    ParsedJournal journal;
    const QList<QByteArray> lines = bytes.split('\n');
    // Header, end line and the empty piece after the final newline make at least three pieces.
    if (lines.size() < 3)
        return journal;
    const QList<QByteArray> header = lines.front().split(' ');
    if (header.size() != 3 || !lines.front().startsWith(kHeader)
        || (header.at(1) != kUnstamped && header.at(1) != kStamped)
        || (header.at(2) != "undo" && header.at(2) != "forward"))
        return journal;
    journal.stamped = header.at(1) == kStamped;
    journal.undo = header.at(2) == "undo";
    const qsizetype fields = journal.stamped ? 6 : 3;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        if (line == "end") {
            // split leaves an empty piece after the final newline, so a well-formed end sits at
            // index size - 2; text after it makes the journal invalid.
            journal.valid = i + 2 == lines.size() && lines.back().isEmpty();
            return journal;
        }
        const QList<QByteArray> parts = line.split(' ');
        // A malformed line ends the parse without setting valid, returning the actions read before
        // it.
        if (parts.size() != fields || parts.front().size() != 1 || !isKind(parts.front().at(0)))
            return journal;
        JournalAction action{JournalAction::Kind(parts.front().at(0)), {}, {}, {}, {}, {}};
        if (!decodeField(parts.at(1), &action.source) || !decodeField(parts.at(2), &action.target))
            return journal;
        if (journal.stamped
            && (!decodeStamp(parts.at(3), &action.before) || !decodeStamp(parts.at(4), &action.after)
                || !decodeField(parts.at(5), &action.beforeCopy)))
            return journal;
        journal.actions.push_back(std::move(action));
    }
    return journal;
}

} // namespace quenvaris::platform
