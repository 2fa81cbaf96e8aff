/*
 * Shows completion names in a frameless list window over an editor, without taking focus or
 * activation. setEntries loads the model and measures the widest name once. narrow filters the
 * names and chooses the first row when no row is current. moveChoice hands the editor's navigation
 * keys to the list's own cursor moves. showUnder sizes the window to at most ten rows and places
 * it under the word, or above it, kept on the screen. A double-click emits nameInserted with the
 * clicked name.
 */
#include "CompletionPopup.h"

#include "CompletionModel.h"

#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace quenvaris::platform {

namespace {

// At most this many rows show before the list scrolls.
constexpr int kVisibleRows = 10;
// The window is never wider than this, however long the names are.
constexpr int kMaxWidth = 480;

} // namespace

CompletionPopup::CompletionPopup(QWidget *editor)
    : QListView(editor)
    , m_model(new CompletionModel(this))
{
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    setFont(editor->font());
    setUniformItemSizes(true);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(ScrollPerItem);
    setSpacing(0);
    // The window is never active: its choice keeps the colours of an active one.
    QPalette colours = palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);
    setModel(m_model);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        emit nameInserted(m_model->nameAt(index.row()));
    });
}

void CompletionPopup::setEntries(const QList<script::InsightEntry> &entries)
{
    m_model->setEntries(entries);
    const QFontMetrics metrics(font());
    // The width is the longest name's advance plus the text margin on both sides and 4 spare
    // pixels. A 200-pixel name with a margin of 3 gives 210.
    m_width = metrics.horizontalAdvance(m_model->longestName()) + 2 * textMargin() + 4;
}

// Where an item's text starts: the names line up with the word typed.
int CompletionPopup::textMargin() const
{
    return style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
}

bool CompletionPopup::narrow(const QString &prefix)
{
    if (!m_model->narrow(prefix))
        return false;
    // A model reset clears the current row, so a changed list chooses its first name, while an
    // unchanged list keeps the user's choice.
    if (!currentIndex().isValid())
        setCurrentIndex(m_model->index(0));
    return true;
}

QStringList CompletionPopup::shownNames() const
{
    return m_model->shownNames();
}

QString CompletionPopup::chosenName() const
{
    return m_model->nameAt(currentIndex().row());
}

bool CompletionPopup::moveChoice(Qt::Key key)
{
    static const std::pair<Qt::Key, CursorAction> moves[] = {
        {Qt::Key_Up, MoveUp},
        {Qt::Key_Down, MoveDown},
        {Qt::Key_PageUp, MovePageUp},
        {Qt::Key_PageDown, MovePageDown},
        {Qt::Key_Home, MoveHome},
        {Qt::Key_End, MoveEnd},
    };
    const auto move = std::find_if(std::begin(moves), std::end(moves), [key](const auto &move) {
        return move.first == key;
    });
    if (move == std::end(moves))
        return false;
    // Pending layout runs first, so moveCursor sees the rows of the latest narrowing.
    executeDelayedItemsLayout();
    const QModelIndex next = moveCursor(move->second, Qt::NoModifier);
    // An invalid index, as from an empty list, leaves the choice as it is.
    if (next.isValid())
        setCurrentIndex(next);
    return true;
}

void CompletionPopup::showUnder(const QRect &word)
{
    const int rows = std::min(m_model->rowCount(), kVisibleRows);
    const int frame = 2 * frameWidth();
    // At least 1, so a row that cannot be measured still gives a height.
    const int rowHeight = std::max(1, sizeHintForRow(0));
    int width = m_width + frame;
    // The scroll bar appears only past ten rows, so only then does it widen the window.
    if (m_model->rowCount() > kVisibleRows)
        width += verticalScrollBar()->sizeHint().width();
    QSize size(std::min(width, kMaxWidth), rows * rowHeight + frame);
    // The window is shifted left by its frame and the text margin, so the names start where the
    // word starts.
    QPoint at(word.left() - frameWidth() - textMargin(), word.bottom() + 1);
    if (const QScreen *screen = QWidget::screen()) {
        const QRect room = screen->availableGeometry();
        size = size.boundedTo(room.size());
        // Where the list would pass the bottom of the screen, it goes above the word and ends at
        // the word's top.
        if (at.y() + size.height() > room.bottom() + 1)
            at.setY(word.top() - size.height());
        // The window is then clamped onto the screen on both axes, after the size has been bounded
        // to the screen.
        at.setX(std::clamp(at.x(), room.left(), room.right() + 1 - size.width()));
        at.setY(std::clamp(at.y(), room.top(), room.bottom() + 1 - size.height()));
    }
    setGeometry(QRect(at, size));
    show();
}

} // namespace quenvaris::platform
