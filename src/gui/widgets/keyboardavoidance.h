#pragma once

#include <optional>

namespace kalvor {

// A rectangle in a window's client coordinates, as the on-screen keyboard reports it.
struct KeyboardRect
{
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

// Keeps the focused editor of a scrollable window above an on-screen keyboard: when the keyboard
// covers the editor, the content scrolls up just far enough for the editor's bottom edge to meet
// the keyboard's top edge; otherwise the view returns to the top. Plain logic, fed with the
// keyboard's and the editor's rectangles by the window.
class KeyboardAvoidance
{
public:
    void keyboardShown(KeyboardRect keyboard) { m_keyboard = keyboard; }
    void keyboardHidden();

    // The focused control's rectangle as it lies now (nothing when no control has the focus) and
    // the current scroll offset. Returns the new vertical scroll offset while the content must
    // be shifted, nothing when the view belongs at the top.
    std::optional<float> placeFocused(std::optional<KeyboardRect> focused, float scrollX,
                                      float scrollY);

    // The content's bottom edge, extended so that the content can scroll past the keyboard.
    float contentBottom(float bottom, int clientHeight) const;

    bool needOffset() const { return m_needOffset; }
    // Whether a keyboard is on screen: without one, nothing is ever shifted.
    bool keyboardVisible() const
    {
        return m_keyboard.left != 0 || m_keyboard.top != 0 || m_keyboard.right != 0 ||
               m_keyboard.bottom != 0;
    }
    KeyboardRect keyboard() const { return m_keyboard; }

private:
    KeyboardRect m_keyboard;
    bool m_needOffset = false;
};

} // namespace kalvor
