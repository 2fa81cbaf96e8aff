#pragma once

#include <QMap>
#include <QString>
#include <QToolBar>

namespace quenvaris::platform {

// The component palette: one button per registered class on the current page.
class TIDEPaletteToolbar : public QToolBar
{
    Q_OBJECT
public:
    explicit TIDEPaletteToolbar(QWidget *parent = nullptr) : QToolBar(parent) {}

    // Hint text per class name; a button without one shows its bare class name.
    QMap<QString, QString> ButtonHints;
    QString hintFor(const QString &className) const
    {
        return ButtonHints.value(className, className);
    }
};

} // namespace quenvaris::platform
