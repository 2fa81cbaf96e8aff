#pragma once

#include "platform/widgets/Color.h"

#include <QObject>

namespace quenvaris::runtime {

// The plate under the dial's knob that shows the value and its unit
// ("ValueIndicator.Visible = False"). Entries of the platform's indicator that are not here
// are kept as the form file gives them.
class TValueIndicatorSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Visible READ Visible WRITE setVisible)
    Q_CLASSINFO("Default.Visible", "True")
    Q_PROPERTY(int Color READ Color WRITE setColor)
    Q_CLASSINFO("Default.Color", "16513528")
    Q_CLASSINFO("Type.Color", "TColor")

public:
    explicit TValueIndicatorSettings(QObject *parent = nullptr)
        : QObject(parent)
    {}
    bool Visible() const { return m_visible; }
    void setVisible(bool value)
    {
        m_visible = value;
        emit changed();
    }
    platform::TColor Color() const { return m_color; }
    void setColor(platform::TColor value)
    {
        m_color = value;
        emit changed();
    }

signals:
    void changed();

private:
    bool m_visible = true;
    platform::TColor m_color = 0xFBF9F8; // the plate's light grey
};

// The ring around the dial's face: raised, lowered or none, and how wide
// ("BevelGearDial.Style = bvLowered"); a width of 0 follows the dial's size.
class TBevelGearDialSettings : public QObject
{
    Q_OBJECT
public:
    enum TBevelCut { bvNone, bvLowered, bvRaised };
    Q_ENUM(TBevelCut)

private:
    Q_PROPERTY(TBevelCut Style READ Style WRITE setStyle)
    Q_CLASSINFO("Default.Style", "bvRaised")
    Q_PROPERTY(int Width READ Width WRITE setWidth)
    Q_CLASSINFO("Default.Width", "0")

public:
    explicit TBevelGearDialSettings(QObject *parent = nullptr)
        : QObject(parent)
    {}
    TBevelCut Style() const { return m_style; }
    void setStyle(TBevelCut value)
    {
        m_style = value;
        emit changed();
    }
    int Width() const { return m_width; }
    void setWidth(int value)
    {
        m_width = qMax(0, value);
        emit changed();
    }

signals:
    void changed();

private:
    TBevelCut m_style = bvRaised;
    int m_width = 0;
};

} // namespace quenvaris::runtime
