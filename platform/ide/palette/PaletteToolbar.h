#pragma once

#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QPixmap>
#include <QString>
#include <QToolBar>

#include <functional>
#include <utility>
#include <vector>

class QButtonGroup;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace quenvaris::platform {

// The component palette: a tab per page, and on it a button per registered class with its
// picture and hint. Choosing a button arms the class; the design surface places it at the next
// click or drag on the form and then disarms the palette (the arrow button comes back).
class TIDEPaletteToolbar : public QToolBar
{
    Q_OBJECT
public:
    explicit TIDEPaletteToolbar(QWidget *parent = nullptr);

    // Hint text per class name; a button without one shows its bare class name.
    QMap<QString, QString> ButtonHints;
    QString hintFor(const QString &className) const
    {
        return ButtonHints.value(className, className);
    }
    void setButtonHint(const QString &className, const QString &hint);

    // The picture of a class on its button (24 x 24); the program supplies them.
    std::function<QPixmap(const QMetaObject *componentClass)> Picture;

    // Pages in the order of their first entry, classes in the order of their entries.
    void rebuild(const std::vector<std::pair<QString, const QMetaObject *>> &entries);
    QStringList pages() const;
    QList<const QMetaObject *> classesOn(const QString &page) const;
    QToolButton *button(const QString &page, const QString &className) const;
    void showPage(const QString &page);

    const QMetaObject *armedClass() const { return m_armed; }
    void arm(const QMetaObject *componentClass);
    void disarm();

signals:
    void armedClassChanged(const QMetaObject *componentClass);

private:
    struct Page
    {
        QString name;
        QList<const QMetaObject *> classes;
        QList<QToolButton *> buttons;
    };

    QToolButton *makeButton(const QMetaObject *componentClass);

    QTabBar *m_tabs;
    QStackedWidget *m_stack;
    QToolButton *m_pointer;
    QButtonGroup *m_group;
    std::vector<Page> m_pages;
    const QMetaObject *m_armed = nullptr;
};

} // namespace quenvaris::platform
