#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace quenvaris::platform {

class Component;

// The one way from the inspector into the designer of the form it inspects: each change is one
// of the designer's named steps, which name the components they touch and so undo and redo after
// any other step rebuilt those components. A change the designer refuses leaves the form as it
// was and is reported by the designer with its reason.
class DesignHook
{
public:
    virtual ~DesignHook() = default;

    // Sets the property at the path ("Caption", "Font.Style", "Entries[1].Title", "OnClick") of
    // each component; references as QObject *. False when refused.
    virtual bool changeProperty(const QList<Component *> &components, const QString &path,
                                const QVariant &value)
        = 0;
    // Runs an edit that changes the form's components in place (a dialog) and records what it
    // changed as one step of that name. The edit answers whether it changed anything.
    virtual bool recordEdit(const QString &stepName, const std::function<bool()> &edit) = 0;
    // The changes between the two are one step of that name.
    virtual void beginStep(const QString &stepName) = 0;
    virtual void endStep() = 0;
};

// The name of the step that changes a property: "Rename" for the name, else "Change Font".
QString propertyStepName(const QString &path);

} // namespace quenvaris::platform
