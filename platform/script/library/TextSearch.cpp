#include "TextSearch.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quenvaris::platform::script {

namespace {

// Below this Qt's own search is as quick.
constexpr qsizetype longText = 64;

bool middleMatches(const char16_t *at, const char16_t *pattern, qsizetype m)
{
    for (qsizetype j = 1; j < m - 1; ++j) {
        if (at[j] != pattern[j])
            return false;
    }
    return true;
}

} // namespace

qsizetype findText(QStringView text, QStringView pattern, qsizetype from)
{
#if defined(__SSE2__)
    const qsizetype n = text.size();
    const qsizetype m = pattern.size();
    if (m < 2 || from < 0 || n - from < longText)
        return text.indexOf(pattern, from);
    // Eight places at a time: those where the pattern's first and last characters stand are
    // the only ones whose middle is compared.
    const char16_t *t = text.utf16();
    const char16_t *p = pattern.utf16();
    const __m128i first = _mm_set1_epi16(short(p[0]));
    const __m128i last = _mm_set1_epi16(short(p[m - 1]));
    qsizetype i = from;
    for (; i + 8 + m - 1 <= n; i += 8) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i + m - 1));
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi16(starts, first),
                                           _mm_cmpeq_epi16(ends, last));
        // Two bits for each place.
        unsigned mask = unsigned(_mm_movemask_epi8(both));
        while (mask != 0) {
            const int place = __builtin_ctz(mask) / 2;
            if (middleMatches(t + i + place, p, m))
                return i + place;
            mask &= ~(3u << (2 * place));
        }
    }
    for (; i + m <= n; ++i) {
        if (t[i] == p[0] && t[i + m - 1] == p[m - 1] && middleMatches(t + i, p, m))
            return i;
    }
    return -1;
#else
    return text.indexOf(pattern, from);
#endif
}

} // namespace quenvaris::platform::script
