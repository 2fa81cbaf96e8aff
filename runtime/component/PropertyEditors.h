#pragma once

#include <QMetaObject>
#include <QString>

#include <vector>

namespace quenvaris::runtime {

// Which dialog the inspector opens for a property: by the inspected class and the property's
// name, or (with an empty name) by the class of the property's value.
struct TPropertyEditorInfo
{
    const QMetaObject *aPropertyEditorClass;
    const QMetaObject *aPropertyClass;
    QString aPropertyname;
};

void RegisterPropertyEditor(const QMetaObject *editorClass, const QMetaObject *propertyClass,
                            const QString &propertyName);
// The editor of the first entry for exactly this class (an ancestor's entry does not match)
// whose name equals propertyName with regard to case; an empty propertyName matches any entry
// of the class. Null when none matches.
const QMetaObject *GetPropertyEditor(const QMetaObject *propertyClass, const QString &propertyName);
const std::vector<TPropertyEditorInfo> &registeredPropertyEditors();

} // namespace quenvaris::runtime
