/*
 * Builds the about dialog in code: a vertical layout of headings, a developer line and rich-text
 * labels whose links open in the browser, above a bottom row with the version label and a Close
 * button. The version text is read from the running executable's file version when the dialog is
 * constructed.
 */
#include "AboutForm.h"

#include "StudioSettings.h"

#include "runtime/component/Version.h"
#include "runtime/engine/SystemUtils.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quenvaris::studio {

namespace {

QLabel *heading(const QString &text)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    // Headings use a fixed pixel size rather than a size relative to the label's default font.
    font.setPixelSize(21);
    label->setFont(font);
    return label;
}

// A text with links drawn in navy and underlined; a click opens the page in the browser.
QLabel *linkLabel(const QString &html)
{
    // The style block goes in front of each text so that its anchors are drawn navy.
    auto *label = new QLabel(QStringLiteral("<style>a { color: navy; }</style>") + html);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    // The label does not open external links itself, so each clicked link is handed to
    // OpenDocument.
    QObject::connect(label, &QLabel::linkActivated, label,
                     [](const QString &link) { runtime::OpenDocument(link); });
    return label;
}

} // namespace

TYORAboutForm::TYORAboutForm(QWidget *parent)
    : QDialog(parent)
    , lblVersion(new QLabel)
{
    setWindowTitle(QStringLiteral("About"));
    const QString page = projectWebPage();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading(QStringLiteral("Quenvaris Studio")));
    layout->addWidget(new QLabel(QStringLiteral("Developer: the Quenvaris developers")));
    layout->addWidget(
        linkLabel(QStringLiteral("Project page: <a href=\"%1\">%1</a>").arg(page)));
    layout->addSpacing(8);
    layout->addWidget(heading(QStringLiteral("Thanks to")));
    layout->addWidget(linkLabel(
        QStringLiteral("<a href=\"https://www.qt.io\">The Qt Project</a> for the widgets, "
                       "charts and the rest of the toolkit")));
    layout->addWidget(linkLabel(QStringLiteral(
        "<a href=\"https://www.riverbankcomputing.com/software/qscintilla/\">QScintilla</a>, "
        "<a href=\"https://mosquitto.org\">Eclipse Mosquitto</a>, "
        "<a href=\"https://libmodbus.org\">libmodbus</a> and "
        "<a href=\"https://curl.se\">curl</a> for the script editor and the device protocols")));
    layout->addStretch(1);

    // The version comes from the file of the running executable, not from a compiled-in constant.
    const QString version = runtime::GetFileVersionText(QCoreApplication::applicationFilePath());
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setText(QStringLiteral("Version ") + version);
    auto *buttons = new QDialogButtonBox;
    // Close has the reject role, so it and Escape both end the dialog through reject().
    QPushButton *close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("Button1"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *bottom = new QHBoxLayout;
    // The version label takes the stretch and pushes the button box to the right.
    bottom->addWidget(lblVersion, 1);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
    // Sets only the starting size; the layout still decides the minimum.
    resize(360, 300);
}

} // namespace quenvaris::studio
