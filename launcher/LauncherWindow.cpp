#include "LauncherWindow.h"
#include "HandlerErrorBox.h"

#include "runtime/component/Version.h"
#include "runtime/engine/IMyEngine.h"
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/PaletteRegistration.h"
#include "runtime/engine/Scripter.h"
#include "runtime/engine/SystemUtils.h"

#include "platform/ide/IDEEngine.h"
#include "platform/ide/dialogs/WidgetDialogs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace quenvaris::launcher {

namespace {
const char kWebAddress[] = "https://www.quenvaris.org";
} // namespace

TZELYORLauncherMainForm::TZELYORLauncherMainForm(QStringList arguments)
    : m_arguments(std::move(arguments))
{
    setObjectName(QStringLiteral("ZELYORLauncherMainForm"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFixedSize(419, 97);

    auto *title = new QLabel(QStringLiteral("Built with Quenvaris Studio"), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(21);
    title->setFont(titleFont);
    title->setGeometry(8, 8, 380, 25);

    m_lblProject = new QLabel(QStringLiteral("ProjectName"), this);
    m_lblProject->setObjectName(QStringLiteral("lblProject"));
    m_lblProject->setTextFormat(Qt::PlainText); // a path is never markup
    m_lblProject->setWordWrap(true);
    QFont pathFont = m_lblProject->font();
    pathFont.setPixelSize(11);
    m_lblProject->setFont(pathFont);
    m_lblProject->setGeometry(8, 39, 384, 24);

    auto *link = new QLabel(this);
    link->setObjectName(QStringLiteral("Label2"));
    link->setText(QStringLiteral("<a href=\"%1\" style=\"color:navy\">%1</a>")
                      .arg(QLatin1String(kWebAddress)));
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    link->setGeometry(8, 69, 300, 16);
    connect(link, &QLabel::linkActivated, this,
            [](const QString &address) { runtime::OpenDocument(address); });

    setWindowTitle(QStringLiteral("Quenvaris Launcher %1").arg(runtime::GetAppVersion()));
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect full = screen->geometry();
        move(full.width() - width(), full.height() - height() - 50);
    }
}

QString TZELYORLauncherMainForm::projectText() const
{
    return m_lblProject->text();
}

void TZELYORLauncherMainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    if (!m_arguments.isEmpty())
        m_lblProject->setText(m_arguments.first());
    // The project opens once the window has painted itself, so that the user sees at once
    // what is starting; a window that is not painted soon (no expose) starts all the same.
    QTimer::singleShot(firstPaintWaitMs, this, [this] { openProjectOnce(); });
}

void TZELYORLauncherMainForm::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // Queued: the painted window reaches the screen when this paint is over.
    if (m_started && !m_opening)
        QTimer::singleShot(0, this, [this] { openProjectOnce(); });
}

void TZELYORLauncherMainForm::openProjectOnce()
{
    if (m_opening)
        return;
    m_opening = true;
    FormShow();
}

void TZELYORLauncherMainForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // A tool window does not count as the last window of the program: end the loop here.
    QCoreApplication::exit(m_exitCode);
}

void TZELYORLauncherMainForm::fail(const QString &message)
{
    std::fprintf(stderr, "QuenvarisLauncher: %s\n", qPrintable(message));
    // Before anything closes: once the program is ending, a message box returns at once.
    if (runtime::HasDisplay())
        QMessageBox::critical(this, windowTitle(), message);
    m_exitCode = 1;
    close();
}

void TZELYORLauncherMainForm::DoAppFinished()
{
    // A run that ends while it starts (its main unit failed) closes after the start-up has
    // told the user why.
    if (m_starting) {
        m_finishedWhileStarting = true;
        return;
    }
    close();
}

QString TZELYORLauncherMainForm::whyNotOpened(const QString &project)
{
    const QFileInfo info(project);
    if (!info.exists())
        return QStringLiteral("Cannot open the project \"%1\": the file does not exist.")
            .arg(project);
    if (info.isDir())
        return QStringLiteral("Cannot open the project \"%1\": it is a folder.").arg(project);
    return QStringLiteral("Cannot open the project \"%1\": it is not a regular file.")
        .arg(project);
}

void TZELYORLauncherMainForm::FormShow()
{
    m_starting = true;
    QString error;
    try {
        start();
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("The project could not be started.");
    }
    m_starting = false;
    if (!error.isEmpty())
        fail(error);
    else if (m_finishedWhileStarting)
        close();
}

void TZELYORLauncherMainForm::start()
{
    MyEngine = runtime::CreateMyEngine(this);
    if (auto *kit = dynamic_cast<platform::TIDEEngine *>(MyEngine)) {
        kit->setDialogs(std::make_shared<platform::WidgetDialogs>());
        // Nothing is designed here: a form is made once, by the run, from its file's text.
        kit->setFormsAsText(true);
    }
    if (auto *engine = dynamic_cast<runtime::TMyIDEEngine *>(MyEngine)) {
        auto *errors = new HandlerErrorBox(this);
        engine->scripter()->OnError = [errors](const platform::script::ScriptError &error) {
            errors->report(error);
        };
    }
    MyEngine->SetOnAppFinished([this](QObject *) { DoAppFinished(); });
    runtime::RegisterPaletteComponents(MyEngine);
    QString project;
    if (m_arguments.isEmpty()) {
        m_lblProject->clear();
        if (!MyEngine->DlgOpenProject()) {
            m_finishedWhileStarting = true;
            return;
        }
        project = MyEngine->GetProjectFileName();
    } else {
        project = m_arguments.first();
        // Shown also when the project fails to open, beside the message that says why.
        m_lblProject->setText(project);
        if (!MyEngine->OpenProject(project))
            throw std::runtime_error(whyNotOpened(project).toStdString());
    }
    m_lblProject->setText(project);
    MyEngine->RunMyProject(runtime::rmExternally);
}

} // namespace quenvaris::launcher
