/*
 * These tests register the palette components into an engine that has a palette toolbar attached,
 * then check the registration. They check the pages in first-seen order, the classes in entry
 * order with repeats kept, that each class is known to the global ClassRegistry, and the hint each
 * class shows on the toolbar. A second test runs the registration without a toolbar. A third shows
 * that number formatting follows the process-wide decimal separator.
 */
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/PaletteRegistration.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/FormatSettings.h"
#include "platform/ide/palette/PaletteToolbar.h"

#include <gtest/gtest.h>

using namespace quenvaris::runtime;
using quenvaris::platform::Component;

// The toolbar is attached before registration so that the registration can give it hints.
TEST(Palette, PagesInOrderWithTheirClassesAndHints)
{
    auto *engine = quenvaris::platform::createComponent<TMyIDEEngine>(nullptr);
    quenvaris::platform::TIDEPaletteToolbar palette;
    engine->SetPaletteToolbar(&palette);
    RegisterPaletteComponents(engine);

    QStringList pages;
    QStringList classes;
    // pages keeps each page name once, in the order it first appears. classes keeps every entry,
    // so TMyArduinoOPCServer and TMyArduinoEthernetModBus each appear twice among the 20 names.
    for (const auto &entry : engine->RegisteredComps()) {
        if (!pages.contains(entry.page))
            pages << entry.page;
        classes << Component::classNameOf(entry.componentClass);
    }
    EXPECT_EQ(pages, (QStringList{"Installation", "Devices", "Protocols", "OPC Servers", "Arduino",
                                  "Installation Visual Controls", "Standard Visual Controls",
                                  "Standard Action Controls"}));
    EXPECT_EQ(classes, (QStringList{"TMySimpleInstallation", "TMyTestDevice", "TMyBigDevice",
                                    "TMySystemInformation", "TMyMQTTDevice",
                                    "TMyArduinoEthernetModBus", "TMyArduinoOPCServer",
                                    "TMyKasslSimOPCServer", "TMySerialArduino", "TMyArduinoYun",
                                    "TMyArduinoOPCServer", "TMyArduinoEthernetModBus",
                                    "TMyInstallationTree", "TMyLabel",
                                    "TMyPanel", "TMyGradient", "TMyChart", "TMyLed", "TMyGear",
                                    "TMyEdit"}));
    // Every class on the palette must also be registered by name, and TLineSeries must be
    // registered even though it has no palette entry.
    for (const QString &name : classes)
        EXPECT_TRUE(quenvaris::platform::ClassRegistry::instance().contains(name)) << name.toStdString();
    EXPECT_TRUE(quenvaris::platform::ClassRegistry::instance().contains("TLineSeries"));

    // A hint is "Component: <class>". When the class has a description, a blank line made of two
    // CRLFs comes next, then the description. Classes without one, such as TMyChart, get only the
    // first line.
    EXPECT_EQ(palette.hintFor("TMyLabel"), "Component: TMyLabel\r\n\r\nSimple label");
    EXPECT_EQ(palette.hintFor("TMyChart"), "Component: TMyChart");
    EXPECT_EQ(palette.hintFor("TMyGradient"), "Component: TMyGradient");
    EXPECT_EQ(palette.hintFor("TMyKasslSimOPCServer"), "Component: TMyKasslSimOPCServer");
    EXPECT_EQ(palette.hintFor("TMySerialArduino"), "Component: TMySerialArduino");
    EXPECT_EQ(palette.hintFor("TMyArduinoYun"), "Component: TMyArduinoYun");
    EXPECT_EQ(palette.hintFor("TMySimpleInstallation"),
              "Component: TMySimpleInstallation\r\n\r\nBasic installation. Get data from devices and "
              "send to visual controls and databases");
    EXPECT_EQ(palette.hintFor("TMySystemInformation"),
              "Component: TMySystemInformation\r\n\r\nMonitor the the system memory and memory load.");
    EXPECT_EQ(palette.hintFor("TMyMQTTDevice"),
              "Component: TMyMQTTDevice\r\n\r\nA MQTT signal device. Drop in the form and "
              "double-click to configure it");
    EXPECT_EQ(palette.hintFor("TMyArduinoEthernetModBus"),
              "Component: TMyArduinoEthernetModBus\r\n\r\nAn Arduino/Genuino Ethernet Shield "
              "ModBus device");
    engine->free();
}

TEST(Palette, WithoutAPaletteHintsChangeNothing)
{
    auto *engine = quenvaris::platform::createComponent<TMyIDEEngine>(nullptr);
    RegisterPaletteComponents(engine);
    // Registering without an attached toolbar leaves the engine with none.
    EXPECT_EQ(engine->GetPaletteToolbar(), nullptr);
    engine->free();
}

// floatToText uses the process-wide separator, so 1.5 turns into "1,5" and then "1.5". The test
// leaves the separator at '.'.
TEST(FormatSettings, TheProcessSeparatorWritesNumbers)
{
    quenvaris::platform::setDecimalSeparator(QLatin1Char(','));
    EXPECT_EQ(quenvaris::platform::floatToText(1.5), "1,5");
    quenvaris::platform::setDecimalSeparator(QLatin1Char('.'));
    EXPECT_EQ(quenvaris::platform::floatToText(1.5), "1.5");
}
