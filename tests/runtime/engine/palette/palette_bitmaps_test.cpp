/*
 * Checks paletteBitmap, which answers the 24-by-24 palette picture of a component class, found
 * either by name or by meta-object. Each listed palette class must have a picture that differs
 * from all the others. For every paletteTable entry, the lookup by class must match the lookup by
 * its class name. Names match in any letter case and with their namespace prefix. A registered
 * subclass with no picture of its own shows its nearest ancestor's, and an unknown, empty or null
 * class gives a null pixmap.
 */
#include "runtime/engine/PaletteBitmaps.h"
#include "runtime/engine/PaletteTable.h"

#include "runtime/controls/MyLabel.h"
#include "runtime/devices/MyTestDevice.h"

#include "platform/core/ClassRegistry.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;

namespace palettetest {

// A project's own subclasses: pictures come from the nearest ancestor that has one.
class TMyRedLabel : public TMyLabel
{
    Q_OBJECT
public:
    // Adds no picture of its own, so both lookups must climb to TMyLabel.
    Q_INVOKABLE TMyRedLabel() = default;
};

class TMyTunedTestDevice : public TMyTestDevice
{
    Q_OBJECT
public:
    // Likewise resolves to the picture of TMyTestDevice.
    Q_INVOKABLE TMyTunedTestDevice() = default;
};

// Derives from TComponent alone, and no ancestor on that chain has a picture, so both lookups must
// give a null pixmap.
class TPlainThing : public platform::TComponent
{
    Q_OBJECT
public:
    Q_INVOKABLE TPlainThing() = default;
};

} // namespace palettetest

namespace {

using namespace palettetest;

// A null first picture never counts as a match, so two missing pictures cannot pass as equal.
// Comparing QImages makes pixel content, not pixmap identity, decide.
bool samePicture(const QPixmap &a, const QPixmap &b)
{
    return !a.isNull() && a.toImage() == b.toImage();
}

TEST(PaletteBitmaps, EveryPaletteClassHasAPictureOfItsOwnOf24By24)
{
    const char *names[] = {"TMySimpleInstallation", "TMyTestDevice", "TMyBigDevice",
                           "TMySystemInformation", "TMyMQTTDevice", "TMyArduinoEthernetModBus",
                           "TMyArduinoOPCServer", "TMyKasslSimOPCServer", "TMySerialArduino",
                           "TMyArduinoYun", "TMyInstallationTree", "TMyLabel", "TMyPanel",
                           "TMyGradient", "TMyChart", "TMyLed", "TMyGear", "TMyEdit"};
    QList<QImage> seen;
    for (const char *name : names) {
        const QPixmap picture = paletteBitmap(QLatin1String(name));
        ASSERT_FALSE(picture.isNull()) << name;
        EXPECT_EQ(picture.size(), QSize(24, 24)) << name;
        // Comparing images rather than names catches two classes that are wired to the same
        // picture.
        EXPECT_FALSE(seen.contains(picture.toImage())) << name << " looks like another class";
        seen.append(picture.toImage());
    }
    for (const PaletteEntry &entry : paletteTable()) {
        // The name from classNameOf is the key that the name lookup must resolve to the same
        // picture as the class lookup.
        const QString name = platform::Component::classNameOf(entry.componentClass);
        EXPECT_TRUE(samePicture(paletteBitmap(entry.componentClass), paletteBitmap(name)))
            << name.toStdString();
    }
}

TEST(PaletteBitmaps, NamesAreFoundInAnyLetterCaseAndWithTheirNamespace)
{
    const QPixmap led = paletteBitmap(QStringLiteral("TMyLed"));
    EXPECT_TRUE(samePicture(paletteBitmap(QStringLiteral("tmyled")), led));
    EXPECT_TRUE(samePicture(paletteBitmap(QStringLiteral("quenvaris::runtime::TMyLed")), led));
}

TEST(PaletteBitmaps, AClassWithoutAPictureShowsThatOfItsNearestAncestor)
{
    // The test-only classes are registered first so that the by-name lookups below can find them.
    platform::registerClass<TMyRedLabel>();
    platform::registerClass<TMyTunedTestDevice>();
    platform::registerClass<TPlainThing>();
    struct Case
    {
        QString className;
        const QMetaObject *meta;
        QString expected; // empty: no picture
    };
    const Case cases[] = {
        {"TMyRedLabel", &TMyRedLabel::staticMetaObject, "TMyLabel"},
        {"TMyTunedTestDevice", &TMyTunedTestDevice::staticMetaObject, "TMyTestDevice"},
        {"TPlainThing", &TPlainThing::staticMetaObject, ""},
    };
    for (const Case &c : cases) {
        const QPixmap byName = paletteBitmap(c.className);
        // Each case is checked both by name and by meta-object, since the two overloads must reach
        // the same ancestor.
        const QPixmap byClass = paletteBitmap(c.meta);
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(byName.isNull()) << c.className.toStdString();
            EXPECT_TRUE(byClass.isNull()) << c.className.toStdString();
            continue;
        }
        const QPixmap expected = paletteBitmap(c.expected);
        EXPECT_TRUE(samePicture(byName, expected)) << c.className.toStdString();
        EXPECT_TRUE(samePicture(byClass, expected)) << c.className.toStdString();
    }
}

TEST(PaletteBitmaps, AnUnknownClassHasNoPicture)
{
    EXPECT_TRUE(paletteBitmap(QStringLiteral("TNoSuchClass")).isNull());
    EXPECT_TRUE(paletteBitmap(QString()).isNull());
    // The cast selects the meta-object overload, so a null class pointer is what is tested, not an
    // empty name.
    EXPECT_TRUE(paletteBitmap(static_cast<const QMetaObject *>(nullptr)).isNull());
}

} // namespace

#include "palette_bitmaps_test.moc"
