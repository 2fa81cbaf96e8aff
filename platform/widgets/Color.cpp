/*
 * Translates between the 32-bit TColor values of form files, their identifiers and the colours Qt
 * paints with. colorToIdent and identToColor scan one table of named colours in order, so in both
 * directions the first matching row wins. registerColorIdents hands those two lookups to the
 * property layer under the type name TColor. toQColor sorts a value into the two markers, system
 * colours and plain BGR values. It sends system colours through systemColor, which reads the
 * application palette on each call, so the result follows palette changes.
 */
#include "Color.h"

#include "platform/core/PublishedProperties.h"

#include <QApplication>
#include <QPalette>

#include <array>

namespace quenvaris::platform {

namespace {

struct NamedColor
{
    TColor color;
    const char *ident;
};

using namespace colors;

// The first entry of a colour is the name written; later aliases are read only.
constexpr std::array namedColors{
    NamedColor{clBlack, "clBlack"},
    NamedColor{clMaroon, "clMaroon"},
    NamedColor{clGreen, "clGreen"},
    NamedColor{clOlive, "clOlive"},
    NamedColor{clNavy, "clNavy"},
    NamedColor{clPurple, "clPurple"},
    NamedColor{clTeal, "clTeal"},
    NamedColor{clGray, "clGray"},
    NamedColor{clSilver, "clSilver"},
    NamedColor{clRed, "clRed"},
    NamedColor{clLime, "clLime"},
    NamedColor{clYellow, "clYellow"},
    NamedColor{clBlue, "clBlue"},
    NamedColor{clFuchsia, "clFuchsia"},
    NamedColor{clAqua, "clAqua"},
    NamedColor{clWhite, "clWhite"},
    NamedColor{0xC0DCC0, "clMoneyGreen"},
    NamedColor{0xF0CAA6, "clSkyBlue"},
    NamedColor{0xF0FBFF, "clCream"},
    NamedColor{0xA4A0A0, "clMedGray"},
    NamedColor{clScrollBar, "clScrollBar"},
    NamedColor{clBackground, "clBackground"},
    NamedColor{clActiveCaption, "clActiveCaption"},
    NamedColor{clInactiveCaption, "clInactiveCaption"},
    NamedColor{clMenu, "clMenu"},
    NamedColor{clWindow, "clWindow"},
    NamedColor{clWindowFrame, "clWindowFrame"},
    NamedColor{clMenuText, "clMenuText"},
    NamedColor{clWindowText, "clWindowText"},
    NamedColor{clCaptionText, "clCaptionText"},
    NamedColor{clActiveBorder, "clActiveBorder"},
    NamedColor{clInactiveBorder, "clInactiveBorder"},
    NamedColor{clAppWorkSpace, "clAppWorkSpace"},
    NamedColor{clHighlight, "clHighlight"},
    NamedColor{clHighlightText, "clHighlightText"},
    NamedColor{clBtnFace, "clBtnFace"},
    NamedColor{clBtnShadow, "clBtnShadow"},
    NamedColor{clGrayText, "clGrayText"},
    NamedColor{clBtnText, "clBtnText"},
    NamedColor{clInactiveCaptionText, "clInactiveCaptionText"},
    NamedColor{clBtnHighlight, "clBtnHighlight"},
    NamedColor{cl3DDkShadow, "cl3DDkShadow"},
    NamedColor{cl3DLight, "cl3DLight"},
    NamedColor{clInfoText, "clInfoText"},
    NamedColor{clInfoBk, "clInfoBk"},
    NamedColor{system(26), "clHotLight"},
    NamedColor{system(27), "clGradientActiveCaption"},
    NamedColor{system(28), "clGradientInactiveCaption"},
    NamedColor{system(29), "clMenuHighlight"},
    NamedColor{system(30), "clMenuBar"},
    NamedColor{clNone, "clNone"},
    NamedColor{clDefault, "clDefault"},
    NamedColor{clSilver, "clLtGray"},
    NamedColor{clGray, "clDkGray"},
};

// The low byte is red and the third byte is blue, so clRed, 0x0000FF, gives QColor(255, 0, 0); the
// top byte is ignored.
QColor fromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Desktop colours without a palette role keep the classic desktop's values.
QColor systemColor(int index)
{
    // The palette is read anew on every call rather than kept, so a changed application palette
    // shows at the next conversion.
    const QPalette palette = QApplication::palette();
    // Indexes with a palette role map to that role, and several indexes share one role, such as 4
    // and 30 both giving Window.
    switch (index) {
    case 4:
    case 30:
        return palette.color(QPalette::Window);
    case 5:
        return palette.color(QPalette::Base);
    case 7:
    case 8:
        return palette.color(QPalette::WindowText);
    case 13:
    case 29:
        return palette.color(QPalette::Highlight);
    case 14:
        return palette.color(QPalette::HighlightedText);
    case 15:
        return palette.color(QPalette::Button);
    case 16:
        return palette.color(QPalette::Mid);
    case 17:
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 18:
        return palette.color(QPalette::ButtonText);
    case 20:
        return palette.color(QPalette::Light);
    case 21:
        return palette.color(QPalette::Shadow);
    case 22:
        return palette.color(QPalette::Midlight);
    case 23:
        return palette.color(QPalette::ToolTipText);
    case 24:
        return palette.color(QPalette::ToolTipBase);
    case 26:
        return palette.color(QPalette::Link);
    default:
        break;
    }
    // Indexes without a role read this table by position, each entry in the layout that fromBgr
    // unpacks.
    static constexpr std::array<quint32, 31> classic{
        0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
        0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0,
        0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
        0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0};
    // An index past the table or below zero gives fromBgr(0), which is black.
    return fromBgr(index >= 0 && index < int(classic.size()) ? classic[size_t(index)] : 0);
}

} // namespace

// A linear scan over the table; a value that no row holds gives nullopt.
std::optional<QString> colorToIdent(TColor color)
{
    for (const NamedColor &named : namedColors) {
        if (named.color == color)
            return QString::fromLatin1(named.ident);
    }
    return std::nullopt;
}

// The comparison ignores case, so "CLRED" reads as clRed; an identifier that no row spells gives
// nullopt.
std::optional<TColor> identToColor(const QString &ident)
{
    for (const NamedColor &named : namedColors) {
        if (ident.compare(QLatin1String(named.ident), Qt::CaseInsensitive) == 0)
            return named.color;
    }
    return std::nullopt;
}

QColor toQColor(TColor color)
{
    // The two markers are tested first because neither has the system top byte: without these
    // checks clNone, 0x1FFFFFFF, would fall through to fromBgr as white, and clDefault,
    // 0x20000000, as black.
    if (color == clNone)
        return Qt::transparent;
    if (color == clDefault)
        return QApplication::palette().color(QPalette::Window);
    const quint32 bits = quint32(color);
    // A top byte of exactly 0xFF marks a system colour, and its low byte picks the index:
    // clBtnFace, 0xFF00000F, gives index 15, the palette's Button colour; bits 8 to 23 are
    // dropped.
    if ((bits & 0xFF000000u) == quint32(SystemColor))
        return systemColor(int(bits & 0xFF));
    return fromBgr(bits & 0xFFFFFFu);
}

// The inverse of fromBgr for plain colours: QColor(255, 0, 0) gives 0x0000FF. Alpha is dropped,
// and the top byte stays zero, so the result is never a system colour or marker.
TColor fromQColor(const QColor &color)
{
    return TColor(quint32(color.red()) | (quint32(color.green()) << 8)
                  | (quint32(color.blue()) << 16));
}

void registerColorIdents()
{
    // The function-local static runs its initializer once, so repeated calls, as from each
    // control's constructor, register the lookups a single time.
    static const bool registered = [] {
        registerIntegerIdents(QStringLiteral("TColor"),
                              {[](qint64 value) { return colorToIdent(TColor(value)); },
                               [](const QString &ident) -> std::optional<qint64> {
                                   // The colour is widened to qint64, so system colours, negative
                                   // as qint32, stay negative.
                                   if (const auto color = identToColor(ident))
                                       return qint64(*color);
                                   return std::nullopt;
                               }});
        return true;
    }();
    (void)registered;
}

} // namespace quenvaris::platform
