#include "fonts.h"

#include <fontconfig/fontconfig.h>

#include <QFile>

namespace kalvor {

namespace {

// A family that is not installed falls back to sans-serif, and every generic family is DejaVu,
// in that order; the rendering matches Debian's defaults. The caches are the ones fc-cache
// writes for the system and the user, so the folder is rarely scanned.
constexpr char kConfiguration[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>%1</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <match target="pattern">
    <test qual="all" name="family" compare="not_eq"><string>sans-serif</string></test>
    <test qual="all" name="family" compare="not_eq"><string>serif</string></test>
    <test qual="all" name="family" compare="not_eq"><string>monospace</string></test>
    <edit name="family" mode="append_last"><string>sans-serif</string></edit>
  </match>
  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias><family>serif</family><prefer><family>DejaVu Serif</family></prefer></alias>
  <alias><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="autohint" mode="assign"><bool>false</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintslight</const></edit>
    <edit name="lcdfilter" mode="assign"><const>lcddefault</const></edit>
  </match>
</fontconfig>
)";

} // namespace

bool useOwnFontConfiguration(const QString &fontFolder)
{
    if (!QFile::exists(fontFolder + QStringLiteral("/DejaVuSans.ttf")))
        return false;
    const QByteArray xml = QString::fromLatin1(kConfiguration)
                               .arg(fontFolder.toHtmlEscaped())
                               .toUtf8();
    FcConfig *config = FcConfigCreate();
    if (!config)
        return false;
    const auto hasFonts = [config] {
        const FcFontSet *fonts = FcConfigGetFonts(config, FcSetSystem);
        return fonts && fonts->nfont > 0;
    };
    const bool ready =
        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(xml.constData()),
                                       FcTrue) &&
        FcConfigBuildFonts(config) && hasFonts() && FcConfigSetCurrent(config);
    // The current configuration holds its own reference.
    FcConfigDestroy(config);
    return ready;
}

} // namespace kalvor
