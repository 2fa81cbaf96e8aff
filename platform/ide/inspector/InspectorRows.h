#pragma once

#include <QList>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace quenvaris::platform {

class TIDEProjectFiles;

// What the inspector shows in a row and which editor it offers.
enum class RowKind {
    Boolean,
    Integer,
    Float,
    Text,
    Enumeration,
    Set,
    SetElement,
    Colour,
    StringList,
    Reference,
    SubObject,
    Collection,
    CollectionItem,
    Event,
    ReadOnly
};

struct InspectorRow
{
    QString name; // as shown
    QString path; // from the inspected object: "Font.Style", "OPCGroups[1].Name"
    RowKind kind = RowKind::ReadOnly;
    QMetaProperty property; // the property the path ends in (none for collection items)
    QString element;        // a set row's flag name
    bool secret = false;    // a password: shown and typed masked
    std::vector<InspectorRow> children;
};

// The kind of row for a published property of the object.
RowKind rowKindOf(const QObject *object, const QMetaProperty &property);

// Rows for the published properties of a sub-object, a set or a collection under `row`, to a
// limited depth.
void addChildRows(QObject *root, InspectorRow &row, int depth);

// Whether the row has an editor that takes typed keys (a line or a list).
bool rowTakesTyping(const InspectorRow &row);

// What a password row shows for its value: a mask, or nothing for none.
QString maskedText(const QString &secret);

// Properties are listed by name, as the inspector shows them.
void sortRows(std::vector<InspectorRow> &rows);

// The row's value as text for one object ("True", "clBtnFace", "[fsBold]", "(TFont)").
QString rowValueText(QObject *object, const InspectorRow &row);

// The value to write for a text the user typed or chose, or an invalid QVariant when the text does
// not fit the row (an unknown colour name, a number that is none).
QVariant rowValueFromText(QObject *object, const InspectorRow &row, const QString &text);

// The named colours, the standard ones first, then the desktop's, then clNone and clDefault.
QStringList namedColours();

// The components of the project's forms that a reference property of the object may name, as the
// row shows them: a bare name on the object's own form, "Form2.Name" on another.
struct ReferenceChoice
{
    QString text;
    QObject *object = nullptr;
};
QList<ReferenceChoice> referenceChoices(const TIDEProjectFiles *files, QObject *inspected,
                                        const QMetaProperty &property);
QString referenceText(QObject *inspected, QObject *value);

} // namespace quenvaris::platform
