/*
 * Holds a font's stored settings and turns them into a QFont. The setters for charset, colour,
 * height, name and style return early on an equal value and otherwise emit changed, so listeners
 * act only on a real change; the pitch, orientation and quality setters emit nothing. assign
 * copies every field and emits changed once, even when nothing differed.
 */
#include "Font.h"

#include "Idents.h"

#include <cstdlib>

namespace quenvaris::platform {

TFont::TFont(QObject *parent)
    : QObject(parent)
{
    registerCharsetIdents();
}

void TFont::setCharset(int value)
{
    if (value == m_charset)
        return;
    m_charset = value;
    emit changed();
}

void TFont::setColor(TColor value)
{
    if (value == m_color)
        return;
    m_color = value;
    emit changed();
}

void TFont::setHeight(int value)
{
    if (value == m_height)
        return;
    m_height = value;
    emit changed();
}

void TFont::setName(const QString &value)
{
    if (value == m_name)
        return;
    m_name = value;
    emit changed();
}

void TFont::setStyle(TFontStyles value)
{
    if (value == m_style)
        return;
    m_style = value;
    emit changed();
}

void TFont::assign(const TFont &other)
{
    m_charset = other.m_charset;
    m_color = other.m_color;
    m_height = other.m_height;
    m_name = other.m_name;
    m_style = other.m_style;
    m_pitch = other.m_pitch;
    m_orientation = other.m_orientation;
    m_quality = other.m_quality;
    emit changed();
}

QFont TFont::toQFont() const
{
    QFont font(m_name);
    // A cell height includes the internal leading, about a fifth of it.
    const int pixels = m_height < 0 ? -m_height : m_height * 4 / 5;
    // The default -11 gives 11 pixels; a cell height of 15 gives 15 * 4 / 5 = 12 after truncation;
    // a height of 0 or 1 gives 0, which qMax raises to 1.
    font.setPixelSize(qMax(1, pixels));
    font.setBold(m_style.testFlag(fsBold));
    font.setItalic(m_style.testFlag(fsItalic));
    font.setUnderline(m_style.testFlag(fsUnderline));
    font.setStrikeOut(m_style.testFlag(fsStrikeOut));
    return font;
}

} // namespace quenvaris::platform
