// Keeping the focused editor above an on-screen keyboard, with simulated rectangles.
#include <gtest/gtest.h>

#include "gui/widgets/keyboardavoidance.h"

using kalvor::KeyboardAvoidance;
using kalvor::KeyboardRect;

namespace {

constexpr int kHeight = 548;
// Spans x 0 to 320 and y 300 to 548, so only an editor reaching below 300 within that width is
// covered.
constexpr KeyboardRect kKeyboard{0, 300, 320, 548}; // covers the lower part of the window

} // namespace

TEST(KeyboardAvoidance, ShiftsOnlyAnEditorTheKeyboardCovers)
{
    struct Case
    {
        const char *name;
        KeyboardRect editor;
        float scrollY;
        std::optional<float> offset;
    };
    // Each offset is the editor's bottom plus scrollY minus the keyboard's top: 317 - 300 = 17,
    // 434 - 300 = 134, 417 + 17 - 300 = 134; touching at 300 or starting right of 320 gives none.
    const Case cases[] = {
        {"above the keyboard", {160, 100, 308, 134}, 0, std::nullopt},
        {"bottom edge on the keyboard's top edge", {160, 266, 308, 300}, 0, std::nullopt},
        {"half covered", {160, 283, 308, 317}, 0, 17},
        {"fully covered", {160, 400, 308, 434}, 0, 134},
        {"already scrolled", {160, 383, 308, 417}, 17, 134},
        {"beside the keyboard", {330, 400, 400, 434}, 0, std::nullopt},
    };
    for (const Case &c : cases) {
        // A fresh instance per case, so no shift carries over from the case before.
        KeyboardAvoidance avoidance;
        avoidance.keyboardShown(kKeyboard);
        EXPECT_EQ(avoidance.placeFocused(c.editor, 0, c.scrollY), c.offset) << c.name;
        EXPECT_EQ(avoidance.needOffset(), c.offset.has_value()) << c.name;
    }
}

TEST(KeyboardAvoidance, WithoutAKeyboardTheViewStaysAtTheTop)
{
    KeyboardAvoidance avoidance;
    EXPECT_EQ(avoidance.placeFocused(KeyboardRect{160, 400, 308, 434}, 0, 0), std::nullopt);
    // A null rect, as when no editor has focus.
    EXPECT_EQ(avoidance.placeFocused(std::nullopt, 0, 0), std::nullopt);
    EXPECT_EQ(avoidance.contentBottom(548, kHeight), 548);
}

TEST(KeyboardAvoidance, ContentGrowsWhileShiftedAndHidingResets)
{
    KeyboardAvoidance avoidance;
    avoidance.keyboardShown(kKeyboard);
    ASSERT_TRUE(avoidance.placeFocused(KeyboardRect{160, 400, 308, 434}, 0, 0));
    // While shifted the content reaches 548 + (548 - 300) = 796, adding the keyboard's height.
    EXPECT_EQ(avoidance.contentBottom(548, kHeight), 2 * 548 - 300);
    // A bottom of 900, already past 796, is kept.
    EXPECT_EQ(avoidance.contentBottom(900, kHeight), 900);

    avoidance.keyboardHidden();
    EXPECT_FALSE(avoidance.needOffset());
    // Hiding also clears the stored keyboard rect.
    EXPECT_EQ(avoidance.keyboard().top, 0);
    EXPECT_EQ(avoidance.contentBottom(548, kHeight), 548);
}
