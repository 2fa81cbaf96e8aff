#pragma once

#include <QList>
#include <QPointer>
#include <QPoint>
#include <QRect>
#include <QWidget>

namespace quenvaris::platform {

class Component;
class TIDEFormDesignControl;

// The input layer of the design surface, lying exactly over the form. It paints over the form
// and keeps every mouse and key event from reaching the form's controls.
class DesignOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit DesignOverlay(TIDEFormDesignControl *control, QWidget *parent);

    // Grab handles of a rectangle, clockwise from the top left corner.
    static QList<QRect> handles(const QRect &bounds);
    static constexpr int HandleSize = 6;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    enum class Drag { None, Pending, Move, Resize, Band, Place };

    Component *componentAt(QPoint point) const;
    Component *containerAt(QPoint point) const;
    int handleAt(QPoint point) const;
    QRect resized(QRect bounds, QPoint delta) const;
    QPoint moveDelta(QPoint to) const;
    QRect bandRect() const;
    void finishBand(bool toggle);
    void place(QPoint to);
    void selectNext(int step);
    void paintGrid(QPainter &painter);
    void paintWindowless(QPainter &painter);
    void paintSelection(QPainter &painter);

    TIDEFormDesignControl *m_control;
    Drag m_drag = Drag::None;
    QPoint m_pressAt;
    QPoint m_now;
    int m_handle = -1;
    Component *m_bandContainer = nullptr;
    bool m_selectOnRelease = false;
    QPointer<QObject> m_pressed;
};

} // namespace quenvaris::platform
