#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Every text the program shows, in English and German, in one folder: the texts the translator
// writes into the screens' controls by their names (catalogue.cpp, the four original screens;
// addedtexts.cpp, what was added since), the program's own texts by id (owntexts.cpp), the
// messages (messagetexts.cpp, in messages.h) and the names of the working steps
// (stepterms.cpp). Plain data: the windows, the records and the command line share it.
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
    // The calculator of the other standards.
    OtherStandardsTitle,
    OtherStandard,
    OtherRate,
    OtherSeatType,
    OtherValves,
    OtherSize,
    OtherVolumeLimit,
    OtherCountLimit,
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
    LimitsOnlyClassesVAndVI,
    // The headings of a limits table's file columns.
    LimitsColumnStandard,
    LimitsColumnClass,
    LimitsColumnMedium,
    LimitsColumnPressureUnit,
    LimitsColumnAsCalculated, // after the size heading: "DN as calculated"
    LimitsColumnLimitM3h,
    LimitsColumnLimit, // %1: the unit
    LimitsColumnUnit,
    LimitsColumnBubblesPerMin,
    LimitsColumnDropsPerMin,
    LimitsColumnStatus,
    LimitsColumnMessage,
    // Why a file was not written; %1 is the system's error number.
    FileDiskFull,
    FileQuotaUsedUp,
    FileTooLarge,
    FileNoPermission,
    FileReadOnlyMedium,
    FileNoFolder,
    FileFolderHasName,
    FileNameTooLong,
    FileInputOutput,
    FileSystemError,
    WorkbookError, // %1: what the workbook library said
    PdfNotMade,
    // Why the settings file cannot be used, after its message.
    SettingsFileNotCreated, // %1: what the system said
    SettingsFolderNotWritable,
    // What a screen reader says for a control that shows a picture or a symbol.
    SettingsGear,
    SeatFirst,
    SeatPrior,
    SeatNext,
    SeatLast,
    SeatInsert,
    SeatDelete,
    SeatEdit,
    SeatPost,
    SeatCancel,
    SeatRefresh,
    PrintingNotPossible, // %1: why Qt's print support cannot be loaded
    // Why the settings file or its records cannot be used or written, after its message. Names
    // of tables and columns, and SQLite's words (%1 of DataHoldsForeign), stay as they are.
    DataFileAppeared,
    DataFolderNotWritable,
    DataHoldsForeign, // %1: "view" or "trigger", %2: its name
    DataNoTable,      // %1: the table
    DataNoColumn,     // %1: the table, %2: the column
    DataTooManyRows,  // %1: the table, %2: the most rows
    DataNoSettingsFile,
    DataNotATable, // %1: the name, %2: what it is ("view")
    DataNoRowKey,  // %1: the table
    DataNotWritten,
    DataNoRecord,        // %1: the record's number
    DataTableNoDatabase, // %1: the table
    DataTableNotOpen,    // %1: the table
    DataTableNoColumn,   // %1: the table, %2: the column's number
    DataTableNotEdited,  // %1: the table
    Count                // not a text: how many there are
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

// The name of a working step, found by a key that does not depend on the language ("iec.P1"): a
// test record keeps the key and is read in the language of the reader.
struct StepTerm
{
    std::string_view key;
    std::string_view english;
    std::string_view german;

    std::string_view text(Language language) const
    {
        return language == Language::German ? german : english;
    }
};

extern const std::span<const StepTerm> kStepTerms;

// The term of a key; nullptr for a key that is none (a record of an older version).
const StepTerm *findStepTerm(std::string_view key);

// A term with what fills its placeholders, kept as one key that does not depend on the language:
// the term's key, then one part for each of its placeholders, joined by '|'. A part is a term's
// key (followed by its own parts) or a text as it is: "sized.Rate|CC" reads "Rate CC" and
// "Leckrate CC", "sized.RuleOf|ISO 5208|sized.Rate|D" reads "ISO 5208 Rate D".
std::string termText(std::string_view key, Language language);
// Whether a text is such a key; an older record's text is none.
bool isTermKey(std::string_view text);

} // namespace kalvor
