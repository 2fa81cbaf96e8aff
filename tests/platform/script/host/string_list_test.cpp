#include "platform/script/host/StringList.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>

using namespace quenvaris::platform::script;

namespace {

// Texts of up to a dozen characters, mostly a, A and b, so that long common beginnings (past
// the eighth character too), equal texts and texts that begin others come often; now and then
// a character beyond ASCII (the Kelvin sign folds to k), a sign or a NUL.
QStringList randomTexts(QRandomGenerator &random, int count)
{
    const char16_t often[] = {u'a', u'A', u'b'};
    const char16_t seldom[] = {u'k', u'K', u'_', u'1', u'\u212A', u'\u00E9', 0};
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        QString text;
        const int length = int(random.bounded(13));
        for (int c = 0; c < length; ++c) {
            text += random.bounded(30) == 0 ? QChar(seldom[random.bounded(int(std::size(seldom)))])
                                            : QChar(often[random.bounded(int(std::size(often)))]);
        }
        texts << text;
    }
    return texts;
}

TEST(StringListTest, SortsAsQtComparesInBothCases)
{
    QRandomGenerator random(35);
    for (const bool caseSensitive : {false, true}) {
        for (int round = 0; round < 20; ++round) {
            TStringList list;
            list.setCaseSensitive(caseSensitive);
            const QStringList texts = randomTexts(random, 400);
            for (const QString &text : texts)
                list.Add(text);
            list.Sort();
            QStringList expected = texts;
            std::stable_sort(expected.begin(),
                             expected.end(),
                             [&](const QString &a, const QString &b) {
                                 return a.compare(b,
                                                  caseSensitive ? Qt::CaseSensitive
                                                                : Qt::CaseInsensitive)
                                        < 0;
                             });
            ASSERT_EQ(list.items(), expected) << "case sensitive: " << caseSensitive;
        }
    }
}

} // namespace
