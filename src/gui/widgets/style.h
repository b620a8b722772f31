#pragma once

#include <QColor>
#include <QString>

namespace kalvor {

// The shared style sheet (resources/style.qss), read once. Each window but the main menu takes
// it when its controls are made, and so does every message box.
const QString &sharedStyleSheet();

// The colours of the main menu, which paints itself: it is on screen at every start, and the
// style sheet's machinery costs its first frame more than the menu needs. The style sheet takes
// the same ones from here (@page, @accent, ...), so they are written once.
namespace colour {
inline const QColor page{0xef, 0xef, 0xf4};
inline const QColor text{0x1c, 0x1c, 0x1e};
inline const QColor subtitle{0x6d, 0x6d, 0x72};
inline const QColor accent{0x1f, 0x6f, 0xd1};
inline const QColor accentHover{0x2a, 0x7b, 0xe0};
inline const QColor accentPressed{0x17, 0x57, 0xa8};
inline const QColor focusRing{0x9c, 0xc3, 0xf5};
inline const QColor panelLine{0xd6, 0xd6, 0xdb};
inline const QColor panelFade{0xf4, 0xf4, 0xf7};
} // namespace colour

} // namespace kalvor
