#pragma once

#include <QtGlobal>

#include <bit>
#include <vector>

namespace quenvaris::platform::script {

// The elements of an untyped array while each is of a kind that owns no heap data: a byte of
// kind per element and, once an element holds a number, eight bytes of number per element. A
// fresh array of Empty elements, or one of Booleans, costs a byte an element.
class PackedVariants
{
public:
    enum class Tag : quint8 { Empty, Null, False, True, Integer, Double, Date };

    size_t size() const { return m_tags.size(); }
    Tag tag(size_t i) const { return Tag(m_tags[i]); }
    // The number of an Integer, Double or Date element.
    qint64 integer(size_t i) const { return qint64(m_numbers[i]); }
    double floating(size_t i) const { return std::bit_cast<double>(m_numbers[i]); }

    // Elements of no number (Empty, Null, False, True).
    void setTag(size_t i, Tag tag) { m_tags[i] = quint8(tag); }
    void setInteger(size_t i, qint64 v) { setNumber(i, Tag::Integer, quint64(v)); }
    void setFloating(size_t i, Tag tag, double v) { setNumber(i, tag, std::bit_cast<quint64>(v)); }

    // New elements are Empty.
    void resize(size_t count)
    {
        m_tags.resize(count, quint8(Tag::Empty));
        if (!m_numbers.empty() || count == 0)
            m_numbers.resize(count, 0);
    }
    void appendEmpty() { resize(size() + 1); }

private:
    void setNumber(size_t i, Tag tag, quint64 bits)
    {
        if (m_numbers.size() != m_tags.size()) [[unlikely]]
            m_numbers.resize(m_tags.size(), 0);
        m_numbers[i] = bits;
        m_tags[i] = quint8(tag);
    }

    std::vector<quint8> m_tags;
    // Empty until an element holds a number; then as long as m_tags.
    std::vector<quint64> m_numbers;
};

} // namespace quenvaris::platform::script
