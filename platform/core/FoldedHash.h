#pragma once

#include <QStringView>

#include <cstddef>

namespace quenvaris::platform {

// Hashing and equality of names that ignore letter case, for unordered maps keyed by names
// that are looked up as written (property, component and class names).
struct FoldedHash
{
    using is_transparent = void;
    std::size_t operator()(QStringView name) const
    {
        std::size_t hash = 0;
        for (const QChar c : name)
            hash = hash * 31 + c.toCaseFolded().unicode();
        return hash;
    }
};

struct FoldedEqual
{
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const
    {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    }
};

} // namespace quenvaris::platform
