#pragma once

#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// Designer metadata of published properties, declared beside the Q_PROPERTY lines:
//
//   Q_PROPERTY(int UpdateRate READ ... WRITE ...)
//   Q_CLASSINFO("Default.UpdateRate", "1000")      declared default; equal values are not stored
//   Q_CLASSINFO("SHOWININSPECTOR", "UpdateRate")   inspector mark, one property per entry
//   Q_CLASSINFO("HIDEININSPECTOR", "OPCServer")
//   Q_CLASSINFO("IDEHINT", "Simple label")         palette hint line of this class only
//   Q_CLASSINFO("Type.Price", "Currency")          a double holding money: four decimals, stored
//                                                  with the currency mark
//
// Properties declared by Qt's own classes (objectName, the QWidget geometry, ...) are not
// published; a class republishes what it wants under the names its form files use.
namespace quenvaris::platform {

enum class PropertyMark { None, ShowInInspector, HideInInspector };

bool isPublished(const QMetaObject *meta, int propertyIndex);

// One entry per published name, the most derived declaration, in order of first declaration;
// kept for the life of the program.
const std::vector<QMetaProperty> &publishedProperties(const QMetaObject *meta);
// Found by name ignoring case.
std::optional<QMetaProperty> publishedProperty(const QMetaObject *meta, const QString &name);

// The class that declares the most derived property of that name.
const QMetaObject *declaringClass(const QMetaObject *meta, int propertyIndex);

std::optional<QString> declaredDefault(const QMetaObject *meta, const char *propertyName);

// The property's value in the text of its declared default ("True", "alClient", "[a, b]").
QString valueAsDefaultText(const QObject *object, const QMetaProperty &property);
bool equalsDeclaredDefault(const QObject *object, const QMetaProperty &property);

// Whether the class declares the property as a currency amount.
bool isCurrencyProperty(const QMetaObject *meta, const char *propertyName);

// Names for some values of an integer type (colour constants such as clBtnFace), declared on a
// property with Q_CLASSINFO("Type.<Prop>", "<type name>"). Form files store a named value by
// its name and read both forms.
struct IntegerIdents
{
    std::function<std::optional<QString>(qint64)> toIdent;
    std::function<std::optional<qint64>(const QString &)> fromIdent;
};
void registerIntegerIdents(const QString &typeName, IntegerIdents idents);
const IntegerIdents *integerIdents(const QMetaObject *meta, const char *propertyName);

// Published properties of the platform's controls that have no meaning here (DragKind,
// Touch.InteractiveGestures) are declared with Q_CLASSINFO("Kept", "DragKind Touch ..."): form
// files may hold them, and they are kept as read and written back. A plain entry keeps every
// dotted name under it, a dotted entry ("Font.Pitch") that one name.
bool isKeptProperty(const QMetaObject *meta, const QString &name);

// The events a class publishes, declared with Q_CLASSINFO("Events", "OnClick OnDblClick ...")
// (several entries add up; an empty entry declares none). None when the class declares no list:
// its form files may then bind any event.
std::optional<bool> isPublishedEvent(const QMetaObject *meta, const QString &name);
// The declared list in declaration order, none when the class declares no list.
std::optional<QStringList> publishedEventNames(const QMetaObject *meta);

PropertyMark propertyMark(const QMetaObject *meta, const QString &propertyName);

// IDEHINT texts declared on the class itself, in declaration order.
QStringList ownIdeHints(const QMetaObject *meta);

} // namespace quenvaris::platform
