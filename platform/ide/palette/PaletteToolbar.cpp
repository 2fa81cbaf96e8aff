/*
 * Builds the palette tool bar: a tab bar over a stacked widget of button rows, next to a pointer
 * button. The pointer and every class button are in one exclusive button group. rebuild drops all
 * pages and makes them again from (page, class) entries. Clicking a class button arms that class
 * and emits armedClassChanged; the pointer button, or a rebuild, disarms it.
 */
#include "PaletteToolbar.h"

#include "platform/core/Component.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quenvaris::platform {

namespace {

constexpr int PictureSize = 24;

// The arrow of the pointer button, drawn so that it matches the palette pictures in size.
QIcon pointerIcon()
{
    QPixmap pixmap(PictureSize, PictureSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF arrow[] = {{7, 3}, {7, 19}, {11, 15}, {14, 21}, {16.5, 20}, {13.5, 14},
                             {19, 14}};
    painter.setPen(QPen(QColor(40, 40, 40), 1.2));
    painter.setBrush(Qt::white);
    painter.drawPolygon(arrow, int(std::size(arrow)));
    return QIcon(pixmap);
}

// A class without a picture of its own shows its initials on a tile.
QPixmap placeholderPicture(const QString &className)
{
    QPixmap pixmap(PictureSize, PictureSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(90, 110, 140));
    painter.setBrush(QColor(225, 232, 242));
    painter.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 3, 3);
    QString letters;
    // A leading 'T' is skipped and up to two capitals are kept: "TButtonGroup" gives "BG",
    // "TLabel" gives "L", and a name with no capital after that gives a blank tile.
    for (QChar c : className.mid(className.startsWith(QLatin1Char('T')) ? 1 : 0)) {
        if (c.isUpper() && letters.size() < 2)
            letters += c;
    }
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, PictureSize, PictureSize), Qt::AlignCenter, letters);
    return pixmap;
}

} // namespace

TIDEPaletteToolbar::TIDEPaletteToolbar(QWidget *parent)
    : QToolBar(parent)
    , m_tabs(new QTabBar)
    , m_stack(new QStackedWidget)
    , m_pointer(new QToolButton)
    , m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("PaletteToolbar"));
    setWindowTitle(QStringLiteral("Palette"));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(2, 0, 2, 2);
    column->setSpacing(0);
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setDocumentMode(true);
    column->addWidget(m_tabs);
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    m_pointer->setIcon(pointerIcon());
    m_pointer->setIconSize(QSize(PictureSize, PictureSize));
    m_pointer->setCheckable(true);
    m_pointer->setChecked(true);
    m_pointer->setAutoRaise(true);
    m_pointer->setToolTip(QStringLiteral("Select"));
    m_group->addButton(m_pointer);
    row->addWidget(m_pointer);
    auto *separator = new QFrame;
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    row->addWidget(separator);
    row->addWidget(m_stack, 1);
    column->addLayout(row);
    addWidget(body);
    // Exclusive: checking a class button unchecks the pointer, and arm(nullptr) checks the pointer
    // back.
    m_group->setExclusive(true);
    // Tab i shows stack page i; rebuild adds both in the same order.
    connect(m_tabs, &QTabBar::currentChanged, m_stack, &QStackedWidget::setCurrentIndex);
    connect(m_pointer, &QToolButton::clicked, this, &TIDEPaletteToolbar::disarm);
}

void TIDEPaletteToolbar::setButtonHint(const QString &className, const QString &hint)
{
    // The hint is stored in ButtonHints and set on the class's buttons on every page it appears
    // on.
    ButtonHints.insert(className, hint);
    for (const Page &page : m_pages) {
        for (qsizetype i = 0; i < page.classes.size(); ++i) {
            if (Component::classNameOf(page.classes[i]) == className)
                page.buttons[i]->setToolTip(hint);
        }
    }
}

QToolButton *TIDEPaletteToolbar::makeButton(const QMetaObject *componentClass)
{
    const QString className = Component::classNameOf(componentClass);
    // Picture is optional; a null pixmap falls back to the initials tile.
    QPixmap picture = Picture ? Picture(componentClass) : QPixmap();
    if (picture.isNull())
        picture = placeholderPicture(className);
    auto *button = new QToolButton;
    button->setObjectName(className);
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(PictureSize, PictureSize));
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setToolTip(hintFor(className));
    m_group->addButton(button);
    connect(button, &QToolButton::clicked, this, [this, componentClass] { arm(componentClass); });
    return button;
}

void TIDEPaletteToolbar::rebuild(
    const std::vector<std::pair<QString, const QMetaObject *>> &entries)
{
    // The buttons are about to be deleted, so the armed class is dropped and the pointer checked
    // first.
    disarm();
    // The current page is remembered by name and chosen again after the rebuild.
    const QString current = m_tabs->currentIndex() >= 0 ? m_tabs->tabText(m_tabs->currentIndex())
                                                        : QString();
    while (m_tabs->count())
        m_tabs->removeTab(0);
    while (m_stack->count()) {
        QWidget *page = m_stack->widget(0);
        m_stack->removeWidget(page);
        delete page;
    }
    m_pages.clear();
    // Pages are grouped without regard to case, keeping the first spelling and the order of first
    // appearance: (Std, A), (Data, B), (std, C) gives Std [A, C] and Data [B].
    for (const auto &[pageName, componentClass] : entries) {
        auto it = std::find_if(m_pages.begin(), m_pages.end(), [&](const Page &page) {
            return page.name.compare(pageName, Qt::CaseInsensitive) == 0;
        });
        if (it == m_pages.end()) {
            m_pages.push_back({pageName, {}, {}});
            it = std::prev(m_pages.end());
        }
        it->classes.append(componentClass);
    }
    for (Page &page : m_pages) {
        auto *widget = new QWidget;
        auto *row = new QHBoxLayout(widget);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        for (const QMetaObject *componentClass : page.classes) {
            QToolButton *button = makeButton(componentClass);
            // buttons and classes are appended together, so the same index names one class and its
            // button.
            page.buttons.append(button);
            row->addWidget(button);
        }
        row->addStretch(1);
        m_stack->addWidget(widget);
        m_tabs->addTab(page.name);
    }
    // If no page has the old name, the page current after adding the tabs stays.
    showPage(current);
    // The tool bar measured its contents when it had no pages: the tabs keep their height.
    m_tabs->setMinimumHeight(m_tabs->count() > 0 ? m_tabs->sizeHint().height() : 0);
    layout()->invalidate();
    updateGeometry();
}

QStringList TIDEPaletteToolbar::pages() const
{
    QStringList names;
    for (const Page &page : m_pages)
        names.append(page.name);
    return names;
}

QList<const QMetaObject *> TIDEPaletteToolbar::classesOn(const QString &page) const
{
    for (const Page &p : m_pages) {
        // The page name is compared without regard to case; an unknown page gives an empty list.
        if (p.name.compare(page, Qt::CaseInsensitive) == 0)
            return p.classes;
    }
    return {};
}

QToolButton *TIDEPaletteToolbar::button(const QString &page, const QString &className) const
{
    for (const Page &p : m_pages) {
        if (p.name.compare(page, Qt::CaseInsensitive) != 0)
            continue;
        for (qsizetype i = 0; i < p.classes.size(); ++i) {
            // Page names ignore case, class names must match exactly; the first such button is
            // answered.
            if (Component::classNameOf(p.classes[i]) == className)
                return p.buttons[i];
        }
    }
    return nullptr;
}

void TIDEPaletteToolbar::showPage(const QString &page)
{
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->tabText(i).compare(page, Qt::CaseInsensitive) == 0) {
            m_tabs->setCurrentIndex(i);
            return;
        }
    }
}

void TIDEPaletteToolbar::arm(const QMetaObject *componentClass)
{
    // Arming the class that is already armed emits nothing.
    if (m_armed == componentClass)
        return;
    m_armed = componentClass;
    // A class button is checked by its own click; only the pointer needs checking here.
    if (!componentClass)
        m_pointer->setChecked(true);
    emit armedClassChanged(componentClass);
}

void TIDEPaletteToolbar::disarm()
{
    arm(nullptr);
}

} // namespace quenvaris::platform
