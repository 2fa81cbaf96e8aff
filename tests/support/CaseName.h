/*
 * Turns a case's description into a test name in one pass over its bytes. ASCII letters and digits
 * are kept, and the first of each run is capitalised. Every other byte ends the run and adds
 * either its word from a fixed table or nothing. The char pointer and QString forms feed the same
 * routine, and CaseNameOf picks which member of a table's parameter names the case.
 */
#pragma once

#include <QString>

#include <cctype>
#include <string>
#include <string_view>

namespace quenvaris::testing {

// A test name from a case's description, as CTest lists it: its words run together with
// capitals ("digits become an integer" -> "DigitsBecomeAnInteger"); signs that a name cannot
// hold become words ("-" -> "Minus"). Empty text gives "Empty".
inline std::string caseName(std::string_view text)
{
    // Searched by a linear scan. A byte not listed here, such as a space, adds nothing but still
    // starts a new word, so "a b" gives "AB" and "a-b" gives "AMinusB".
    static const std::pair<char, const char *> kSigns[] = {{'-', "Minus"},
                                                           {'+', "Plus"},
                                                           {'.', "Dot"},
                                                           {',', "Comma"},
                                                           {'\'', "Quote"},
                                                           {'"', "DoubleQuote"},
                                                           {'\r', "Cr"},
                                                           {'\n', "Lf"},
                                                           {'\t', "Tab"},
                                                           {'#', "Hash"},
                                                           {'=', "Equals"},
                                                           {'*', "Star"},
                                                           {'?', "Question"},
                                                           {'/', "Slash"},
                                                           {'\\', "Backslash"},
                                                           {'(', "Open"},
                                                           {')', "Close"},
                                                           {'[', "OpenBracket"},
                                                           {']', "CloseBracket"},
                                                           {'{', "OpenBrace"},
                                                           {'}', "CloseBrace"},
                                                           {':', "Colon"},
                                                           {';', "Semicolon"},
                                                           {'<', "Less"},
                                                           {'>', "Greater"},
                                                           {'&', "And"},
                                                           {'%', "Percent"},
                                                           {'$', "Dollar"},
                                                           {'@', "At"},
                                                           {'!', "Bang"},
                                                           {'_', "_"}};
    std::string name;
    bool wordStart = true;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // The u < 128 check drops the bytes of UTF-8 characters like spaces, even where the locale
        // calls them letters.
        if (std::isalnum(u) && u < 128) {
            // Only a word's first character is raised and the rest keep their case, so "mixedCase
            // y" gives "MixedCaseY".
            name += wordStart ? char(std::toupper(u)) : c;
            wordStart = false;
            continue;
        }
        wordStart = true;
        for (const auto &[sign, word] : kSigns) {
            if (sign == c) {
                name += word;
                break;
            }
        }
    }
    // Text made only of dropped bytes, such as spaces, also ends here as "Empty".
    return name.empty() ? std::string("Empty") : name;
}

inline std::string caseName(const char *text)
{
    // A null pointer is read as empty text and so gives "Empty".
    return caseName(std::string_view(text ? text : ""));
}

inline std::string caseName(const QString &text)
{
    // Converted to UTF-8, so non-ASCII characters become bytes of 128 or more and are dropped.
    const std::string utf8 = text.toStdString();
    return caseName(std::string_view(utf8));
}

// The name generator of a table of cases that describe themselves in a member `name`,
// `what`, `rule` or `label`.
struct CaseNameOf
{
    template<class Info>
    std::string operator()(const Info &info) const
    {
        const auto &param = info.param;
        // The first member found in this order wins, so a parameter with both `name` and `what` is
        // named by `name`; one with none of the four needs `label` or this does not compile.
        if constexpr (requires { param.name; })
            return caseName(param.name);
        else if constexpr (requires { param.what; })
            return caseName(param.what);
        else if constexpr (requires { param.rule; })
            return caseName(param.rule);
        else
            return caseName(param.label);
    }
};

} // namespace quenvaris::testing
