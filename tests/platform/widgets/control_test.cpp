/*
 * Exercises TControl inside plain QWidget parents. It covers docking by align, anchoring on parent
 * resize, margins around docked controls, and the ParentFont flag. It also covers the colour
 * helpers' conversions to and from identifiers and QColor. Each control is made by createComponent
 * with no owner and then parented. Controls that are not children of a stack widget are released
 * with free().
 */
#include "platform/widgets/Color.h"
#include "platform/widgets/Control.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace platform = quenvaris::platform;
using platform::TControl;

namespace {

struct Docked
{
    TControl::TAlign align;
    int width;
    int height;
    QRect expected;
};

// A 200 by 100 parent with a top bar 10 high, a bottom bar 20 high, a left bar 30 wide, a right
// bar 40 wide and a client control: each takes its edge of what is left, in that order.
TEST(AlignLayout, DockedControlsShareTheParentEdgeByEdge)
{
    QWidget parent;
    parent.resize(200, 100);
    parent.show();
    // The client control is listed first, so the expected rects show that layout goes by edge
    // rather than by creation order. Top takes y 0 to 10 and bottom takes y 80 to 100. Left and
    // right get the 70 rows in between, with right at x 200-40=160. The client is what remains: x
    // 30, width 130, height 70.
    const Docked docked[] = {{TControl::alClient, 5, 5, QRect(30, 10, 130, 70)},
                             {TControl::alLeft, 30, 5, QRect(0, 10, 30, 70)},
                             {TControl::alTop, 5, 10, QRect(0, 0, 200, 10)},
                             {TControl::alRight, 40, 5, QRect(160, 10, 40, 70)},
                             {TControl::alBottom, 5, 20, QRect(0, 80, 200, 20)}};
    std::vector<TControl *> controls;
    for (const Docked &d : docked) {
        auto *control = platform::createComponent<TControl>(nullptr);
        control->setParent(&parent);
        control->setBounds(0, 0, d.width, d.height);
        control->setAlign(d.align);
        controls.push_back(control);
    }
    for (size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ(controls[i]->geometry(), docked[i].expected) << i;
    // processEvents delivers the resize so the layout runs again. The width 300 gives the client
    // 300-30-40=230 and moves the right bar to x 260.
    parent.resize(300, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(controls[0]->geometry(), QRect(30, 10, 230, 70)) << "the client grows";
    EXPECT_EQ(controls[3]->geometry(), QRect(260, 10, 40, 70)) << "the right bar moves";
    // Hiding the top bar frees y 0 to 10, so the client starts at 0 with height 100-20=80 above
    // the bottom bar.
    controls[2]->setVisibleFlag(false);
    EXPECT_EQ(controls[0]->geometry(), QRect(30, 0, 230, 80)) << "a hidden bar gives way";
}

TEST(Anchors, AnchoredControlsFollowTheParentsResize)
{
    QWidget parent;
    parent.resize(200, 100);
    parent.show();
    auto *stretched = platform::createComponent<TControl>(nullptr);
    auto *right = platform::createComponent<TControl>(nullptr);
    for (TControl *c : {stretched, right}) {
        c->setParent(&parent);
        c->setBounds(10, 10, 50, 20);
    }
    // The parent grows by 60 wide and 30 high. Anchored on both sides, stretched widens from 50 to
    // 110. right, anchored only right and bottom, keeps its size and moves by 60 and 30 to (70,
    // 40).
    stretched->setAnchors(TControl::akLeft | TControl::akTop | TControl::akRight);
    right->setAnchors(TControl::akRight | TControl::akBottom);
    parent.resize(260, 130);
    QCoreApplication::processEvents();
    EXPECT_EQ(stretched->geometry(), QRect(10, 10, 110, 20));
    EXPECT_EQ(right->geometry(), QRect(70, 40, 50, 20));
}

TEST(Colors, NamedColoursReadAndWriteByIdentifier)
{
    EXPECT_EQ(platform::colorToIdent(platform::colors::clBtnFace), QStringLiteral("clBtnFace"));
    EXPECT_EQ(platform::identToColor(QStringLiteral("CLBTNFACE")), platform::colors::clBtnFace);
    // clLtGray is read as another name for clSilver, but writing clSilver gives back its own name.
    EXPECT_EQ(platform::identToColor(QStringLiteral("clLtGray")), platform::colors::clSilver);
    EXPECT_EQ(platform::colorToIdent(platform::colors::clSilver), QStringLiteral("clSilver"));
    EXPECT_FALSE(platform::colorToIdent(0x123456));
    EXPECT_EQ(platform::toQColor(platform::colors::clRed), QColor(255, 0, 0));
    // The stored integer keeps red in its low byte, so 0x336699 has red 0x99 and blue 0x33.
    EXPECT_EQ(platform::toQColor(0x336699), QColor(0x99, 0x66, 0x33)) << "stored blue-green-red";
    EXPECT_EQ(platform::fromQColor(QColor(0x99, 0x66, 0x33)), 0x336699);
}

TEST(ParentFont, AControlWithItsOwnFontStopsFollowingItsParent)
{
    auto *outer = platform::createComponent<TControl>(nullptr);
    auto *inner = platform::createComponent<TControl>(nullptr);
    inner->setParent(outer);
    // A negative height of -20 is seen as pixel size 20 in the child, which still follows its
    // parent.
    outer->Font()->setHeight(-20);
    EXPECT_TRUE(inner->ParentFont());
    EXPECT_EQ(inner->font().pixelSize(), 20);
    // Changing any property of the child's own font clears ParentFont. The child then uses its own
    // font, whose default gives pixel size 11.
    inner->Font()->setName(QStringLiteral("Courier"));
    EXPECT_FALSE(inner->ParentFont());
    EXPECT_EQ(inner->font().pixelSize(), 11);
    outer->free();
}

// Following the parent's font again takes the parent's settings, whether the parent ever had a
// font of its own made or not.
TEST(ParentFont, FollowingTheParentAgainTakesItsFontSettings)
{
    auto *outer = platform::createComponent<TControl>(nullptr);
    auto *inner = platform::createComponent<TControl>(nullptr);
    inner->setParent(outer);
    inner->Font()->setName(QStringLiteral("Courier"));
    inner->Font()->setHeight(-20);
    inner->Font()->setColor(platform::colors::clRed);
    EXPECT_FALSE(inner->ParentFont());
    EXPECT_EQ(inner->fontColor(), QColor(255, 0, 0));
    inner->setParentFont(true);
    // A default-constructed TFont supplies the values the child's font must return to after
    // following its parent again.
    const platform::TFont defaults;
    EXPECT_TRUE(inner->ParentFont());
    EXPECT_EQ(inner->Font()->Name(), defaults.Name());
    EXPECT_EQ(inner->Font()->Height(), defaults.Height());
    EXPECT_EQ(inner->fontColor(), platform::toQColor(defaults.Color()));
    EXPECT_EQ(inner->font(), outer->font());
    outer->free();
}

// A control made without a parent takes its own font when it is shown, or its parent's when it
// gets one, whichever comes first.
TEST(ParentFont, AParentlessControlTakesItsOwnFontOnShowingAndItsParentsOnParenting)
{
    // A control with no parent takes its own font when shown, so its Qt font family matches its
    // TFont.
    auto *alone = platform::createComponent<TControl>(nullptr);
    alone->show();
    EXPECT_EQ(alone->font().pixelSize(), 11);
    EXPECT_EQ(alone->font().family(), alone->Font()->toQFont().family());
    alone->free();

    QWidget parent;
    QFont large = parent.font();
    large.setPixelSize(30);
    parent.setFont(large);
    // Parenting to a plain QWidget with a 30-pixel font hands that font to the child. Setting the
    // child's own height afterwards then overrides it.
    auto *child = platform::createComponent<TControl>(nullptr);
    child->setParent(&parent);
    EXPECT_EQ(child->font().pixelSize(), 30);
    child->Font()->setHeight(-15);
    EXPECT_EQ(child->font().pixelSize(), 15);
    child->free();
}

} // namespace

// With margins on, the top bar starts at x 8 (the left margin) and y 3, and is 200-8-3=189 wide.
// The client starts below the bar's bottom margin, at 3+10+3=16, with height 84. Turning margins
// off gives the bar the full width and starts the client at 10.
TEST(AlignLayout, AlignWithMarginsKeepsTheMarginsFreeAroundTheControl)
{
    QWidget parent;
    parent.resize(200, 100);
    auto *top = platform::createComponent<TControl>(nullptr);
    top->setParent(&parent);
    top->setBounds(0, 0, 5, 10);
    top->setAlignWithMargins(true); // margins 3 on every side unless set
    top->Margins()->setLeft(8);
    top->setAlign(TControl::alTop);
    auto *client = platform::createComponent<TControl>(nullptr);
    client->setParent(&parent);
    client->setAlign(TControl::alClient);
    EXPECT_EQ(top->geometry(), QRect(8, 3, 189, 10));
    EXPECT_EQ(client->geometry(), QRect(0, 16, 200, 84));
    top->setAlignWithMargins(false);
    EXPECT_EQ(top->geometry(), QRect(0, 0, 200, 10));
    EXPECT_EQ(client->geometry(), QRect(0, 10, 200, 90));
    top->free();
    client->free();
}
