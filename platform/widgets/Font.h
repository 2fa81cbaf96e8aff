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
    enum TFontPitch { fpDefault, fpVariable, fpFixed };
    Q_ENUM(TFontPitch)
    enum TFontQuality {
        fqDefault,
        fqDraft,
        fqProof,
        fqNonAntialiased,
        fqAntialiased,
        fqClearType,
        fqClearTypeNatural
    };
    Q_ENUM(TFontQuality)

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
    // Kept for the platform's fonts; the desktop chooses pitch, angle and smoothing here.
    Q_PROPERTY(TFontPitch Pitch READ Pitch WRITE setPitch)
    Q_CLASSINFO("Default.Pitch", "fpDefault")
    Q_PROPERTY(int Orientation READ Orientation WRITE setOrientation)
    Q_CLASSINFO("Default.Orientation", "0")
    Q_PROPERTY(TFontQuality Quality READ Quality WRITE setQuality)
    Q_CLASSINFO("Default.Quality", "fqDefault")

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

    TFontPitch Pitch() const { return m_pitch; }
    void setPitch(TFontPitch value) { m_pitch = value; }
    int Orientation() const { return m_orientation; }
    void setOrientation(int value) { m_orientation = value; }
    TFontQuality Quality() const { return m_quality; }
    void setQuality(TFontQuality value) { m_quality = value; }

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
    TFontPitch m_pitch = fpDefault;
    int m_orientation = 0;
    TFontQuality m_quality = fqDefault;
};

} // namespace quenvaris::platform

Q_DECLARE_OPERATORS_FOR_FLAGS(quenvaris::platform::TFont::TFontStyles)
