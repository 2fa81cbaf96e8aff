#include "TextSearch.h"

#include <array>
#include <cstring>

namespace quenvaris::platform::script {

namespace {

// Below this the table of skips costs more than it saves.
constexpr qsizetype longText = 256;

} // namespace

qsizetype findText(QStringView text, QStringView pattern, qsizetype from)
{
    const qsizetype n = text.size();
    const qsizetype m = pattern.size();
    if (m < 2 || n - from < longText)
        return text.indexOf(pattern, from);
    // How far the pattern may move when the window ends in a character: the distance of the
    // character's last place before the pattern's end. Characters are told apart by their low
    // byte; those sharing one take the smallest distance, which skips no match.
    std::array<qsizetype, 256> skip;
    skip.fill(m);
    const char16_t *p = pattern.utf16();
    const char16_t *t = text.utf16();
    for (qsizetype i = 0; i < m - 1; ++i)
        skip[p[i] & 0xFF] = m - 1 - i;
    const char16_t last = p[m - 1];
    for (qsizetype i = from; i <= n - m;) {
        const char16_t c = t[i + m - 1];
        if (c == last && std::memcmp(t + i, p, size_t(m - 1) * sizeof(char16_t)) == 0)
            return i;
        i += skip[c & 0xFF];
    }
    return -1;
}

} // namespace quenvaris::platform::script
