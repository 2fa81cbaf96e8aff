#pragma once

#include "runtime/arduino/ICustomSerial.h"

namespace quenvaris::runtime {

// The text protocol of a board on a serial line. Every command ends with CR (13) and starts by
// clearing what the port received and nobody read:
//   id CR            read an item; the board answers one line ending with LF (10)
//   id "=" value CR  write an item; no answer is read
//   CR               the catalogue; the board answers "<0," name "," access "," type ... ">"
// One byte per character both ways; CR and NUL inside a reply are dropped.
class TZELArduinoSerial : public TZELSerial
{
public:
    // The longest reply line taken; a board that sends more without a line feed is broken.
    static constexpr int kMaxReplyBytes = 4096;
    // How much a catalogue frame may take before its request is given up.
    static constexpr int kMaxCatalogueBytes = 64 * 1024;
    static constexpr int kMaxCatalogueMs = 30000;

    TZELArduinoSerial();

    // Replaces kMaxCatalogueMs for later catalogue requests.
    void setCatalogueTimeLimit(int ms) { m_catalogueTimeLimitMs = ms; }

    void Send13();
    void SendOPCItemName(const QString &opcItemName) override;
    bool GetArduinoFrame(QString &AFrame) override;
    // Always true: a write is never confirmed.
    bool WriteOPCItemValue(const QString &opcItemName, const platform::Variant &aValue) override;
    void GetOPCItemsMap(TItemDefinitionList &aOPCItemsMap) override;

    // One read exchange under one hold of the line: the item's reply line, empty when the
    // board stayed silent or answered an empty line.
    QString readItemText(const QString &opcItemName);

private:
    void sendText(const QString &text, const char *what);
    bool readFrame(QString &frame);
    void readCatalogue(TItemDefinitionList &list);

    int m_catalogueTimeLimitMs = kMaxCatalogueMs;
    // The item list ended with CR and its LF may still be on the line: it can arrive after the
    // next command cleared the input, ahead of that command's reply.
    bool m_lineFeedOwed = false;
};

} // namespace quenvaris::runtime
