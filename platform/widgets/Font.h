#pragma once

#include "Color.h"

#include <QFont>
#include <QObject>

namespace quenvaris::platform {

// A control's font as form files store it ("Font.Name = 'Tahoma'"): a persistent sub-object
// that tells its control when it changes. Height is in pixels as the desktop gives it: a
// negative height is the character height, a positive one the cell height.
class TFont : public QObject
{
    Q_OBJECT

public:
    enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
    Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
    Q_FLAG(TFontStyles)

private:
    Q_PROPERTY(int Charset READ Charset WRITE setCharset)
    Q_CLASSINFO("Default.Charset", "1")
    Q_CLASSINFO("Type.Charset", "TFontCharset")
    Q_PROPERTY(int Color READ Color WRITE setColor)
    Q_CLASSINFO("Default.Color", "-16777208")
    Q_CLASSINFO("Type.Color", "TColor")
    Q_PROPERTY(int Height READ Height WRITE setHeight)
    Q_CLASSINFO("Default.Height", "-11")
    Q_PROPERTY(QString Name READ Name WRITE setName)
    Q_CLASSINFO("Default.Name", "Tahoma")
    Q_PROPERTY(TFontStyles Style READ Style WRITE setStyle)
    Q_CLASSINFO("Default.Style", "[]")

public:
    static constexpr int DefaultHeight = -11;

    explicit TFont(QObject *parent = nullptr);

    int Charset() const { return m_charset; }
    void setCharset(int value);
    TColor Color() const { return m_color; }
    void setColor(TColor value);
    int Height() const { return m_height; }
    void setHeight(int value);
    QString Name() const { return m_name; }
    void setName(const QString &value);
    TFontStyles Style() const { return m_style; }
    void setStyle(TFontStyles value);

    void assign(const TFont &other);
    QFont toQFont() const;

signals:
    void changed();

private:
    int m_charset = 1;
    TColor m_color = colors::clWindowText;
    int m_height = DefaultHeight;
    QString m_name = QStringLiteral("Tahoma");
    TFontStyles m_style;
};

} // namespace quenvaris::platform

Q_DECLARE_OPERATORS_FOR_FLAGS(quenvaris::platform::TFont::TFontStyles)
