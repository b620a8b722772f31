#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

// The texts that the translator writes into the screens, in English and German, in the order in
// which they are assigned: the catalogue of the four original screens, then the texts of what
// was added since (the measurement and verdict, the records). Plain data: the windows and the
// command line share it.
namespace kalvor {

enum class Language { English, German };

// "EN" or "DE", exactly; any other code (lower case, padded, empty) is no language.
std::optional<Language> languageFromCode(std::string_view code);

enum class Screen { Main, Settings, Standard12266, Standard60534_4, Records };
inline constexpr int kScreenCount = 5;

struct CatalogueEntry
{
    Screen screen;
    std::string_view target; // object name of a control, or the name of a message field
    int index;               // grid column or combo entry; -1 for the target itself
    std::string_view english;
    std::string_view german;

    std::string_view text(Language language) const
    {
        return language == Language::German ? german : english;
    }
};

inline constexpr int kCatalogueSize = 108;
extern const std::array<CatalogueEntry, kCatalogueSize> kCatalogue;
extern const std::span<const CatalogueEntry> kAddedTexts;

// The entry of a target in either list; nullptr when there is none.
const CatalogueEntry *findCatalogueEntry(Screen screen, std::string_view target, int index = -1);

// The program's own texts that no control is named for: notes, questions, verdict words, the
// limits table's window. Found by id, never by their English.
enum class TextId {
    // A calculator's results, working and record.
    RecordSaved,
    CalculateFirstNoLimit,
    CountVolumes, // %1 ml per bubble, %2 ml per drop
    ForPreviousInputs,
    CalculateFirst,
    VerdictPass,
    VerdictFail,
    NoLeak,
    LeakSeen,
    Yes,
    No,
    SaveWithoutTagAndMeasurement,
    SaveWithoutTag,
    SaveWithoutMeasurement,
    // The limits table's window and its exports.
    LimitsBubblesHeading,
    LimitsDropsHeading,
    LimitsBack,
    LimitsTitle,
    LimitsPrint,
    LimitsExportCsv,
    LimitsExportWorkbook,
    LimitsWorkbookFiles,
    LimitsSheetName,
    LimitsExportPdf,
};

struct OwnText
{
    TextId id;
    std::string_view english;
    std::string_view german;

    std::string_view text(Language language) const
    {
        return language == Language::German ? german : english;
    }
};

extern const std::span<const OwnText> kOwnTexts;

std::string_view textOf(TextId id, Language language);

} // namespace kalvor
