/*
 * Shared colour and size constants that the demo forms pass to the layout, text, value and lamp
 * helpers. Each lamp hue comes as a pair: the lit colour and the colour of the unlit lamp, handed
 * together to f.led. The sizes are the text sizes for titles, subtitles, card titles, captions and
 * values.
 */
#pragma once

// The demos' colours and type sizes: a dark header band, light page, white cards.
#include "DemoForm.h"

namespace quenvaris::demos::theme {

constexpr TColor page = rgb(0xEEF2F6);
constexpr TColor card = rgb(0xFFFFFF);
constexpr TColor chartCard = card;
constexpr TColor heading = rgb(0x334155);
constexpr TColor caption = rgb(0x64748B);
constexpr TColor value = rgb(0x0F172A);
constexpr TColor headerText = rgb(0xFFFFFF);
constexpr TColor headerSubText = rgb(0xC8DCF0);
constexpr TColor ledGreen = rgb(0x22C55E);
constexpr TColor ledGreenOff = rgb(0x14532D);
constexpr TColor ledRed = rgb(0xEF4444);
constexpr TColor ledRedOff = rgb(0x5B1515);
constexpr TColor ledAmber = rgb(0xF59E0B);
constexpr TColor ledAmberOff = rgb(0x5C3B06);
constexpr TColor ledBlue = rgb(0x3B82F6);
constexpr TColor ledBlueOff = rgb(0x1E2F5C);

constexpr int titleSize = 22;
constexpr int subtitleSize = 12;
constexpr int cardTitleSize = 11;
constexpr int captionSize = 12;
constexpr int valueSize = 18;

} // namespace quenvaris::demos::theme
