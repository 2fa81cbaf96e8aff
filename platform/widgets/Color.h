#pragma once

#include <QColor>
#include <QString>

#include <optional>

// Colours as form files store them: a 32-bit TColor, either 0x00BBGGRR or a system colour
// (0xFF000000 plus the index of a desktop colour), written as its identifier where it has one.
namespace quenvaris::platform {

using TColor = qint32;

namespace colors {
constexpr TColor SystemColor = TColor(0xFF000000u);
constexpr TColor system(int index) { return TColor(0xFF000000u | quint32(index)); }

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor clScrollBar = system(0);
constexpr TColor clBackground = system(1);
constexpr TColor clActiveCaption = system(2);
constexpr TColor clInactiveCaption = system(3);
constexpr TColor clMenu = system(4);
constexpr TColor clWindow = system(5);
constexpr TColor clWindowFrame = system(6);
constexpr TColor clMenuText = system(7);
constexpr TColor clWindowText = system(8);
constexpr TColor clCaptionText = system(9);
constexpr TColor clActiveBorder = system(10);
constexpr TColor clInactiveBorder = system(11);
constexpr TColor clAppWorkSpace = system(12);
constexpr TColor clHighlight = system(13);
constexpr TColor clHighlightText = system(14);
constexpr TColor clBtnFace = system(15);
constexpr TColor clBtnShadow = system(16);
constexpr TColor clGrayText = system(17);
constexpr TColor clBtnText = system(18);
constexpr TColor clInactiveCaptionText = system(19);
constexpr TColor clBtnHighlight = system(20);
constexpr TColor cl3DDkShadow = system(21);
constexpr TColor cl3DLight = system(22);
constexpr TColor clInfoText = system(23);
constexpr TColor clInfoBk = system(24);

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
} // namespace colors

// The identifier of a named colour ("clBtnFace"), or none.
std::optional<QString> colorToIdent(TColor color);
// The colour an identifier names, ignoring case, or none.
std::optional<TColor> identToColor(const QString &ident);
// Lets form files store colour properties (Q_CLASSINFO("Type.<Prop>", "TColor")) by name.
void registerColorIdents();

// The colour on screen: system colours follow the application palette.
QColor toQColor(TColor color);
TColor fromQColor(const QColor &color);

} // namespace quenvaris::platform
