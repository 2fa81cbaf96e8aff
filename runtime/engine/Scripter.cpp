/*
 * Runs a project's scripts through TZELScripter. It loads each unit into its script engine and
 * wires the engine's host bridge to messages, dialogs, component lookup and event binding. Each
 * form directive's class is registered, so that a script creating that class goes through
 * createForm. createForm reads the form's text, makes it a run-time form, applies its saved
 * properties and binds the handlers named by the form and its components. runMainUnit loads the
 * units, adds MyApplication, registers the form classes and runs the main unit, in that order.
 * Errors reach OnError, and a failed run is thrown as ScriptRunError.
 */
#include "Scripter.h"

#include "runtime/controls/ControlEvents.h"
#include "runtime/controls/EventRaiser.h"
#include "runtime/engine/EventRelay.h"
#include "runtime/engine/MyApplication.h"
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/ScriptForm.h"
#include "runtime/engine/SystemUtils.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/PublishedProperties.h"
#include "platform/ide/project/ProjectFile.h"
#include "platform/streaming/ComponentText.h"
#include "platform/streaming/FormParser.h"
#include "platform/text/FileLookup.h"
#include "platform/text/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

#include <cstdio>
#include <functional>

namespace quenvaris::runtime {

using platform::Component;
using platform::TIDEProjectFile;
using namespace platform::script;

namespace {

Dialect dialectOf(const TIDEProjectFile &file)
{
    return file.Language == platform::slBasic ? Dialect::Basic : Dialect::Pascal;
}

// Modal results (mrOk = 1 ... mrYesToAll = 10) and their buttons.
constexpr std::pair<int, QMessageBox::StandardButton> modalButtons[] = {
    {1, QMessageBox::Ok},     {2, QMessageBox::Cancel}, {3, QMessageBox::Abort},
    {4, QMessageBox::Retry},  {5, QMessageBox::Ignore}, {6, QMessageBox::Yes},
    {7, QMessageBox::No},     {9, QMessageBox::NoToAll}, {10, QMessageBox::YesToAll},
};

// An error of a unit as a whole, at no line of it.
ScriptError unitError(const QString &unit, const QString &message)
{
    ScriptError error;
    error.unit = unit;
    error.message = message;
    return error;
}

int answerWithoutDisplay(const HostBridge::MessageRequest &request)
{
    // When no buttons are asked for, the answer is 1 (mrOk); otherwise it is the first button
    // listed.
    return request.buttons.isEmpty() ? 1 : request.buttons.front();
}

// Runs an event's handler with the event's parameters; a routine written with fewer (an
// OnMouseDown handler taking only Sender) gets the first ones. Parameters passed by reference
// come back in args.
void callEventHandler(const ScriptCallable &handler, QVariantList &args)
{
    // For example, an event with five arguments and a handler taking only Sender gives taken = 1,
    // so only args[0] is passed.
    const int taken = handler.parameterCount();
    // A handler taking every parameter gets args itself, so its by-reference changes land there
    // directly.
    if (taken >= args.size()) {
        handler.call(args);
        return;
    }
    // A negative parameter count is treated as zero.
    QVariantList first = args.mid(0, std::max(taken, 0));
    if (!handler.call(first)) {
        for (int i = 0; i < first.size(); ++i)
            args[i] = first.at(i);
    }
}

} // namespace

QMessageBox *createScriptMessageBox(const HostBridge::MessageRequest &request)
{
    static const std::pair<QMessageBox::Icon, const char *> kinds[] = {
        {QMessageBox::Warning, "Warning"},
        {QMessageBox::Critical, "Error"},
        {QMessageBox::Information, "Information"},
        {QMessageBox::Question, "Confirm"},
        {QMessageBox::NoIcon, "Quenvaris"},
    };
    // Out-of-range types are clamped: -1 gives the warning entry, and 7 gives the untitled entry
    // with no icon.
    const auto &[icon, title] = kinds[std::clamp(request.type, 0, 4)];
    auto *box = new QMessageBox(icon,
                                request.title.isEmpty() ? QLatin1String(title) : request.title,
                                request.text);
    QMessageBox::StandardButtons buttons;
    // Each requested modal result adds its button; results that are not in modalButtons add none.
    for (const int result : request.buttons) {
        for (const auto &[modal, button] : modalButtons) {
            if (modal == result)
                buttons |= button;
        }
    }
    // A request whose results all fall outside the table still gets an OK button.
    box->setStandardButtons(buttons ? buttons : QMessageBox::Ok);
    return box;
}

int scriptModalResult(int standardButton)
{
    for (const auto &[modal, button] : modalButtons) {
        if (button == standardButton)
            return modal;
    }
    return 2; // closed without a button: as Cancel
}

// what() carries the error's text, while the full error stays in m_error.
ScriptRunError::ScriptRunError(const ScriptError &error)
    : std::runtime_error(error.text().toStdString())
    , m_error(error)
{}

TZELScripter::TZELScripter(TMyIDEEngine *engine)
    : m_engine(engine)
{
    // These console-writing callbacks are only defaults. The host bridge below calls whichever
    // callback is set at the time, and does nothing when one is empty.
    OnError = [](const ScriptError &error) {
        std::fprintf(stderr, "Script error: %s\n", qPrintable(error.text()));
    };
    OnShowMessage = [](const QString &text) {
        if (HasDisplay()) {
            QMessageBox::information(nullptr, QStringLiteral("Quenvaris"), text);
        } else {
            std::fprintf(stdout, "%s\n", qPrintable(text));
            std::fflush(stdout);
        }
    };
    OnOutput = [](const QString &text) {
        std::fprintf(stdout, "%s\n", qPrintable(text));
        std::fflush(stdout);
    };
    HostBridge &host = m_scripts.host();
    host.setErrorSink([this](const ScriptError &error) {
        if (OnError)
            OnError(error);
    });
    host.setShowMessage([this](const QString &text) {
        if (OnShowMessage)
            OnShowMessage(text);
    });
    host.setOutput([this](const QString &text) {
        if (OnOutput)
            OnOutput(text);
    });
    // Without a display a dialog would wait for nobody: the message goes where ShowMessage's
    // goes (the run's output) and the dialog answers its first button or its default.
    host.setMessageDialog([this](const HostBridge::MessageRequest &request) {
        if (!HasDisplay()) {
            if (OnShowMessage)
                OnShowMessage(request.text);
            return answerWithoutDisplay(request);
        }
        std::unique_ptr<QMessageBox> box(createScriptMessageBox(request));
        // exec returns the pressed standard button, which is mapped back to a modal result, so a
        // close without a button counts as Cancel.
        return scriptModalResult(box->exec());
    });
    host.setInputDialog([this](const QString &caption, const QString &prompt, QString &value) {
        if (!HasDisplay()) {
            if (OnShowMessage)
                OnShowMessage(prompt);
            // Without a display the prompt is printed, and the value is left as it came but
            // reported as accepted.
            return true;
        }
        bool ok = false;
        const QString answer = QInputDialog::getText(nullptr, caption, prompt, QLineEdit::Normal,
                                                     value, &ok);
        // A cancelled dialog leaves value untouched and returns false.
        if (ok)
            value = answer;
        return ok;
    });
    // The name is searched among the components of the object's own component; an object that is
    // not a component finds nothing.
    host.setComponentFinder([](QObject *object, const QString &name) -> QObject * {
        Component *component = Component::fromObject(object);
        Component *found = component ? component->findComponent(name) : nullptr;
        return found ? found->object() : nullptr;
    });
    host.setEventBinder([this](QObject *object, const QString &eventName,
                               const ScriptCallable &handler) {
        return bindEvent(object, eventName, handler);
    });
}

void TZELScripter::loadUnits()
{
    // Cleared first, so a unit that has left the project does not linger from an earlier run.
    m_scripts.clearUnits();
    for (const auto &file : m_engine->Files())
        m_scripts.setUnit(file->UnitName, dialectOf(*file), file->Script);
}

QString TZELScripter::formText(const QString &unit, const QString &formFile, QString *fileName) const
{
    // The design form's current text when the unit is open, else the form file beside the unit.
    if (TIDEProjectFile *file = m_engine->Files().findByUnitName(unit)) {
        *fileName = m_engine->formFileName(file);
        // An open design form is written out as it stands now, unsaved changes included.
        if (file->IsForm())
            return platform::writeComponentText(file->Form());
        // Otherwise, form text the project file already holds is used as it is.
        if (!file->FormFileName.isEmpty()) {
            *fileName = file->FormFileName;
            return file->FormText;
        }
        // Failing that, the form file beside the unit is read, matched ignoring case, so a name
        // written in another case than on disk is still found.
        const QString path = QFileInfo(m_engine->unitFileName(file)).absolutePath()
                             + QLatin1Char('/') + formFile;
        *fileName = platform::resolveIgnoringCase(path);
        return platform::readTextFile(*fileName);
    }
    // Never the working folder of the process: the project's folder holds its units.
    const QString path = QDir(m_engine->BasePath()).absoluteFilePath(formFile);
    *fileName = platform::resolveIgnoringCase(path);
    return platform::readTextFile(*fileName);
}

TZELScriptForm *TZELScripter::createForm(const QString &className, QObject *owner)
{
    // Both the class's unit and that unit's form directive are required; if either is missing, the
    // call throws.
    const QString unit = m_scripts.unitOfFormClass(className);
    const auto directive = m_scripts.formDirective(unit);
    if (unit.isEmpty() || !directive)
        throw ScriptException(QStringLiteral("Form class %1 has no unit").arg(className));
    QString fileName;
    const QString text = formText(unit, directive->formFile, &fileName);

    Component *ownerComponent = Component::fromObject(owner);
    // The new form is owned by the owner's component when the owner is one.
    auto *form = platform::createComponent<TZELScriptForm>(ownerComponent);
    try {
        platform::readComponentText(text, form, QFileInfo(fileName).fileName());
    } catch (...) {
        // A form whose text fails to read is freed before the error is rethrown, so no half-read
        // form stays with its owner.
        form->free();
        throw;
    }
    // Made a run-time form only after reading; showEvent and closeEvent rely on this status.
    form->makeRunTimeForm();
    // Saved properties that fail to apply are logged and skipped, and the form is still returned.
    const QStringList failed = form->applySaveProps();
    for (const QString &entry : failed)
        qWarning("Form %s: cannot apply %s", qPrintable(form->name()), qPrintable(entry));
    // Handlers are bound last, because an OnCreate handler runs during binding and must see a
    // fully read form.
    connectFormHandlers(form, unit);
    return form;
}

void TZELScripter::connectFormHandlers(TZELScriptForm *form, const QString &unit)
{
    auto bindNamed = [&](QObject *object, const QString &event, const QString &routine) {
        std::optional<ScriptError> error;
        // The routine is resolved in the form's unit, with the form as its object.
        ScriptCallable handler = m_scripts.callable(unit, routine, form, &error);
        if (!handler.isValid()) {
            if (OnError)
                OnError(
                    error ? *error
                          : unitError(unit,
                                      QStringLiteral("no routine %1 for %2").arg(routine, event)));
            return;
        }
        // A routine that is found but cannot be bound to the event is reported as an error of the
        // unit.
        if (!bindEvent(object, event, handler) && OnError)
            OnError(
                unitError(unit,
                          QStringLiteral("%1 has no event %2").arg(object->objectName(), event)));
    };
    QStringList saved;
    for (const QString &entry : form->SaveEvents()) {
        const int eq = entry.indexOf(QLatin1Char('='));
        // Entries look like "OnShow=FormShow"; an entry without '=' or starting with it is
        // skipped.
        if (eq > 0) {
            saved << entry.left(eq).trimmed();
            bindNamed(form, saved.back(), entry.mid(eq + 1).trimmed());
        }
    }
    // Forms saved by earlier versions may hold their own events as a component does.
    for (const auto &[event, routine] : static_cast<Component *>(form)->eventHandlers()) {
        // An event already bound through SaveEvents is not bound again, compared ignoring case.
        if (!saved.contains(event, Qt::CaseInsensitive))
            bindNamed(form, event, routine);
    }
    // Walks every nested component with an explicit stack, so siblings are visited last-first.
    std::vector<Component *> pending(form->components().begin(), form->components().end());
    while (!pending.empty()) {
        Component *component = pending.back();
        pending.pop_back();
        for (const auto &[event, routine] : component->eventHandlers())
            bindNamed(component->object(), event, routine);
        pending.insert(pending.end(), component->components().begin(), component->components().end());
    }
}

bool TZELScripter::bindEvent(QObject *object, const QString &eventName, const ScriptCallable &handler)
{
    if (!object)
        return false;
    const std::optional<ControlEvent> event = publishedControlEvent(object->metaObject(),
                                                                    eventName);
    // When publishedEventNames reports an event list for the class, a name missing from the table
    // fails here instead of falling back to a signal.
    if (!event) {
        // A class without an event table of its own offers its signals by name.
        return !platform::publishedEventNames(object->metaObject())
               && EventRelay::connect(object, eventName, handler);
    }
    auto *form = qobject_cast<TZELScriptForm *>(object);
    if (form && event->moment == EventMoment::Close) {
        // Behind whatever handler the form already has (esAddEventOnBottom).
        auto previous = form->OnClose;
        // Each binding wraps the previous one, so handlers run in binding order and each sees the
        // action the last left; args[1] carries the action back.
        form->OnClose = [previous, handler](QObject *sender, int &action) {
            if (previous)
                previous(sender, action);
            QVariantList args{QVariant::fromValue(sender), action};
            callEventHandler(handler, args);
            action = args.at(1).toInt();
        };
        return true;
    }
    // OnCreate has already passed by the time forms are bound, so its handler runs at once.
    if (form && event->moment == EventMoment::Create) {
        QVariantList args{QVariant::fromValue<QObject *>(form)};
        callEventHandler(handler, args);
        return true;
    }
    // Every other event is raised through EventRaiser, which calls the script handler with the
    // event's arguments.
    return EventRaiser::attach(object, *event,
                               [handler](QVariantList &args) { callEventHandler(handler, args); });
}

namespace {

// The classes of a form text's components by their names in lower case, as a design form of the
// text would hold them: every object the text nests, owned by the form.
QHash<QString, const QMetaObject *> componentClasses(const QString &formText,
                                                     const QString &fileName)
{
    QHash<QString, const QMetaObject *> classes;
    std::function<void(const platform::ObjectNode &)> collect;
    // A std::function lets the lambda call itself, so objects nested at any depth count as the
    // form's components.
    collect = [&](const platform::ObjectNode &node) {
        for (const platform::ObjectNode &child : node.children) {
            const auto *entry = platform::ClassRegistry::instance().find(child.className);
            // Unregistered classes and unnamed objects are left out, but their children are still
            // visited.
            if (entry && !child.name.isEmpty())
                classes.insert(child.name.toLower(), entry->metaObject);
            collect(child);
        }
    };
    collect(platform::parseFormText(formText, fileName));
    return classes;
}

} // namespace

void TZELScripter::registerFormClasses()
{
    HostBridge &host = m_scripts.host();
    // Enumeration identifiers of the palette's classes (taCenter, alClient) for the scripts.
    for (const platform::RegisteredComponent &entry : m_engine->RegisteredComps())
        host.addEnumerations(entry.componentClass);
    // The values of the events' parameters (mbLeft, ssShift, maNoActivateAndEat).
    host.addEnumerations(&ControlEventTypes::staticMetaObject);
    for (const auto &file : m_engine->Files()) {
        const auto directive = m_scripts.formDirective(file->UnitName);
        if (!directive)
            continue;
        // The factory captures the class name, so each script creation of that class runs
        // createForm for it.
        host.addClass(directive->className, &TZELScriptForm::staticMetaObject,
                      [this, className = directive->className](QObject *owner) -> QObject * {
                          return createForm(className, owner);
                      });
        // An open design form contributes its directly owned components; a stored form text
        // contributes every named object it nests.
        if (file->IsForm()) {
            QHash<QString, const QMetaObject *> components;
            for (Component *c : file->Form()->components())
                components.insert(c->name().toLower(), c->object()->metaObject());
            host.setClassComponents(directive->className, components);
        } else if (!file->FormFileName.isEmpty()) {
            host.setClassComponents(directive->className,
                                    componentClasses(file->FormText, file->FormFileName));
        }
    }
}

void TZELScripter::runMainUnit(TMyApplication *application)
{
    TIDEProjectFile *main = m_engine->MainUnit();
    // A project without a main unit throws before anything is loaded.
    if (!main)
        throw platform::ProjectError(QStringLiteral("The project has no main unit"));
    loadUnits();
    m_scripts.host().addObject(QStringLiteral("MyApplication"), application);
    registerFormClasses();
    m_engine->scripterRunningChanged(true);
    const std::optional<ScriptError> error = m_scripts.run(main->UnitName);
    m_engine->scripterRunningChanged(false);
    // The script error is thrown only after the engine has been told the run ended.
    if (error)
        throw ScriptRunError(*error);
}

} // namespace quenvaris::runtime
