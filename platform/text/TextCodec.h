#pragma once

#include <QByteArray>
#include <QString>

namespace quenvaris::platform {

// Bytes of a project text file (unit, form, project file) to text. A byte-order mark (UTF-8,
// UTF-16 LE or BE) names the encoding and is not part of the text; without one, valid UTF-8
// reads as UTF-8 and anything else as Windows-1252, the code page of files written on Windows.
// Line breaks are kept as they are.
QString decodeText(const QByteArray &bytes);

// Text to the bytes of a project text file: UTF-8 without a byte-order mark, every line
// break (CR LF, lone LF, lone CR) written as CR LF.
QByteArray encodeText(const QString &text);

// Every line break of the text as CR LF.
QString withCrLfLineBreaks(const QString &text);

} // namespace quenvaris::platform
