#include "platform/script/library/TextSearch.h"

#include <QRandomGenerator>
#include <QString>

#include <gtest/gtest.h>

using namespace quenvaris::platform::script;

namespace {

// Long texts over a few characters, two of them sharing their low byte ('a' and U+0161), so
// that near misses and skips over lookalikes come often; every answer is Qt's.
TEST(TextSearchTest, FindsWhatQtFinds)
{
    const char16_t alphabet[] = {u'a', u'b', u' ', u'\u0161', u'1'};
    QRandomGenerator random(35);
    auto text = [&](qsizetype length) {
        QString s;
        for (qsizetype i = 0; i < length; ++i)
            s += QChar(alphabet[random.bounded(int(std::size(alphabet)))]);
        return s;
    };
    for (int round = 0; round < 3000; ++round) {
        const QString haystack = text(250 + random.bounded(600));
        // A piece of the text itself half of the time, so that there is something to find.
        const qsizetype length = 1 + random.bounded(8);
        const QString needle = random.bounded(2) == 0
                                   ? haystack.mid(random.bounded(int(haystack.size() - length)),
                                                  length)
                                   : text(length);
        const qsizetype from = random.bounded(int(haystack.size()) + 2);
        ASSERT_EQ(findText(haystack, needle, from), haystack.indexOf(needle, from))
            << needle.toStdString() << " from " << from;
    }
}

TEST(TextSearchTest, FindsAtTheEdgesOfALongText)
{
    const QString middle(1000, u'x');
    const QString text = QStringLiteral("ab") + middle + QStringLiteral("yz");
    EXPECT_EQ(findText(text, u"ab"), 0);
    EXPECT_EQ(findText(text, u"yz"), text.size() - 2);
    EXPECT_EQ(findText(text, u"xyz", 5), text.size() - 3);
    EXPECT_EQ(findText(text, u"ab", 1), -1);
    EXPECT_EQ(findText(text, u"zz"), -1);
    EXPECT_EQ(findText(text, QString(2000, u'x')), -1);
}

} // namespace
