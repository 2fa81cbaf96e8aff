/*
 * Builds the designer's dialogs. The options dialog is modal and edits widgets holding copies of
 * the settings, which are written back only on OK. The tab-order dialog lists one container's
 * controls, lets the user reorder them with arrow buttons, and hands the new order to the
 * designer. The alignment palette is a modeless tool window kept under its parent and found again
 * by object name. Its buttons draw their icons in code and ask getDesigner for the current
 * designer at each click.
 */
#include "DesignerDialogs.h"

#include "platform/core/Component.h"
#include "platform/widgets/TitleRoom.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace quenvaris::platform {

// Returns true only when accepted. On cancel, options and lockControls are left untouched.
bool showDesignerOptions(QWidget *parent, DesignerOptions &options, bool &lockControls)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Designer options"));
    auto *form = new QFormLayout;
    auto *gridSize = new QSpinBox;
    gridSize->setRange(2, 64);
    gridSize->setValue(options.gridSize);
    auto *showGrid = new QCheckBox(QStringLiteral("Show the grid"));
    showGrid->setChecked(options.showGrid);
    auto *snap = new QCheckBox(QStringLiteral("Snap to the grid"));
    snap->setChecked(options.snapToGrid);
    auto *lock = new QCheckBox(QStringLiteral("Lock the controls"));
    lock->setChecked(lockControls);
    form->addRow(QStringLiteral("Grid size:"), gridSize);
    form->addRow(showGrid);
    form->addRow(snap);
    form->addRow(lock);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *column = new QVBoxLayout(&dialog);
    column->addLayout(form);
    column->addWidget(buttons);
    keepTitleWhole(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    options.gridSize = gridSize->value();
    options.showGrid = showGrid->isChecked();
    options.snapToGrid = snap->isChecked();
    lockControls = lock->isChecked();
    return true;
}

bool showTabOrderDialog(QWidget *parent, TIDEFormDesigner *designer)
{
    Component *single = designer->singleSelected();
    Component *container = designer->form();
    // With one non-form component selected, the container becomes the component owning its parent
    // widget. Otherwise, or when that parent widget has no component, it is the form.
    if (single && single != designer->form()) {
        auto *widget = qobject_cast<QWidget *>(single->object());
        QWidget *up = widget ? widget->parentWidget() : nullptr;
        if (Component *owner = up ? Component::fromObject(up) : nullptr)
            container = owner;
    }
    const QList<Component *> before = designer->tabOrder(container);
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Edit Tab Order"));
    auto *list = new QListWidget;
    list->setObjectName(QStringLiteral("controls"));
    for (Component *component : before) {
        auto *item = new QListWidgetItem(
            QStringLiteral("%1: %2").arg(component->name(), component->className()), list);
        // Each item carries its component pointer, so the reordered rows can be mapped back
        // without looking names up.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(component)));
    }
    // On an empty list the current row stays -1, so move() does nothing.
    list->setCurrentRow(0);
    auto move = [list](int step) {
        const int row = list->currentRow();
        const int to = row + step;
        // Moves past either end are ignored. For example, row 0 with step -1 gives -1 and returns.
        if (row < 0 || to < 0 || to >= list->count())
            return;
        // The item is taken out first, then inserted at the target index of the shortened list.
        // With A B C D and B current, step +1: take B gives A C D, and insert at 2 gives A C B D.
        list->insertItem(to, list->takeItem(row));
        list->setCurrentRow(to);
    };
    auto *upButton = new QToolButton;
    upButton->setObjectName(QStringLiteral("up"));
    upButton->setArrowType(Qt::UpArrow);
    upButton->setToolTip(QStringLiteral("Move up"));
    auto *downButton = new QToolButton;
    downButton->setObjectName(QStringLiteral("down"));
    downButton->setArrowType(Qt::DownArrow);
    downButton->setToolTip(QStringLiteral("Move down"));
    // Each button holds its own copy of move. Using list as the context drops the connection if
    // the list is destroyed.
    QObject::connect(upButton, &QToolButton::clicked, list, [move] { move(-1); });
    QObject::connect(downButton, &QToolButton::clicked, list, [move] { move(1); });
    auto *arrows = new QVBoxLayout;
    arrows->addStretch(1);
    arrows->addWidget(upButton);
    arrows->addWidget(downButton);
    arrows->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addWidget(list, 1);
    row->addLayout(arrows);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *column = new QVBoxLayout(&dialog);
    column->addWidget(new QLabel(QStringLiteral("Controls listed in tab order:")));
    column->addLayout(row, 1);
    column->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QList<Component *> ordered;
    for (int i = 0; i < list->count(); ++i)
        ordered << static_cast<Component *>(list->item(i)->data(Qt::UserRole).value<void *>());
    // An unchanged order returns false without calling setTabOrder.
    if (ordered == before)
        return false;
    return designer->setTabOrder(ordered);
}

namespace {

struct AlignButton
{
    // Exactly one of the two directions is None in every button built here, and horizontal None
    // marks a vertical button.
    const char *tip;
    HorizontalAlign horizontal;
    VerticalAlign vertical;
};

// Two boxes and the line they are aligned to, or spread between two lines.
QIcon alignIcon(const AlignButton &b)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(120, 160, 220));
    const bool vertical = b.horizontal == HorizontalAlign::None;
    // Draw as if aligning horizontally, then turn for the vertical ones.
    if (vertical) {
        // Maps (x, y) to (20 - y, x). The "lefts" line at x = 3 is drawn from (19, 3) to (2, 3), a
        // line along the top.
        p.translate(20, 0);
        p.rotate(90);
    }
    // The enum's integer value picks the picture. Any value other than 1 to 4 draws the three
    // spread boxes.
    const auto mode = vertical ? int(b.vertical) : int(b.horizontal);
    switch (mode) {
    case 1: // lefts / tops
        p.drawLine(3, 1, 3, 18);
        p.drawRect(3, 4, 12, 4);
        p.drawRect(3, 11, 8, 4);
        break;
    case 2: // centers
        p.drawRect(4, 4, 12, 4);
        p.drawRect(6, 11, 8, 4);
        p.drawLine(10, 1, 10, 18);
        break;
    case 3: // rights / bottoms
        p.drawLine(16, 1, 16, 18);
        p.drawRect(4, 4, 12, 4);
        p.drawRect(8, 11, 8, 4);
        break;
    case 4: // center in window
        p.setBrush(Qt::NoBrush);
        p.drawRect(1, 1, 17, 17);
        p.setBrush(QColor(120, 160, 220));
        p.drawRect(6, 7, 7, 5);
        break;
    default: // space equally
        p.drawRect(1, 6, 4, 8);
        p.drawRect(8, 6, 4, 8);
        p.drawRect(15, 6, 4, 8);
        break;
    }
    return QIcon(pixmap);
}

} // namespace

void showAlignmentPalette(QWidget *parent, std::function<TIDEFormDesigner *()> getDesigner)
{
    const QString name = QStringLiteral("AlignmentPalette");
    // findChild searches all of the parent's descendants. With no parent, a new palette is built
    // each time.
    if (auto *open = parent ? parent->findChild<QDialog *>(name) : nullptr) {
        open->show();
        open->raise();
        return;
    }
    auto *palette = new QDialog(parent, Qt::Tool);
    palette->setObjectName(name);
    palette->setWindowTitle(QStringLiteral("Align"));
    auto *grid = new QGridLayout(palette);
    grid->setSpacing(2);
    grid->setContentsMargins(4, 4, 4, 4);
    using H = HorizontalAlign;
    using V = VerticalAlign;
    const AlignButton buttons[] = {
        {"Align left edges", H::Lefts, V::None},
        {"Align horizontal centers", H::Centers, V::None},
        {"Center horizontally in window", H::CenterInWindow, V::None},
        {"Space equally, horizontally", H::SpaceEqually, V::None},
        {"Align right edges", H::Rights, V::None},
        {"Align tops", H::None, V::Tops},
        {"Align vertical centers", H::None, V::Centers},
        {"Center vertically in window", H::None, V::CenterInWindow},
        {"Space equally, vertically", H::None, V::SpaceEqually},
        {"Align bottoms", H::None, V::Bottoms},
    };
    int index = 0;
    for (const AlignButton &b : buttons) {
        auto *button = new QToolButton;
        button->setIcon(alignIcon(b));
        button->setIconSize(QSize(20, 20));
        button->setAutoRaise(true);
        button->setToolTip(QLatin1String(b.tip));
        // The designer is fetched at click time, so the palette acts on whichever designer is
        // current. An empty function or a null result does nothing.
        QObject::connect(button, &QToolButton::clicked, palette, [getDesigner, b] {
            if (TIDEFormDesigner *designer = getDesigner ? getDesigner() : nullptr)
                designer->align(b.horizontal, b.vertical);
        });
        // Five columns, horizontal buttons in row 0 and vertical ones in row 1. For example, index
        // 7 goes to row 1, column 2, "Center vertically in window".
        grid->addWidget(button, index / 5, index % 5);
        ++index;
    }
    // Closing only hides the palette, so findChild finds it again and the next call just shows it.
    palette->setAttribute(Qt::WA_DeleteOnClose, false);
    palette->show();
}

} // namespace quenvaris::platform
