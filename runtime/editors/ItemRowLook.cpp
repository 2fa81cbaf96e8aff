/*
 * Chooses a cell's picture, font and colour from the row's item and picture name. An empty
 * QVariant lets the view use its default, as it does for an unknown picture name, a null item or
 * an active item.
 */
#include "ItemRowLook.h"

#include "runtime/engine/ImageListFromResource.h"
#include "runtime/opc/Item.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

namespace quenvaris::runtime {

QVariant itemRowLook(int role, const TMyOPCItem *item, const QString &pictureName)
{
    switch (role) {
    case Qt::DecorationRole: {
        if (pictureName.isEmpty())
            return {};
        TZELImageListFromResource *images = GetResourceImageList();
        const int image = images->GetImageIndexByName(pictureName);
        // A name the image list does not know gives a negative index, and so no icon rather than a
        // wrong one.
        return image < 0 ? QVariant() : QVariant(images->icon(image));
    }
    case Qt::FontRole:
        if (item && !item->Active()) {
            QFont font;
            font.setItalic(true);
            return font;
        }
        return {};
    case Qt::ForegroundRole:
        if (item && !item->Active())
            return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
        return {};
    default:
        return {};
    }
}

} // namespace quenvaris::runtime
