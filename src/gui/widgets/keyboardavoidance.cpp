/*
 * Decides how far to scroll so that a focused control clears the keyboard.
 */
#include "keyboardavoidance.h"

#include <algorithm>

namespace kalvor {

void KeyboardAvoidance::keyboardHidden()
{
    m_keyboard = {};
    m_needOffset = false;
}

std::optional<float> KeyboardAvoidance::placeFocused(std::optional<KeyboardRect> focused,
                                                     float scrollX, float scrollY)
{
    m_needOffset = false;
    if (!focused)
        return std::nullopt;
    // Where the control lies with the content unscrolled.
    const KeyboardRect r{focused->left + scrollX, focused->top + scrollY, focused->right + scrollX,
                         focused->bottom + scrollY};
    const KeyboardRect &k = m_keyboard;
    const bool touching =
        r.right >= k.left && r.bottom >= k.top && k.right >= r.left && k.bottom >= r.top;
    // Edges that only meet are no overlap: a control bottom of 500 with a keyboard top of 420
    // gives an offset of 80, while a bottom of 420 gives none.
    if (!touching || !(r.bottom > k.top))
        return std::nullopt;
    m_needOffset = true;
    return r.bottom - k.top;
}

float KeyboardAvoidance::contentBottom(float bottom, int clientHeight) const
{
    // With a client height of 600 and a keyboard top of 420, the content reaches at least 780.
    if (m_needOffset && m_keyboard.top > 0)
        return std::max(bottom, static_cast<float>(2 * clientHeight) - m_keyboard.top);
    return bottom;
}

} // namespace kalvor
