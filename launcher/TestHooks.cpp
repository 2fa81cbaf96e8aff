/*
 * Exposes the launcher's run to end-to-end tests through files named in environment variables,
 * read once when the hooks are installed. One 100 ms timer notes and cancels each modal dialog. A
 * second 100 ms timer feeds the status file: runForms finds the run's forms, shownValues turns
 * their controls into lines, errorBoxValues adds the handler error box, and writeStatus replaces
 * the file. The same timer closes the forms when asked, keeping its tick count and first-shown
 * time in shared state across ticks.
 */
#include "TestHooks.h"

#include "runtime/controls/InstallationTreeModel.h"
#include "runtime/controls/LineSeries.h"
#include "runtime/controls/MyChart.h"
#include "runtime/controls/MyEdit.h"
#include "runtime/controls/MyGear.h"
#include "runtime/controls/MyInstallationTree.h"
#include "runtime/controls/MyLabel.h"
#include "runtime/controls/MyLed.h"
#include "runtime/engine/ScriptForm.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>

#include <memory>

namespace quenvaris::launcher {

namespace {

using namespace runtime;

// Only top-level script forms that have a status and are visible count as the run's forms; hidden
// or status-less ones are skipped.
QList<TZELScriptForm *> runForms()
{
    QList<TZELScriptForm *> forms;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *form = qobject_cast<TZELScriptForm *>(widget);
        if (form && form->hasStatus() && form->isVisible())
            forms << form;
    }
    return forms;
}

// Counts top-level rows plus their direct children only: two devices with 3 and 1 children give 2
// + 3 + 1 = 6.
int treeRows(const TMyInstallationTree *tree)
{
    const InstallationTreeModel *model = tree->model();
    int rows = model->rowCount();
    for (int device = 0; device < model->rowCount(); ++device)
        rows += model->rowCount(model->index(device, 0));
    return rows;
}

// Yields one "Form.Control.What=value" line per recognised control; newlines become spaces so that
// each value stays on one line, and children of other types add nothing.
QStringList shownValues(TZELScriptForm *form)
{
    QStringList lines;
    const QString prefix = form->name() + QLatin1Char('.');
    auto add = [&](const QObject *control, const char *what, const QString &value) {
        QString text = value;
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines << prefix + control->objectName() + QLatin1Char('.') + QLatin1String(what)
                     + QLatin1Char('=') + text;
    };
    for (QObject *child : form->findChildren<QObject *>()) {
        if (auto *label = qobject_cast<TMyLabel *>(child)) {
            add(label, "Caption", label->Caption());
        } else if (auto *led = qobject_cast<TMyLed *>(child)) {
            add(led, "Checked", led->Checked() ? QStringLiteral("1") : QStringLiteral("0"));
        } else if (auto *gear = qobject_cast<TMyGear *>(child)) {
            add(gear, "Value", QString::number(gear->Value()));
        } else if (auto *edit = qobject_cast<TMyEdit *>(child)) {
            add(edit, "Text", edit->Text());
        } else if (auto *series = qobject_cast<TLineSeries *>(child)) {
            add(series, "Count", QString::number(series->count()));
        } else if (auto *tree = qobject_cast<TMyInstallationTree *>(child)) {
            add(tree, "Rows", QString::number(treeRows(tree)));
        }
    }
    return lines;
}

// The launcher's box of handler errors: how many are on screen, the last one's count and text.
QStringList errorBoxValues()
{
    QStringList lines;
    int shown = 0;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (!box || box->objectName() != QLatin1String("HandlerErrorBox") || !box->isVisible())
            continue;
        ++shown;
        // The environment is read at each writing, so a grab folder set or cleared later takes
        // effect.
        const QString grabFolder = qEnvironmentVariable("QUENVARIS_TEST_DIALOG_GRAB_DIR");
        if (!grabFolder.isEmpty())
            box->grab().save(grabFolder + QStringLiteral("/handler-error-box.png"));
        lines << QStringLiteral("Launcher.ErrorBox.Count=") + box->property("count").toString();
        lines << QStringLiteral("Launcher.ErrorBox.Text=")
                     + box->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    // The count line is added even when no box is shown, so a test can check for zero.
    lines << QStringLiteral("Launcher.ErrorBoxes=%1").arg(shown);
    return lines;
}

void writeStatus(const QString &fileName)
{
    QStringList lines;
    for (TZELScriptForm *form : runForms())
        lines << shownValues(form);
    lines << errorBoxValues();
    // QSaveFile writes aside and replaces the file on commit, so a reader never sees half a
    // status; if it cannot open, this tick writes nothing.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    file.commit();
}

} // namespace

// Every 100 ms: a modal dialog on screen is noted ("title: text") and then dismissed, as a user
// who cancels it.
static void installDialogHook(QObject *parent, const QString &fileName)
{
    auto *tick = new QTimer(parent);
    tick->setInterval(100);
    QObject::connect(tick, &QTimer::timeout, parent, [fileName] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        const QString grabFolder = qEnvironmentVariable("QUENVARIS_TEST_DIALOG_GRAB_DIR");
        if (!grabFolder.isEmpty()) {
            // The name comes from the title's hash, so dialogs with the same title overwrite one
            // picture.
            const QString id = QString::number(qHash(dialog->windowTitle()));
            dialog->grab().save(grabFolder + QStringLiteral("/dialog-%1.png").arg(id));
        }
        QString line = dialog->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            line += QStringLiteral(": ") + box->text();
        QFile file(fileName);
        if (file.open(QIODevice::Append))
            file.write(line.toUtf8() + '\n');
        file.close();
        // Rejecting the dialog acts as a user who cancels it, so the code that opened it takes its
        // cancel path.
        dialog->reject();
    });
    tick->start();
}

void installTestHooks(QObject *parent)
{
    const QString dialogFile = qEnvironmentVariable("QUENVARIS_TEST_DIALOG_FILE");
    if (!dialogFile.isEmpty())
        installDialogHook(parent, dialogFile);

    const QString statusFile = qEnvironmentVariable("QUENVARIS_TEST_STATUS_FILE");
    const QString grabFile = qEnvironmentVariable("QUENVARIS_TEST_GRAB_FILE");
    const QString closeFile = qEnvironmentVariable("QUENVARIS_TEST_CLOSE_FILE");
    bool closeAfterSet = false;
    const int closeAfter = qEnvironmentVariableIntValue("QUENVARIS_TEST_CLOSE_AFTER_MS",
                                                        &closeAfterSet);
    // Nothing on this timer matters without a status file or a way to close; a grab file alone is
    // never used.
    if (statusFile.isEmpty() && !closeAfterSet && closeFile.isEmpty())
        return;

    auto *tick = new QTimer(parent);
    tick->setInterval(100);
    // The lambda copies its captures, so counters that must persist across ticks live behind
    // shared pointers.
    auto firstShown = std::make_shared<qint64>(-1);
    auto elapsed = std::make_shared<qint64>(0);
    QObject::connect(tick, &QTimer::timeout, parent, [=] {
        *elapsed += tick->interval();
        const QList<TZELScriptForm *> forms = runForms();
        // The status is written before the form check, so the error box lines are still written
        // while no form is shown, and a final status lands in the same tick as closing.
        if (!statusFile.isEmpty())
            writeStatus(statusFile);
        if (forms.isEmpty())
            return;
        if (*firstShown < 0)
            *firstShown = *elapsed;
        const bool asked = !closeFile.isEmpty() && QFile::exists(closeFile);
        if (asked || (closeAfterSet && *elapsed - *firstShown >= closeAfter)) {
            // Stopping first keeps later ticks from closing or grabbing again while the forms go
            // away.
            tick->stop();
            if (!grabFile.isEmpty())
                forms.first()->grab().save(grabFile);
            // Closing the main form ends the run, which may free the other forms.
            QList<QPointer<TZELScriptForm>> open(forms.begin(), forms.end());
            for (const QPointer<TZELScriptForm> &form : open) {
                if (form)
                    form->close();
            }
        }
    });
    tick->start();
}

} // namespace quenvaris::launcher
