/*
 * Holds a control's gradient settings: two colours and a style. Each is a Qt property, so it can
 * be read and written by name. Every setter stores the value and then emits changed(), even when
 * the value is the same, so anything connected to changed() hears every write.
 */
#pragma once

#include "platform/widgets/Color.h"

#include <QObject>

namespace quenvaris::runtime {

// How a gradient runs ("GradSettings.ColorFrom = clNavy"): from ColorFrom to ColorTo across
// the control, or out and back again (the "2" styles), or from the centre outwards.
class TGradSettings : public QObject
{
    Q_OBJECT

public:
    // Q_ENUM registers these names with Qt's meta-object system, so a style can be looked up by
    // name, such as gsVertical1.
    enum TGradStyle { gsHorizontal1, gsHorizontal2, gsVertical1, gsVertical2, gsRadial };
    Q_ENUM(TGradStyle)

private:
    // The colours are declared as int properties; the Type class info marks them as TColor.
    Q_PROPERTY(int ColorFrom READ ColorFrom WRITE setColorFrom)
    Q_CLASSINFO("Default.ColorFrom", "8388608")
    Q_CLASSINFO("Type.ColorFrom", "TColor")
    Q_PROPERTY(int ColorTo READ ColorTo WRITE setColorTo)
    Q_CLASSINFO("Default.ColorTo", "16744448")
    Q_CLASSINFO("Type.ColorTo", "TColor")
    Q_PROPERTY(TGradStyle Style READ Style WRITE setStyle)
    Q_CLASSINFO("Default.Style", "gsVertical1")

public:
    explicit TGradSettings(QObject *parent = nullptr)
        : QObject(parent)
    {}

    platform::TColor ColorFrom() const { return m_from; }
    void setColorFrom(platform::TColor value) { m_from = value; emit changed(); }
    platform::TColor ColorTo() const { return m_to; }
    void setColorTo(platform::TColor value) { m_to = value; emit changed(); }
    TGradStyle Style() const { return m_style; }
    void setStyle(TGradStyle value) { m_style = value; emit changed(); }

signals:
    void changed();

private:
    platform::TColor m_from = platform::colors::clNavy;
    platform::TColor m_to = 0xFF8000;
    TGradStyle m_style = gsVertical1;
};

} // namespace quenvaris::runtime
