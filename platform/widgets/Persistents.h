/*
 * Two persisted sub-objects of a control, margins and size limits. Each is a QObject with integer
 * properties whose declared Default.* class info matches the fields' initial values. Every setter
 * goes through a private set that ignores unchanged values and emits changed only when a field
 * actually changes. TSizeConstraints also clamps negative input to 0 and can apply its limits to a
 * QWidget.
 */
#pragma once

#include <QObject>
#include <QWidget>

namespace quenvaris::platform {

// A control's margins, stored as "Margins.Left = 8"; used where AlignWithMargins is set.
class TMargins : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Left READ Left WRITE setLeft)
    Q_CLASSINFO("Default.Left", "3")
    Q_PROPERTY(int Top READ Top WRITE setTop)
    Q_CLASSINFO("Default.Top", "3")
    Q_PROPERTY(int Right READ Right WRITE setRight)
    Q_CLASSINFO("Default.Right", "3")
    Q_PROPERTY(int Bottom READ Bottom WRITE setBottom)
    Q_CLASSINFO("Default.Bottom", "3")

public:
    explicit TMargins(QObject *parent = nullptr)
        : QObject(parent)
    {}
    int Left() const { return m_left; }
    void setLeft(int v) { set(m_left, v); }
    int Top() const { return m_top; }
    void setTop(int v) { set(m_top, v); }
    int Right() const { return m_right; }
    void setRight(int v) { set(m_right, v); }
    int Bottom() const { return m_bottom; }
    void setBottom(int v) { set(m_bottom, v); }

signals:
    void changed();

private:
    // Writing back the current value emits nothing.
    void set(int &field, int value)
    {
        if (field == value)
            return;
        field = value;
        emit changed();
    }
    // These start at 3 to match the Default.* class info above, so changing one of them means
    // changing the other as well.
    int m_left = 3;
    int m_top = 3;
    int m_right = 3;
    int m_bottom = 3;
};

// Limits of a control's size in pixels; 0 is no limit.
class TSizeConstraints : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int MaxHeight READ MaxHeight WRITE setMaxHeight)
    Q_CLASSINFO("Default.MaxHeight", "0")
    Q_PROPERTY(int MaxWidth READ MaxWidth WRITE setMaxWidth)
    Q_CLASSINFO("Default.MaxWidth", "0")
    Q_PROPERTY(int MinHeight READ MinHeight WRITE setMinHeight)
    Q_CLASSINFO("Default.MinHeight", "0")
    Q_PROPERTY(int MinWidth READ MinWidth WRITE setMinWidth)
    Q_CLASSINFO("Default.MinWidth", "0")

public:
    explicit TSizeConstraints(QObject *parent = nullptr)
        : QObject(parent)
    {}
    int MaxHeight() const { return m_maxHeight; }
    void setMaxHeight(int v) { set(m_maxHeight, v); }
    int MaxWidth() const { return m_maxWidth; }
    void setMaxWidth(int v) { set(m_maxWidth, v); }
    int MinHeight() const { return m_minHeight; }
    void setMinHeight(int v) { set(m_minHeight, v); }
    int MinWidth() const { return m_minWidth; }
    void setMinWidth(int v) { set(m_minWidth, v); }

    // Example: MinWidth 200 with MaxWidth 150 gives a minimum and a maximum width of 150, so the
    // minimum never exceeds the maximum. With MaxWidth 0 the maximum becomes QWIDGETSIZE_MAX and
    // the minimum stays 200.
    void applyTo(QWidget *widget) const
    {
        const int maxW = m_maxWidth > 0 ? m_maxWidth : QWIDGETSIZE_MAX;
        const int maxH = m_maxHeight > 0 ? m_maxHeight : QWIDGETSIZE_MAX;
        widget->setMinimumSize(qMin(m_minWidth, maxW), qMin(m_minHeight, maxH));
        widget->setMaximumSize(maxW, maxH);
    }

signals:
    void changed();

private:
    void set(int &field, int value)
    {
        if (field == value)
            return;
        // A negative value is stored as 0, which for a maximum means no limit.
        field = qMax(0, value);
        emit changed();
    }
    int m_maxHeight = 0;
    int m_maxWidth = 0;
    int m_minHeight = 0;
    int m_minWidth = 0;
};

} // namespace quenvaris::platform
