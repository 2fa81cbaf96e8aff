#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class QObject;
class QWidget;
class QAbstractItemDelegate;

namespace quenvaris::platform {

class TIDEInspector;

// A small square of the colour a colour row shows ("clRed", "$00FF8000"); none for other text.
QIcon colourSwatch(const QString &colourText);

// The inspector's own dialogs for rows that no registered editor serves. Each answers none when the
// user cancels.
std::optional<QString> askColour(QWidget *parent, int colour);
std::optional<QStringList> askStrings(QWidget *parent, const QString &title,
                                      const QStringList &lines);
// The font's new Name, Height and Style values, by property name.
std::optional<QVariantMap> askFont(QWidget *parent, const QObject *font);
// Adds, deletes and moves the items of a collection in place; true when it changed.
bool editCollection(QWidget *parent, const QString &title, QObject *collection);

QAbstractItemDelegate *createInspectorDelegate(TIDEInspector *inspector);
// Writes what the inspector's open value editor holds, if one is open, and closes it.
void commitOpenEditor(QAbstractItemDelegate *delegate);

} // namespace quenvaris::platform
