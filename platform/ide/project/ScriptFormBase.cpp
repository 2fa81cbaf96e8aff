/*
 * Implements the script kit's form window. The setters for border style, border icons and form
 * style all rebuild the Qt window flags through applyWindowFlags. The form's run-time settings
 * live as "Name=Value" lines in m_saveProps, and applySaveProps later turns those lines into
 * property writes through Qt's meta-object system, accepting only a fixed list of names. Placing
 * the window on screen waits for the first show: setPosition clears m_placed, and showEvent
 * centres the window once, before the base handler runs.
 */
#include "ScriptFormBase.h"

#include <QGuiApplication>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPalette>
#include <QScreen>

namespace quenvaris::platform {

TScriptForm::TScriptForm()
    : m_font(new TFont(this))
    , m_constraints(new TSizeConstraints(this))
{
    registerColorIdents();
    // With deletion on close turned off, Close and a user's close only hide the form, so a script
    // can show the same object again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Seeds SaveProps with Visible=False; setSaveProps replaces the whole list, so this entry only
    // counts while no list has been read.
    setSaveProp(QStringLiteral("Visible"), QStringLiteral("False"));
    // The TFont is pushed into the widget's QFont on each change; with this as the connection's
    // context, the connection ends with the form.
    connect(m_font, &TFont::changed, this, [this] { setFont(m_font->toQFont()); });
    connect(m_constraints, &TSizeConstraints::changed, this,
            [this] { m_constraints->applyTo(this); });
}

void TScriptForm::setColor(TColor value)
{
    m_color = value;
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(value));
    setPalette(p);
    // Makes the widget paint the Window palette role itself, so the colour set above actually
    // fills the background.
    setAutoFillBackground(true);
}

void TScriptForm::setFormStyle(TFormStyle value)
{
    m_formStyle = value;
    applyWindowFlags();
}

void TScriptForm::setBorderIcons(TBorderIcons value)
{
    m_borderIcons = value;
    applyWindowFlags();
}

void TScriptForm::setSaveProp(const QString &name, const QString &value)
{
    // The '=' in the prefix keeps a name from matching a longer one: "Top" matches "top=5" but not
    // "TopMost=1".
    const QString prefix = name + QLatin1Char('=');
    for (QString &line : m_saveProps) {
        if (line.startsWith(prefix, Qt::CaseInsensitive)) {
            // Only the first matching entry is replaced, and it takes the spelling of the name
            // given here.
            line = prefix + value;
            return;
        }
    }
    // A name not yet present is appended, so it is applied after the entries already in the list.
    m_saveProps << prefix + value;
}

QString TScriptForm::saveProp(const QString &name) const
{
    const QString prefix = name + QLatin1Char('=');
    for (const QString &line : m_saveProps) {
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size());
    }
    // An absent entry and an entry with an empty value both read as an empty string.
    return {};
}

void TScriptForm::setPosition(TPosition value)
{
    m_position = value;
    // Clearing m_placed makes the next showEvent place the window again by the new position.
    m_placed = false;
}

void TScriptForm::setBorderStyle(TFormBorderStyle value)
{
    m_borderStyle = value;
    applyWindowFlags();
}

void TScriptForm::applyWindowFlags()
{
    // Flags are rebuilt from Qt::Window on each call, so hints from an earlier style do not carry
    // over.
    Qt::WindowFlags flags = Qt::Window;
    switch (m_borderStyle) {
    case bsNone:
        flags |= Qt::FramelessWindowHint;
        break;
    case bsSingle:
    case bsDialog:
        flags |= Qt::MSWindowsFixedSizeDialogHint;
        break;
    case bsToolWindow:
    case bsSizeToolWin:
        // Assignment rather than '|=': a tool window drops Qt::Window and any hint added above.
        flags = Qt::Tool;
        break;
    case bsSizeable:
        break;
    }
    // The default icon set leaves the platform's standard title bar. Any other set asks for custom
    // decorations, e.g. biSystemMenu|biMinimize gives the system menu, close and minimize buttons
    // but no maximize button.
    if (m_borderIcons != TBorderIcons(biSystemMenu | biMinimize | biMaximize)) {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (m_borderIcons.testFlag(biSystemMenu))
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (m_borderIcons.testFlag(biMinimize))
            flags |= Qt::WindowMinimizeButtonHint;
        if (m_borderIcons.testFlag(biMaximize))
            flags |= Qt::WindowMaximizeButtonHint;
        if (m_borderIcons.testFlag(biHelp))
            flags |= Qt::WindowContextHelpButtonHint;
    }
    if (m_formStyle == fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    // setWindowFlags hides a window, so a form that was visible is shown again afterwards.
    const bool wasVisible = isVisible();
    setWindowFlags(flags);
    if (wasVisible)
        show();
}

void TScriptForm::setWindowState(TWindowState value)
{
    m_windowState = value;
    switch (value) {
    case wsNormal:
        QWidget::setWindowState(Qt::WindowNoState);
        break;
    case wsMinimized:
        QWidget::setWindowState(Qt::WindowMinimized);
        break;
    case wsMaximized:
        QWidget::setWindowState(Qt::WindowMaximized);
        break;
    }
}

QStringList TScriptForm::applySaveProps()
{
    QStringList failed;
    // An entry without '=' or with nothing before it (eq <= 0, e.g. "=True") is refused.
    auto apply = [&](const QString &line) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            failed << line;
            return;
        }
        const QString name = line.left(eq).trimmed();
        const QString text = line.mid(eq + 1).trimmed();
        // The kit keeps only the run-time settings here; anything else in a form file is not
        // the form's to apply (a style sheet would open arbitrary files).
        static const QStringList runTimeSettings{
            QStringLiteral("Visible"),     QStringLiteral("Left"),
            QStringLiteral("Top"),         QStringLiteral("WindowState"),
            QStringLiteral("Align"),       QStringLiteral("AutoSize"),
            QStringLiteral("Enabled"),     QStringLiteral("FormStyle"),
            QStringLiteral("KeyPreview"),  QStringLiteral("BorderStyle"),
            QStringLiteral("ActiveControl"), QStringLiteral("Position")};
        if (!runTimeSettings.contains(name, Qt::CaseInsensitive)) {
            failed << line;
            return;
        }
        const QMetaObject *meta = metaObject();
        // The property is looked up by the name exactly as written in the entry.
        const int index = meta->indexOfProperty(name.toLatin1().constData());
        if (index < 0) {
            failed << line;
            return;
        }
        const QMetaProperty property = meta->property(index);
        QVariant value;
        if (property.isEnumType()) {
            bool ok = false;
            // Enum values are read by their key, e.g. "Position=poScreenCenter" gives the value of
            // poScreenCenter; an unknown key is refused.
            const int v = property.enumerator().keyToValue(text.toLatin1().constData(), &ok);
            if (!ok) {
                failed << line;
                return;
            }
            value = v;
        } else if (property.metaType().id() == QMetaType::Bool) {
            // Any text other than "True" (in any case) writes false, e.g. "Visible=Yes" hides the
            // form.
            value = text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        } else {
            // Other types are passed as text and QMetaProperty::write converts them, e.g.
            // "Left=120" to an int; an entry it cannot convert is refused.
            value = text;
        }
        if (!property.write(this, value))
            failed << line;
    };
    // Position and BorderStyle go first, so that a Visible=True entry shows a window that already
    // has its final flags and is centred by its first showEvent, instead of being placed by the
    // old position and rebuilt after it is shown.
    const QStringList first{QStringLiteral("Position"), QStringLiteral("BorderStyle")};
    for (const QString &name : first) {
        for (const QString &line : m_saveProps) {
            if (line.section(QLatin1Char('='), 0, 0).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                apply(line);
        }
    }
    // The rest are applied in list order; entries for the two names above were already applied and
    // are skipped here.
    for (const QString &line : m_saveProps) {
        const QString name = line.section(QLatin1Char('='), 0, 0).trimmed();
        if (!first.contains(name, Qt::CaseInsensitive))
            apply(line);
    }
    return failed;
}

void TScriptForm::Show()
{
    show();
    // raise brings a form that was already shown to the front.
    raise();
}

void TScriptForm::Close()
{
    close();
}

void TScriptForm::showEvent(QShowEvent *event)
{
    // Placement happens once per position setting, so later shows keep wherever the window was
    // moved.
    if (!m_placed) {
        placeOnScreen();
        m_placed = true;
    }
    QWidget::showEvent(event);
}

void TScriptForm::placeOnScreen()
{
    // Only the centring positions move the window; poMainFormCenter and poOwnerFormCenter also
    // centre on the primary screen, not on another form.
    if (m_position != poScreenCenter && m_position != poDesktopCenter
        && m_position != poMainFormCenter && m_position != poOwnerFormCenter)
        return;
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // E.g. an available area 1920x1040 at (0,0) has centre (959,519); a 400x300 form moves to
    // (759,369).
    move(area.center() - QPoint(width() / 2, height() / 2));
}

} // namespace quenvaris::platform
