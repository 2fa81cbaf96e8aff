/*
 * Lists the palette's components as page-and-class pairs, in the order the palette shows them. The
 * table is built on the first call and returned by reference for the rest of the program, so
 * callers may keep the reference. RegisterPaletteComponents registers each entry in turn. A class
 * may appear on more than one page: TMyArduinoOPCServer and TMyArduinoEthernetModBus stand both on
 * their own pages and under Arduino.
 */
#include "PaletteTable.h"

#include "runtime/arduino/ArduinoYun.h"
#include "runtime/arduino/MySerialArduino.h"
#include "runtime/controls/MyChart.h"
#include "runtime/controls/MyEdit.h"
#include "runtime/controls/MyGear.h"
#include "runtime/controls/MyGradient.h"
#include "runtime/controls/MyInstallationTree.h"
#include "runtime/controls/MyLabel.h"
#include "runtime/controls/MyLed.h"
#include "runtime/controls/MyPanel.h"
#include "runtime/devices/MyArduinoOPCServer.h"
#include "runtime/devices/MyArduinoEthernetModBus.h"
#include "runtime/devices/MyBigDevice.h"
#include "runtime/devices/MyKasslSimOPCServer.h"
#include "runtime/devices/MyMQTTDevice.h"
#include "runtime/devices/MySimpleInstallation.h"
#include "runtime/devices/MySystemInformation.h"
#include "runtime/devices/MyTestDevice.h"

namespace quenvaris::runtime {

const std::vector<PaletteEntry> &paletteTable()
{
    // Built once, on the first call. The vector's order is the palette's order, and each entry is
    // registered as it stands, duplicates included.
    static const std::vector<PaletteEntry> table = {
        {QStringLiteral("Installation"), &TMySimpleInstallation::staticMetaObject},
        {QStringLiteral("Devices"), &TMyTestDevice::staticMetaObject},
        {QStringLiteral("Devices"), &TMyBigDevice::staticMetaObject},
        {QStringLiteral("Devices"), &TMySystemInformation::staticMetaObject},
        {QStringLiteral("Protocols"), &TMyMQTTDevice::staticMetaObject},
        {QStringLiteral("Protocols"), &TMyArduinoEthernetModBus::staticMetaObject},
        {QStringLiteral("OPC Servers"), &TMyArduinoOPCServer::staticMetaObject},
        {QStringLiteral("OPC Servers"), &TMyKasslSimOPCServer::staticMetaObject},
        {QStringLiteral("Arduino"), &TMySerialArduino::staticMetaObject},
        {QStringLiteral("Arduino"), &TMyArduinoYun::staticMetaObject},
        {QStringLiteral("Arduino"), &TMyArduinoOPCServer::staticMetaObject},
        {QStringLiteral("Arduino"), &TMyArduinoEthernetModBus::staticMetaObject},
        {QStringLiteral("Installation Visual Controls"), &TMyInstallationTree::staticMetaObject},
        {QStringLiteral("Standard Visual Controls"), &TMyLabel::staticMetaObject},
        {QStringLiteral("Standard Visual Controls"), &TMyPanel::staticMetaObject},
        {QStringLiteral("Standard Visual Controls"), &TMyGradient::staticMetaObject},
        {QStringLiteral("Standard Visual Controls"), &TMyChart::staticMetaObject},
        {QStringLiteral("Standard Visual Controls"), &TMyLed::staticMetaObject},
        {QStringLiteral("Standard Action Controls"), &TMyGear::staticMetaObject},
        {QStringLiteral("Standard Action Controls"), &TMyEdit::staticMetaObject},
    };
    // This is the one static table; callers get a reference to it, not a copy.
    return table;
}

} // namespace quenvaris::runtime
