#pragma once

#include <QStringView>

namespace quenvaris::platform::script {

// The order of QString::compare with Qt::CaseInsensitive (case folded, code unit by code
// unit, a shorter text first when one begins the other): negative, zero or positive. Plain
// ASCII is compared without Qt's Unicode tables; from the first other character on, Qt
// compares the rest.
int compareIgnoringCase(QStringView a, QStringView b) noexcept;

} // namespace quenvaris::platform::script
