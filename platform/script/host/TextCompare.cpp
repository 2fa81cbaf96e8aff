#include "TextCompare.h"

#include <QString>

#include <algorithm>

namespace quenvaris::platform::script {

namespace {

// Case folding takes capitals to small letters: 'Z' sorts after '_' as 'z' does.
constexpr char16_t foldAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

} // namespace

int compareIgnoringCase(QStringView a, QStringView b) noexcept
{
    const char16_t *left = a.utf16();
    const char16_t *right = b.utf16();
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t l = left[i];
        const char16_t r = right[i];
        // Everything before i is ASCII, so i starts a character on both sides.
        if ((l | r) >= 0x80)
            return a.sliced(i).compare(b.sliced(i), Qt::CaseInsensitive);
        if (l == r)
            continue;
        const char16_t fl = foldAscii(l);
        const char16_t fr = foldAscii(r);
        if (fl != fr)
            return fl < fr ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

OrderKey orderKey(QStringView text, bool ignoreCase) noexcept
{
    OrderKey key;
    const qsizetype length = std::min<qsizetype>(text.size(), 8);
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = text.utf16()[i];
        if (c == 0 || c >= 0x80)
            return OrderKey{};
        // A text that ends first has zeros where the other goes on: it orders first.
        key.bits |= quint64(ignoreCase ? foldAscii(c) : c) << (56 - 8 * i);
    }
    key.serves = true;
    key.whole = text.size() <= 8;
    return key;
}

} // namespace quenvaris::platform::script
