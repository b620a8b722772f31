#pragma once

#include <QString>

namespace kalvor {

// Where the DejaVu fonts that every window draws with are installed on Debian.
inline constexpr char kFontFolder[] = "/usr/share/fonts/truetype/dejavu";

// Gives fontconfig a small configuration of the program's own, which knows only the fonts in
// fontFolder and draws them as Debian's defaults do (antialiased, slight hinting). The system's
// configuration is dozens of rule files; reading them is most of the work before a window's
// first text, and the program's look never depends on them. Must run before the application
// object exists. Returns false, changing nothing, when fontFolder lacks DejaVu Sans, and the
// system's configuration is then used as for any program.
bool useOwnFontConfiguration(const QString &fontFolder = QString::fromLatin1(kFontFolder));

} // namespace kalvor
