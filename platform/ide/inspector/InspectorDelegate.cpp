#include "Inspector.h"
#include "InspectorDialogs.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace quenvaris::platform {

// The editor of one value cell, bound to the components and the row it was opened for.
class EditorFrame : public QWidget
{
public:
    using QWidget::QWidget;
    TIDEInspector::EditTarget target;
    QString shownText; // the value as the editor opened with it
};

// Puts an editor on a value cell: a choice list, a line to type in, and a "..." button where the
// row has a dialog.
class InspectorDelegate : public QStyledItemDelegate
{
public:
    explicit InspectorDelegate(TIDEInspector *inspector)
        : QStyledItemDelegate(inspector)
        , m_inspector(inspector)
    {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        if (index.column() != 1)
            return nullptr;
        QTreeWidgetItem *item = m_inspector->m_tree->itemFromIndex(index);
        const InspectorRow *row = m_inspector->rowOf(item);
        if (!row)
            return nullptr;
        const QString key = row->kind == RowKind::SetElement ? row->path + u'.' + row->element
                                                             : row->path;
        auto *frame = new EditorFrame(parent);
        frame->setAutoFillBackground(true);
        for (QObject *object : m_inspector->liveSelection())
            frame->target.objects << object;
        frame->target.row = *row;
        auto *layout = new QHBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        QWidget *main = nullptr;
        switch (row->kind) {
        case RowKind::Boolean:
        case RowKind::SetElement:
        case RowKind::Enumeration:
        case RowKind::Reference:
        case RowKind::Event:
        case RowKind::Colour: {
            auto *combo = new QComboBox(frame);
            const bool typed = row->kind == RowKind::Event || row->kind == RowKind::Colour;
            combo->setEditable(typed);
            if (row->kind == RowKind::Reference)
                combo->addItem(QString());
            for (const QString &choice : m_inspector->choices(key)) {
                if (row->kind == RowKind::Colour)
                    combo->addItem(colourSwatch(choice), choice);
                else
                    combo->addItem(choice);
            }
            // The value cell is narrow: the list opens as wide as its longest choice, so no
            // name is cut short.
            QAbstractItemView *list = combo->view();
            list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth()
                                  + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
            // A choice from the list, or Enter in a typed one, takes effect at once.
            QObject::connect(combo, &QComboBox::activated, frame, [this, frame] {
                emit const_cast<InspectorDelegate *>(this)->commitData(frame);
            });
            combo->installEventFilter(const_cast<InspectorDelegate *>(this));
            if (combo->lineEdit())
                combo->lineEdit()->installEventFilter(const_cast<InspectorDelegate *>(this));
            main = combo;
            break;
        }
        case RowKind::Integer:
        case RowKind::Float:
        case RowKind::Text: {
            // Enter reaches the line, not the frame the view watches: commit from here.
            auto *line = new QLineEdit(frame);
            if (row->secret)
                line->setEchoMode(QLineEdit::Password);
            QObject::connect(line, &QLineEdit::returnPressed, frame, [this, frame] {
                auto *self = const_cast<InspectorDelegate *>(this);
                emit self->commitData(frame);
                emit self->closeEditor(frame);
            });
            main = line;
            break;
        }
        default: break;
        }
        if (main) {
            main->setObjectName(QStringLiteral("main"));
            layout->addWidget(main, 1);
            // The click or key that opened the editor, and what is typed next, reach the value.
            frame->setFocusProxy(main);
        } else {
            layout->addStretch(1);
        }
        if (m_inspector->hasDialogButton(key)) {
            auto *button = new QToolButton(frame);
            button->setText(QStringLiteral("..."));
            QPointer<TIDEInspector> inspector(m_inspector);
            QObject::connect(button, &QToolButton::clicked, frame, [inspector, key] {
                if (inspector)
                    inspector->openDialog(key);
            });
            layout->addWidget(button);
        }
        m_open = frame;
        return frame;
    }

    void commitOpen()
    {
        QWidget *open = m_open;
        m_open = nullptr;
        if (!open)
            return;
        emit commitData(open);
        emit closeEditor(open, QAbstractItemDelegate::NoHint);
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *frame = dynamic_cast<EditorFrame *>(editor);
        QString text = index.data(Qt::DisplayRole).toString();
        // A password is typed over as it is, never shown: the line masks it.
        if (frame && frame->target.row.secret) {
            QObject *first = frame->target.objects.value(0);
            text = first ? rowValueText(first, frame->target.row) : QString();
        }
        if (frame)
            frame->shownText = text;
        if (auto *combo = editor->findChild<QComboBox *>(QStringLiteral("main"))) {
            const int at = combo->findText(text, Qt::MatchFixedString);
            if (at >= 0)
                combo->setCurrentIndex(at);
            if (QLineEdit *typed = combo->isEditable() ? combo->lineEdit() : nullptr) {
                combo->setEditText(text);
                // Selected so that typing replaces it, the caret at the start so that a name
                // wider than the cell shows its beginning.
                typed->setSelection(int(text.size()), -int(text.size()));
            }
        } else if (auto *line = editor->findChild<QLineEdit *>(QStringLiteral("main"))) {
            line->setText(text);
            // What is typed replaces the value, as in other inspectors.
            line->selectAll();
        }
    }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &) const override
    {
        auto *frame = dynamic_cast<EditorFrame *>(editor);
        if (!frame)
            return;
        if (m_open == editor)
            m_open = nullptr;
        QString text;
        if (auto *combo = editor->findChild<QComboBox *>(QStringLiteral("main")))
            text = combo->currentText();
        else if (auto *line = editor->findChild<QLineEdit *>(QStringLiteral("main")))
            text = line->text();
        else
            return;
        if (text == frame->shownText)
            return;
        // Written once: a later focus change must not write it again.
        frame->shownText = text;
        m_inspector->commitEditor(frame->target, text);
    }

    // Up and Down move between rows, as they do from a line being typed in: a closed choice
    // list would otherwise take them and write each value passed over to the components.
    // The list itself still opens with Alt+Down (or F4) and is walked with the arrows.
    //
    // Enter on a closed list ends the editing here, once: the typed list would commit through
    // its `activated` signal and the view once more, later, with an editor the first commit
    // may already have taken away (a handler typed on an event row rebuilds the rows); the
    // Release studio crashed on that second, late look at the editor.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *combo = qobject_cast<QComboBox *>(watched);
        if (!combo && qobject_cast<QLineEdit *>(watched))
            combo = qobject_cast<QComboBox *>(watched->parent());
        if (!combo)
            return QStyledItemDelegate::eventFilter(watched, event);
        if (event->type() == QEvent::MouseButtonDblClick)
            return activateEvent(combo->parentWidget());
        if (event->type() != QEvent::KeyPress || combo->view()->isVisible())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The view lets the editor go first (it is deleted later), then the value is
            // written: writing may rebuild the rows the view would look the editor up in.
            // The list, losing the keyboard as the view takes it back, would commit once more.
            QWidget *frame = combo->parentWidget();
            {
                const QSignalBlocker quiet(combo);
                emit closeEditor(frame);
            }
            setModelData(frame, nullptr, QModelIndex());
            return true;
        }
        if (watched != combo)
            return false;
        const bool rowKey = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
        if (!rowKey || key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
            return false;
        QKeyEvent move(QEvent::KeyPress, key->key(), key->modifiers());
        QCoreApplication::sendEvent(m_inspector->m_tree, &move);
        return true;
    }

    // A double-click on an event's value, empty or not, makes or shows its handler, as on the
    // event's name; what was typed there is written first.
    bool activateEvent(QWidget *editor)
    {
        auto *frame = dynamic_cast<EditorFrame *>(editor);
        if (!frame || frame->target.row.kind != RowKind::Event)
            return false;
        const QString event = frame->target.row.path;
        {
            const QSignalBlocker quiet(frame->findChild<QComboBox *>());
            emit closeEditor(frame);
        }
        setModelData(frame, nullptr, QModelIndex());
        // After the view has let go of the editor: making the handler rebuilds the rows.
        QPointer<TIDEInspector> inspector(m_inspector);
        QTimer::singleShot(0, m_inspector, [inspector, event] {
            if (inspector)
                inspector->activateEvent(event);
        });
        return true;
    }

    // Light grid lines between rows and between the name and the value, as inspectors draw.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(QColor(0xE0, 0xE0, 0xE0));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        if (index.column() == 0)
            painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height() + 4, 20));
        return size;
    }

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &) const override
    {
        editor->setGeometry(option.rect);
    }

private:
    TIDEInspector *m_inspector;
    mutable QPointer<QWidget> m_open;
};

QAbstractItemDelegate *createInspectorDelegate(TIDEInspector *inspector)
{
    return new InspectorDelegate(inspector);
}

void commitOpenEditor(QAbstractItemDelegate *delegate)
{
    if (auto *inspectorDelegate = dynamic_cast<InspectorDelegate *>(delegate))
        inspectorDelegate->commitOpen();
}

} // namespace quenvaris::platform
