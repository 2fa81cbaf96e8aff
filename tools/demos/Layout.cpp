/*
 * Lays out the parts both demos share. header places a gradient band at the top of the form, 72
 * pixels high, with a title and a subtitle label on it, and page fills the rest of the form below
 * it. card and chartCard both go through titledCard, which adds an upper-case title label named
 * after the card and differs between the two only in the card's colour.
 */
#include "Demo.h"
#include "Theme.h"

#include "runtime/controls/MyGradient.h"

namespace quenvaris::demos::layout {

using namespace runtime;

QWidget *header(DemoForm &f, const QString &title, const QString &subtitle, TColor from,
                TColor to)
{
    // The width of 100 is replaced by alTop, which stretches the band across the form; the height
    // of 72 matches the top of page().
    auto *band = f.place<TMyGradient>(QStringLiteral("Header"), nullptr, 0, 0, 100, 72);
    band->setAlign(platform::TControl::alTop);
    band->GradSettings()->setStyle(TGradSettings::gsHorizontal1);
    band->GradSettings()->setColorFrom(from);
    band->GradSettings()->setColorTo(to);
    f.text(QStringLiteral("lblTitle"), band, 20, 10, title, theme::titleSize, theme::headerText,
           true);
    f.text(QStringLiteral("lblSubtitle"), band, 21, 46, subtitle, theme::subtitleSize,
           theme::headerSubText);
    return band;
}

TMyPanel *page(DemoForm &f)
{
    // Placed at 72, under the header band; alClient then makes it fill whatever the band leaves,
    // so the 100 by 100 size does not last.
    TMyPanel *panel = f.card(QStringLiteral("Page"), nullptr, 0, 72, 100, 100, theme::page);
    panel->setAlign(platform::TControl::alClient);
    return panel;
}

namespace {

TMyPanel *titledCard(DemoForm &f, const QString &name, QWidget *parent, int left, int top,
                     int width, int height, const QString &title, TColor color)
{
    TMyPanel *panel = f.card(name, parent, left, top, width, height, color);
    // A card "Figures" titled "Physical memory" gets a label "lblFiguresTitle" reading "PHYSICAL
    // MEMORY" at 16, 12.
    f.text(QStringLiteral("lbl") + name + QStringLiteral("Title"), panel, 16, 12, title.toUpper(),
           theme::cardTitleSize, theme::heading, true);
    return panel;
}

} // namespace

TMyPanel *card(DemoForm &f, const QString &name, QWidget *parent, int left, int top, int width,
               int height, const QString &title)
{
    return titledCard(f, name, parent, left, top, width, height, title, theme::card);
}

TMyPanel *chartCard(DemoForm &f, const QString &name, QWidget *parent, int left, int top,
                    int width, int height, const QString &title)
{
    // The same card as card() but in theme::chartCard.
    return titledCard(f, name, parent, left, top, width, height, title, theme::chartCard);
}

} // namespace quenvaris::demos::layout
