#pragma once

#include "platform/script/syntax/ScriptError.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace quenvaris::platform::script {

class ErrObject;
class ScriptCallable;

// What scripts reach of the program around them, and the embedder's hooks:
// named objects ("MyApplication"), classes that scripts create with TClassName.Create(Owner)
// (the form classes of the form directives), the components of an object by name, event
// binding, and where ShowMessage and WriteLn/Print go. Members of objects are read and written
// through the meta-object system (published properties, invokable methods).
class HostBridge
{
public:
    using Factory = std::function<QObject *(QObject *owner)>;
    using ComponentFinder = std::function<QObject *(QObject *object, const QString &name)>;
    using EventBinder = std::function<bool(QObject *object, const QString &eventName,
                                           const ScriptCallable &handler)>;
    using TextSink = std::function<void(const QString &text)>;
    using ErrorSink = std::function<void(const ScriptError &error)>;
    // MessageDlg and MsgBox: the message, its kind (mtWarning, mtError, mtInformation,
    // mtConfirmation, mtCustom: 0 to 4) and the modal results of its buttons (mrOk = 1,
    // mrCancel, mrAbort, mrRetry, mrIgnore, mrYes, mrNo = 7, mrAll, mrNoToAll, mrYesToAll);
    // answers the modal result of the button pressed.
    struct MessageRequest
    {
        QString title;
        QString text;
        int type = 4;
        QList<int> buttons;
    };
    using MessageDialog = std::function<int(const MessageRequest &request)>;
    // InputBox and InputQuery: false when the user cancels; `value` holds the default first.
    using InputDialog
        = std::function<bool(const QString &caption, const QString &prompt, QString &value)>;

    struct ObjectEntry
    {
        QString name;
        QPointer<QObject> object;
    };

    struct ClassEntry
    {
        QString name;
        const QMetaObject *metaObject = nullptr;
        Factory create;
        // The components that objects of the class hold, by name, when the embedder knows
        // them before the object exists (a form's components, from its form file). Without
        // them a form unit's unknown names are looked up when they run.
        std::optional<QHash<QString, const QMetaObject *>> components;
    };

    HostBridge();
    ~HostBridge();

    // Named objects: bound by name when a unit compiles, read when the code runs, so an object
    // may be replaced (a new run's MyApplication) without compiling again.
    void addObject(const QString &name, QObject *object);
    void removeObject(const QString &name);
    const ObjectEntry *findObject(const QString &name) const;
    const std::deque<ObjectEntry> &objects() const { return m_objects; }

    void addClass(const QString &className, const QMetaObject *metaObject, Factory factory);
    // Component names (lower or any case) and their classes, for compile-time checks and code
    // insight of the form units of this class.
    void setClassComponents(const QString &className,
                            const QHash<QString, const QMetaObject *> &components);
    // The registered class, or a component class of the platform's class registry.
    const ClassEntry *findClass(const QString &className) const;
    const std::deque<ClassEntry> &classes() const { return m_classes; }

    // Enumerations whose identifiers scripts may use (taCenter). The enumerations of the
    // registered classes and named objects are known without this.
    void addEnumerations(const QMetaObject *metaObject);
    std::optional<qint64> findEnumerator(const QString &identifier) const;

    void setComponentFinder(ComponentFinder finder) { m_finder = std::move(finder); }
    QObject *findComponent(QObject *object, const QString &name) const;

    void setEventBinder(EventBinder binder) { m_binder = std::move(binder); }
    bool bindEvent(QObject *object, const QString &eventName, const ScriptCallable &handler) const;

    void setOutput(TextSink sink) { m_output = std::move(sink); }
    void setShowMessage(TextSink sink) { m_showMessage = std::move(sink); }
    void setErrorSink(ErrorSink sink) { m_errorSink = std::move(sink); }
    // Without these, a message goes to the ShowMessage sink and answers its first button,
    // and an input answers its default.
    void setMessageDialog(MessageDialog dialog) { m_messageDialog = std::move(dialog); }
    void setInputDialog(InputDialog dialog) { m_inputDialog = std::move(dialog); }
    int messageDialog(const MessageRequest &request) const;
    bool inputDialog(const QString &caption, const QString &prompt, QString &value) const;
    // Write: text that the next line of output begins with.
    void writePartial(const QString &text) const { m_partial += text; }
    // Ends a line that Write began (at the end of a run).
    void flushOutput() const;
    void writeOutput(const QString &text) const;
    void showMessage(const QString &text) const;
    void reportError(const ScriptError &error) const;

    // Basic's Err object.
    ErrObject &err() const { return *m_err; }

    // Changes when objects, classes or enumerations are added, so compiled code knows it
    // may be stale.
    int generation() const { return m_generation; }

private:
    void indexEnumerations(const QMetaObject *metaObject) const;

    std::deque<ObjectEntry> m_objects;
    mutable std::deque<ClassEntry> m_classes;
    std::vector<const QMetaObject *> m_enumSources;
    mutable QHash<QString, qint64> m_enumerators;
    mutable std::vector<const QMetaObject *> m_indexed;
    ComponentFinder m_finder;
    EventBinder m_binder;
    TextSink m_output;
    TextSink m_showMessage;
    ErrorSink m_errorSink;
    MessageDialog m_messageDialog;
    InputDialog m_inputDialog;
    mutable QString m_partial;
    std::unique_ptr<ErrObject> m_err;
    int m_generation = 0;
};

} // namespace quenvaris::platform::script
