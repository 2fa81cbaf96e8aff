#include "platform/script/host/TextCompare.h"

#include <QRandomGenerator>
#include <QString>

#include <gtest/gtest.h>

using namespace quenvaris::platform::script;

namespace {

int sign(int v)
{
    return (v > 0) - (v < 0);
}

int qtOrder(const QString &a, const QString &b)
{
    return sign(a.compare(b, Qt::CaseInsensitive));
}

struct Pair
{
    const char16_t *a;
    const char16_t *b;
};

// Letters against the signs between the capitals and the small letters, prefixes, and texts
// that leave ASCII (where Qt compares the rest) at the first place or later.
const Pair pairs[] = {
    {u"", u""},        {u"", u"a"},       {u"apple", u"APPLE"},
    {u"Zed", u"_zed"}, {u"Z", u"["},      {u"z", u"{"},
    {u"a", u"@"},      {u"w12", u"W120"}, {u"abc", u"abd"},
    {u"ABD", u"abc"},  {u"é", u"É"},      {u"xé", u"XÉ"},
    {u"xé", u"xf"},    {u"xÄ", u"xa"},    {u"straße", u"STRASSE"},
    {u"a😀", u"A😁"},    {u"😀", u"😀b"},     {u"\u0130", u"i"},
    {u"ǅ", u"ǆ"},      {u"k", u"\u212A"},
};

TEST(TextCompareTest, OrdersAsQtIgnoringCase)
{
    for (const Pair &pair : pairs) {
        const QString a = QString::fromUtf16(pair.a);
        const QString b = QString::fromUtf16(pair.b);
        EXPECT_EQ(sign(compareIgnoringCase(a, b)), qtOrder(a, b))
            << a.toStdString() << " / " << b.toStdString();
        EXPECT_EQ(sign(compareIgnoringCase(b, a)), qtOrder(b, a))
            << b.toStdString() << " / " << a.toStdString();
    }
}

// Every printable ASCII character against every other, in texts of a few characters.
TEST(TextCompareTest, OrdersRandomAsciiAsQt)
{
    QRandomGenerator random(35);
    auto text = [&] {
        QString s;
        const int length = int(random.bounded(4));
        for (int i = 0; i < length; ++i)
            s += QChar(char16_t(0x20 + random.bounded(0x5F)));
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        const QString a = text();
        const QString b = random.bounded(4) == 0 ? a.toUpper() : text();
        ASSERT_EQ(sign(compareIgnoringCase(a, b)), qtOrder(a, b))
            << a.toStdString() << " / " << b.toStdString();
    }
}

} // namespace
