#pragma once

#include <vector>

namespace quenvaris::runtime {

class TMyOPCItem;

// The items of one change round, in order. The list refers to items; it owns none.
class TMyOPCItemList
{
public:
    int Count() const { return int(m_items.size()); }
    TMyOPCItem *GetItem(int index) const { return m_items[size_t(index)]; }
    void Add(TMyOPCItem *item) { m_items.push_back(item); }
    void Clear() { m_items.clear(); }
    void reserve(int count) { m_items.reserve(size_t(count)); }
    bool isEmpty() const { return m_items.empty(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<TMyOPCItem *> m_items;
};

// The pack's name of the list, used by the round observers' signatures.
using TdOPCItemList = TMyOPCItemList;

} // namespace quenvaris::runtime
