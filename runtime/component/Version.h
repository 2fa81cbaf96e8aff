#pragma once

#include <QString>

namespace quenvaris::runtime {

// The version a program file carries, as "1.1.0 build 186". Linux executables have no version
// resource: every program built with this library holds the text
// "QUENVARIS-FILE-VERSION:<major>.<minor>.<release>.<build>" and this scans the file for it.
// Empty when the file has none or cannot be read.
QString GetFileVersionText(const QString &fileName);

// The version of the running program's own file.
QString GetAppVersion();

} // namespace quenvaris::runtime
