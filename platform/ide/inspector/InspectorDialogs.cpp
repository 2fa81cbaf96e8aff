/*
 * Supplies the inspector's fallback editors: a swatch icon for colour text, and modal dialogs for
 * a colour, a list of lines, a font and the items of a collection. Each ask function builds its
 * dialog on the stack, runs it with exec and turns the answer into the text or values the
 * inspector writes back, or none on cancel. editCollection instead changes the collection directly
 * while its dialog is open, so its changes stay whatever happens afterwards.
 */
#include "InspectorDialogs.h"

#include "platform/core/Collection.h"
#include "platform/widgets/Color.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quenvaris::platform {

QIcon colourSwatch(const QString &colourText)
{
    // Named colours come first; only text that no name matches is tried as "$" followed by hex
    // digits, so "$00FF8000" gives 0x00FF8000, while "$zz" or plain "123" give no icon.
    std::optional<TColor> colour = identToColor(colourText);
    bool ok = false;
    if (!colour && colourText.startsWith(u'$')) {
        const quint32 value = colourText.mid(1).toUInt(&ok, 16);
        if (ok)
            colour = TColor(value);
    }
    if (!colour)
        return QIcon();
    QPixmap pixmap(12, 12);
    pixmap.fill(toQColor(*colour));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // With a one-pixel pen the 0..11 rectangle traces the outermost pixels of the 12x12 pixmap,
    // giving the swatch a black border.
    painter.drawRect(0, 0, 11, 11);
    return QIcon(pixmap);
}

std::optional<QString> askColour(QWidget *parent, int colour)
{
    const QColor chosen = QColorDialog::getColor(toQColor(colour), parent);
    if (!chosen.isValid())
        return std::nullopt;
    const TColor value = fromQColor(chosen);
    // Eight upper-case hex digits with leading zeros, the same "$" form that colourSwatch reads:
    // 0xFF80 becomes "$0000FF80".
    return QStringLiteral("$%1").arg(quint32(value), 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<QStringList> askStrings(QWidget *parent, const QString &title,
                                      const QStringList &lines)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto *layout = new QVBoxLayout(&dialog);
    auto *editor = new QPlainTextEdit(&dialog);
    editor->setPlainText(lines.join(u'\n'));
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(editor);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(360, 280);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Splitting "a\nb\n" gives "a", "b" and an empty last entry, which is dropped so a final
    // newline adds no line; an emptied editor gives one empty entry and so an empty list.
    QStringList result = editor->toPlainText().split(u'\n');
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

std::optional<QVariantMap> askFont(QWidget *parent, const QObject *font)
{
    QFont initial;
    if (font) {
        initial.setFamily(font->property("Name").toString());
        const int height = font->property("Height").toInt();
        // The sign of Height is dropped and at least one pixel is kept, so -13 and 13 both open
        // the dialog at 13 pixels, and 0 opens it at 1.
        initial.setPixelSize(std::max(1, std::abs(height)));
        const int style = font->property("Style").toInt();
        // Style is a bit set: 1 bold, 2 italic, 4 underline, 8 strike-out, the same bits built
        // again from the answer below.
        initial.setBold(style & 1);
        initial.setItalic(style & 2);
        initial.setUnderline(style & 4);
        initial.setStrikeOut(style & 8);
    }
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return std::nullopt;
    // A font chosen by point size has no pixel size (-1); it is turned into pixels at 96 per inch,
    // so 9 points become 12.
    const int pixels = chosen.pixelSize() > 0 ? chosen.pixelSize()
                                              : qRound(chosen.pointSizeF() * 96.0 / 72.0);
    // A negative height is the character height, as form files keep it.
    const int style = (chosen.bold() ? 1 : 0) | (chosen.italic() ? 2 : 0)
                      | (chosen.underline() ? 4 : 0) | (chosen.strikeOut() ? 8 : 0);
    return QVariantMap{{QStringLiteral("Name"), chosen.family()},
                       {QStringLiteral("Height"), -pixels},
                       {QStringLiteral("Style"), style}};
}

bool editCollection(QWidget *parent, const QString &title, QObject *object)
{
    auto *collection = qobject_cast<TCollection *>(object);
    if (!collection)
        return false;
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Editing %1").arg(title));
    auto *layout = new QHBoxLayout(&dialog);
    auto *list = new QListWidget(&dialog);
    layout->addWidget(list);
    auto *side = new QVBoxLayout;
    layout->addLayout(side);
    auto *add = new QPushButton(QStringLiteral("Add"), &dialog);
    auto *remove = new QPushButton(QStringLiteral("Delete"), &dialog);
    auto *up = new QPushButton(QStringLiteral("Move up"), &dialog);
    auto *down = new QPushButton(QStringLiteral("Move down"), &dialog);
    auto *close = new QPushButton(QStringLiteral("Close"), &dialog);
    for (QPushButton *button : {add, remove, up, down})
        side->addWidget(button);
    side->addStretch();
    side->addWidget(close);
    bool changed = false;
    // Rebuilds every entry from the collection after each change and selects the wished row,
    // clamped to the last; on an empty collection the row is -1 and nothing is selected.
    auto fill = [&](int current) {
        list->clear();
        for (int i = 0; i < collection->count(); ++i)
            list->addItem(QStringLiteral("%1 - %2").arg(i).arg(collection->item(i)->displayName()));
        list->setCurrentRow(std::min(current, collection->count() - 1));
    };
    QObject::connect(add, &QPushButton::clicked, &dialog, [&] {
        collection->add();
        changed = true;
        fill(collection->count() - 1);
    });
    QObject::connect(remove, &QPushButton::clicked, &dialog, [&] {
        const int row = list->currentRow();
        if (row < 0)
            return;
        collection->remove(row);
        changed = true;
        // Refilling with the same row selects the item that moved into the deleted one's place, or
        // the new last item when the last was deleted.
        fill(row);
    });
    auto move = [&](int delta) {
        const int row = list->currentRow();
        // Moves that would leave the list, such as up from row 0, do nothing; the item's setIndex
        // does the reordering.
        if (row < 0 || row + delta < 0 || row + delta >= collection->count())
            return;
        collection->item(row)->setIndex(row + delta);
        changed = true;
        fill(row + delta);
    };
    QObject::connect(up, &QPushButton::clicked, &dialog, [&] { move(-1); });
    QObject::connect(down, &QPushButton::clicked, &dialog, [&] { move(1); });
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    fill(0);
    // The lambdas capture locals by reference, which holds because exec blocks until the dialog
    // closes; the result of exec is ignored since every change is already in the collection.
    dialog.exec();
    return changed;
}

} // namespace quenvaris::platform
