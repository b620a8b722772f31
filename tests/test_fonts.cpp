// The program's own font configuration: it must pick the fonts and rendering that the system's
// configuration picks, and its font must hold every character the windows show.
#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include "app/fonts.h"
#include "i18n/catalogue.h"
#include "units/leakrate.h"

namespace {

// Properties of a matched font; a property missing from the pattern keeps its default, so autohint
// stays true and hintStyle and lcdFilter stay -1.
struct Match
{
    std::string file;
    bool antialias = false;
    bool hinting = false;
    bool autohint = true;
    int hintStyle = -1;
    int lcdFilter = -1;
    // Points into pattern and is only valid while pattern lives.
    FcCharSet *charset = nullptr; // owned by pattern
    FcPattern *pattern = nullptr;

    // Releases the matched pattern, and with it the charset.
    ~Match()
    {
        if (pattern)
            FcPatternDestroy(pattern);
    }
};

// What a program asking for family and weight gets from config, as Qt asks for it.
void match(FcConfig *config, const char *family, int weight, Match &result)
{
    // The request carries family, weight and a pixel size of 15, then goes through the
    // configuration's substitutions and the defaults before matching; a null config uses the
    // current one.
    FcPattern *request = FcPatternCreate();
    FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family));
    FcPatternAddInteger(request, FC_WEIGHT, weight);
    FcPatternAddDouble(request, FC_PIXEL_SIZE, 15);
    FcConfigSubstitute(config, request, FcMatchPattern);
    FcDefaultSubstitute(request);
    FcResult outcome = FcResultNoMatch;
    result.pattern = FcFontMatch(config, request, &outcome);
    FcPatternDestroy(request);
    // On a failed match the ASSERT returns from match early, with every other field left at its
    // default.
    ASSERT_NE(result.pattern, nullptr) << family;
    FcChar8 *file = nullptr;
    FcBool flag = FcFalse;
    if (FcPatternGetString(result.pattern, FC_FILE, 0, &file) == FcResultMatch)
        result.file = std::string(reinterpret_cast<const char *>(file));
    // Keeps only the base name, so the same font in different folders compares equal; with no
    // slash, rfind gives npos and adding 1 gives 0, keeping the whole string.
    result.file = result.file.substr(result.file.rfind('/') + 1);
    if (FcPatternGetBool(result.pattern, FC_ANTIALIAS, 0, &flag) == FcResultMatch)
        result.antialias = flag;
    if (FcPatternGetBool(result.pattern, FC_HINTING, 0, &flag) == FcResultMatch)
        result.hinting = flag;
    if (FcPatternGetBool(result.pattern, FC_AUTOHINT, 0, &flag) == FcResultMatch)
        result.autohint = flag;
    FcPatternGetInteger(result.pattern, FC_HINT_STYLE, 0, &result.hintStyle);
    FcPatternGetInteger(result.pattern, FC_LCD_FILTER, 0, &result.lcdFilter);
    FcPatternGetCharSet(result.pattern, FC_CHARSET, 0, &result.charset);
}

TEST(Fonts, AFolderWithoutDejaVuChangesNothing)
{
    // The first call installs the program's own configuration; FcConfigReference(nullptr) then
    // takes a reference to whichever configuration is current.
    ASSERT_TRUE(kalvor::useOwnFontConfiguration());
    FcConfig *before = FcConfigReference(nullptr);
    QTemporaryDir empty;
    // A folder without DejaVu is refused and must leave the current configuration as it was, so
    // both references point to the same object.
    EXPECT_FALSE(kalvor::useOwnFontConfiguration(empty.path()));
    FcConfig *after = FcConfigReference(nullptr);
    EXPECT_EQ(before, after);
    FcConfigDestroy(before);
    FcConfigDestroy(after);
}

TEST(Fonts, OwnConfigurationPicksWhatTheSystemPicks)
{
    // The system's configuration is loaded on its own before the program's is installed, so the
    // two can be compared.
    FcConfig *system = FcInitLoadConfigAndFonts();
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(kalvor::useOwnFontConfiguration());

    struct Case
    {
        const char *family;
        int weight;
        const char *file;
    };
    // What the windows ask for: Qt's default family, plain and bold; and a family nobody has.
    const Case cases[] = {
        {"Sans Serif", FC_WEIGHT_REGULAR, "DejaVuSans.ttf"},
        {"Sans Serif", FC_WEIGHT_BOLD, "DejaVuSans-Bold.ttf"},
        {"sans-serif", FC_WEIGHT_REGULAR, "DejaVuSans.ttf"},
        {"No Such Family", FC_WEIGHT_BOLD, "DejaVuSans-Bold.ttf"},
    };
    for (const Case &c : cases) {
        Match own, theirs;
        // A null config matches against the program's own configuration, now current.
        match(nullptr, c.family, c.weight, own);
        match(system, c.family, c.weight, theirs);
        EXPECT_EQ(own.file, c.file) << c.family << ' ' << c.weight;
        EXPECT_EQ(own.file, theirs.file) << c.family << ' ' << c.weight;
        EXPECT_EQ(own.antialias, theirs.antialias) << c.family;
        EXPECT_EQ(own.hinting, theirs.hinting) << c.family;
        EXPECT_EQ(own.autohint, theirs.autohint) << c.family;
        EXPECT_EQ(own.hintStyle, theirs.hintStyle) << c.family;
        EXPECT_EQ(own.lcdFilter, theirs.lcdFilter) << c.family;
    }
    FcConfigDestroy(system);
}

TEST(Fonts, DejaVuSansHoldsEveryCharacterTheWindowsShow)
{
    ASSERT_TRUE(kalvor::useOwnFontConfiguration());
    std::vector<std::string_view> texts;
    // Every catalogue text in both languages and every unit name is checked.
    for (const kalvor::CatalogueEntry &entry : kalvor::kCatalogue) {
        texts.push_back(entry.english);
        texts.push_back(entry.german);
    }
    for (const kalvor::LeakUnit &unit : kalvor::kLeakUnits)
        texts.push_back(unit.text);
    // The record navigator, the row chevron and the units written in code.
    texts.push_back("«‹›»+−✎✔✖↻ m³/h °K gal/min");

    // Both weights are checked, since the bold face is a separate file.
    for (const int weight : {FC_WEIGHT_REGULAR, FC_WEIGHT_BOLD}) {
        Match font;
        match(nullptr, "Sans Serif", weight, font);
        ASSERT_NE(font.charset, nullptr);
        for (const std::string_view text : texts) {
            const QString characters = QString::fromUtf8(text.data(), qsizetype(text.size()));
            // Decoding UTF-8 to UCS-4 checks each whole code point, including any outside the
            // Basic Multilingual Plane.
            for (const char32_t character : characters.toUcs4()) {
                EXPECT_TRUE(FcCharSetHasChar(font.charset, character))
                    << "U+" << std::hex << unsigned(character) << " in \"" << text << "\"";
            }
        }
    }
}

} // namespace
