/*
 * Filters and colours the kit's inspector rows by the property marks, and picks dialog editors
 * from the property-editor registry. A row is listed only when the base inspector lists it and its
 * mark is not HIDEININSPECTOR. Property marks come from the platform's propertyMark, while event
 * marks are read here from each class's own class info. Rows whose property is marked
 * SHOWININSPECTOR get markedRowColor.
 */
#include "MyInspector.h"

#include "runtime/component/PropertyEditors.h"

#include "platform/core/PublishedProperties.h"

namespace quenvaris::runtime {

using platform::InspectorRow;
using platform::PropertyMark;
using platform::RowKind;

TMyIDEInspector::TMyIDEInspector(QWidget *parent)
    : TIDEInspector(parent)
{}

namespace {

// Events are no Q_PROPERTYs: their marks are found on the most derived class that marks them.
PropertyMark eventMark(const QMetaObject *meta, const QString &event)
{
    // Walks from the inspected class up to the root. The first class-info entry whose value names
    // the event decides, so a mark on a subclass wins over one on its base. For example, if the
    // class marks OnClick SHOWININSPECTOR and its base marks it HIDEININSPECTOR, the result is
    // ShowInInspector.
    for (; meta; meta = meta->superClass()) {
        // The range from classInfoOffset to classInfoCount covers only the entries this class
        // declares itself, not those it inherits.
        for (int i = meta->classInfoOffset(); i < meta->classInfoCount(); ++i) {
            const QMetaClassInfo info = meta->classInfo(i);
            if (QLatin1String(info.value()) != event)
                continue;
            // An entry that names the event under any other key is skipped, and the search goes
            // on.
            if (qstrcmp(info.name(), "SHOWININSPECTOR") == 0)
                return PropertyMark::ShowInInspector;
            if (qstrcmp(info.name(), "HIDEININSPECTOR") == 0)
                return PropertyMark::HideInInspector;
        }
    }
    // No class on the chain marks the event, and a null meta-object lands here too.
    return PropertyMark::None;
}

} // namespace

bool TMyIDEInspector::isListed(const QMetaObject *inspected, const QString &name,
                               bool isEvent) const
{
    // The base filter runs first, so a mark can only hide a row the kit already lists; it never
    // adds one.
    if (!TIDEInspector::isListed(inspected, name, isEvent))
        return false;
    const PropertyMark mark = isEvent ? eventMark(inspected, name)
                                      : platform::propertyMark(inspected, name);
    // Both ShowInInspector and None keep the row.
    return mark != PropertyMark::HideInInspector;
}

QColor TMyIDEInspector::rowColor(const QMetaObject *inspected, const QString &name) const
{
    // Only the property mark is consulted; every row without ShowInInspector is painted plain
    // white.
    return platform::propertyMark(inspected, name) == PropertyMark::ShowInInspector
               ? markedRowColor()
               : QColor(Qt::white);
}

const QMetaObject *TMyIDEInspector::dialogEditorClass(const QMetaObject *inspected,
                                                      const InspectorRow &row) const
{
    // Only rows of the inspected object itself: its strings by class and name, its objects by the
    // value's class.
    if (row.path.contains(u'.') || row.path.contains(u'['))
        return nullptr;
    // Text rows look their editor up by the inspected class and the property's own name.
    if (row.kind == RowKind::Text)
        return GetPropertyEditor(inspected, row.name);
    // An object-valued property gets the editor registered for the value's declared class under an
    // empty property name. A pointer type without a meta-object gets none.
    if (row.property.metaType().flags() & QMetaType::PointerToQObject) {
        const QMetaObject *valueClass = row.property.metaType().metaObject();
        return valueClass ? GetPropertyEditor(valueClass, QString()) : nullptr;
    }
    return nullptr;
}

} // namespace quenvaris::runtime
