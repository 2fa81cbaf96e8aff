/*
 * Keeps the property-editor entries in one list, in the order they were registered, and searches
 * it from the start.
 */
#include "PropertyEditors.h"

namespace quenvaris::runtime {

namespace {
std::vector<TPropertyEditorInfo> &registry()
{
    // A function-local static is built on first use, so registering from static initializers in
    // other files works whatever their order.
    static std::vector<TPropertyEditorInfo> entries;
    return entries;
}
} // namespace

void RegisterPropertyEditor(const QMetaObject *editorClass, const QMetaObject *propertyClass,
                            const QString &propertyName)
{
    // Duplicates are kept; the lookup returns the earlier one.
    registry().push_back({editorClass, propertyClass, propertyName});
}

const QMetaObject *GetPropertyEditor(const QMetaObject *propertyClass, const QString &propertyName)
{
    for (const TPropertyEditorInfo &entry : registry()) {
        if (entry.aPropertyClass != propertyClass)
            continue;
        if (propertyName.isEmpty() || entry.aPropertyname == propertyName)
            return entry.aPropertyEditorClass;
    }
    return nullptr;
}

const std::vector<TPropertyEditorInfo> &registeredPropertyEditors()
{
    return registry();
}

} // namespace quenvaris::runtime
