/*
 * Holds the lamp settings of an LED control as published properties. Each setter stores its value
 * and emits changed, so whoever listens can repaint. The Default class info names the values a
 * form file may leave out, and the member initialisers start from the same values. ColorOn and
 * ColorOff are declared as int but typed TColor for the form files.
 */
#pragma once

#include "platform/widgets/Color.h"

#include <QObject>

namespace quenvaris::runtime {

// The lamp of an LED control ("LED.ColorOn = clRed" in a form file).
class TLEDSettings : public QObject
{
    Q_OBJECT

public:
    enum TLEDShape { sRound, sRectangle };
    Q_ENUM(TLEDShape)

private:
    Q_PROPERTY(int ColorOn READ ColorOn WRITE setColorOn)
    Q_CLASSINFO("Default.ColorOn", "65280")
    Q_CLASSINFO("Type.ColorOn", "TColor")
    Q_PROPERTY(int ColorOff READ ColorOff WRITE setColorOff)
    Q_CLASSINFO("Default.ColorOff", "16384")
    Q_CLASSINFO("Type.ColorOff", "TColor")
    Q_PROPERTY(TLEDShape Shape READ Shape WRITE setShape)
    Q_CLASSINFO("Default.Shape", "sRound")
    Q_PROPERTY(int Size READ Size WRITE setSize)
    Q_CLASSINFO("Default.Size", "20")

public:
    explicit TLEDSettings(QObject *parent = nullptr)
        : QObject(parent)
    {}

    platform::TColor ColorOn() const { return m_colorOn; }
    void setColorOn(platform::TColor value) { m_colorOn = value; emit changed(); }
    platform::TColor ColorOff() const { return m_colorOff; }
    void setColorOff(platform::TColor value) { m_colorOff = value; emit changed(); }
    TLEDShape Shape() const { return m_shape; }
    void setShape(TLEDShape value) { m_shape = value; emit changed(); }
    int Size() const { return m_size; }
    // Kept within 4 to 400: 2 becomes 4 and 1000 becomes 400. changed is emitted even when the
    // value stays the same.
    void setSize(int value) { m_size = qBound(4, value, 400); emit changed(); }

signals:
    void changed();

private:
    platform::TColor m_colorOn = platform::colors::clLime;
    platform::TColor m_colorOff = 0x004000;
    TLEDShape m_shape = sRound;
    int m_size = 20;
};

} // namespace quenvaris::runtime
