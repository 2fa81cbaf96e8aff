/*
 * Turns project file bytes into text and back: decodeText takes the encoding from a byte-order
 * mark, else tries UTF-8, else falls back to Windows-1252, while encodeText first makes every line
 * break CR LF through withCrLfLineBreaks and then writes UTF-8 without a mark.
 */
#include "TextCodec.h"

#include "Windows1252.h"

#include <QStringDecoder>

namespace quenvaris::platform {

static QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    // Stateless: each call decodes its bytes as a whole, carrying nothing over from an earlier
    // call.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

QString decodeText(const QByteArray &bytes)
{
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        return decodeWith(QStringConverter::Utf8, view.sliced(3));
    if (view.startsWith("\xFF\xFE"))
        return decodeWith(QStringConverter::Utf16LE, view.sliced(2));
    if (view.startsWith("\xFE\xFF"))
        return decodeWith(QStringConverter::Utf16BE, view.sliced(2));
    if (view.isValidUtf8())
        return QString::fromUtf8(view);
    return decodeWindows1252(view);
}

QString withCrLfLineBreaks(const QString &text)
{
    QString result;
    result.reserve(text.size() + text.size() / 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A CR followed by LF is one break, so "a\r\nb" gives one CR LF while "a\r\rb" gives two.
        if (c == u'\r') {
            result += QLatin1String("\r\n");
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n') {
            result += QLatin1String("\r\n");
        } else {
            result += c;
        }
    }
    return result;
}

QByteArray encodeText(const QString &text)
{
    return withCrLfLineBreaks(text).toUtf8();
}

} // namespace quenvaris::platform
