#pragma once

#include <QString>
#include <QVariant>

namespace quenvaris::runtime {

class TMyOPCItem;

// What the item trees show beside the text of a cell, for one data role: the named picture of
// the shared image list (decoration), and an inactive item's row in grey italics (font and
// colour). None for other roles and for rows without an item.
QVariant itemRowLook(int role, const TMyOPCItem *item, const QString &pictureName);

} // namespace quenvaris::runtime
