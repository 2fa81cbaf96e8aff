#include "studio/AboutForm.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quenvaris::studio;

TEST(AboutForm, ShowsTheProgramsVersionAndEscapeClosesIt)
{
    TYORAboutForm about;
    // Test programs carry the version marker like the studio does.
    EXPECT_TRUE(about.lblVersion->text().startsWith(QStringLiteral("Version ")));
    QTimer::singleShot(0, [&] { QTest::keyClick(&about, Qt::Key_Escape); });
    EXPECT_EQ(about.exec(), QDialog::Rejected);
}
