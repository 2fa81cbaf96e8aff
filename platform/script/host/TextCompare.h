#pragma once

#include <QStringView>

namespace quenvaris::platform::script {

// The order of QString::compare with Qt::CaseInsensitive (case folded, code unit by code
// unit, a shorter text first when one begins the other): negative, zero or positive. Plain
// ASCII is compared without Qt's Unicode tables; from the first other character on, Qt
// compares the rest.
int compareIgnoringCase(QStringView a, QStringView b) noexcept;

// The first eight characters of a text packed in one number that orders as the texts do
// (folded when letter case is ignored), for sorting many texts without reading each one on
// every comparison. It serves when those characters are ASCII without NUL: two texts whose
// keys serve and differ order as their keys; a text of at most eight characters is all in its
// key.
struct OrderKey
{
    quint64 bits = 0;
    bool serves = false;
    bool whole = false;
};
OrderKey orderKey(QStringView text, bool ignoreCase) noexcept;

} // namespace quenvaris::platform::script
