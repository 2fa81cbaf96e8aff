#pragma once

#include "platform/ide/inspector/PropertyEditorBase.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace quenvaris::runtime {

// A dialog that the object inspector opens for one property of one component. The inspector
// makes the editor from the class that the property-editor registry answers, tells it what it
// edits, and runs Execute, which answers whether the property changed.
class TPropertyEditor : public platform::TPropertyEditor
{
    Q_OBJECT

public:
    void setEdited(QObject *component, const QString &propertyName)
    {
        m_component = component;
        m_propertyName = propertyName;
    }
    QObject *component() const { return m_component; }
    QString propertyName() const { return m_propertyName; }
    virtual bool Execute() = 0;

    // The inspector's call: the first selected component, and afterwards the property's new
    // value, which the inspector records as the change.
    bool Execute(QWidget *) override
    {
        if (!m_component)
            setEdited(Objects.value(0), PropertyName);
        if (!Execute())
            return false;
        if (m_component && Value.typeId() == QMetaType::QString)
            Value = m_component->property(m_propertyName.toLatin1().constData());
        return true;
    }

private:
    QPointer<QObject> m_component;
    QString m_propertyName;
};

} // namespace quenvaris::runtime
