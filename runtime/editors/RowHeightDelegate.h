#pragma once

#include <QStyledItemDelegate>

namespace quenvaris::runtime {

// Gives every row of an item tree the same height, tall enough for its pictures, whether or
// not the row shows one.
class RowHeightDelegate : public QStyledItemDelegate
{
public:
    RowHeightDelegate(int height, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_height(height)
    {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(qMax(size.height(), m_height));
        return size;
    }

private:
    int m_height;
};

} // namespace quenvaris::runtime
