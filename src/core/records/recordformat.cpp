/*
 * Turns the keys, values and words stored in test records into texts in a language and decimal
 * separator, and builds those keys for the calculators. Stored names carry the prefixes "set.",
 * "in.sized." or "in.<calculator>.", which lineName maps through the tables here to catalogue
 * rows; any other name goes to termText. Values, choices, measurements and formulas are stored
 * with "." numbers and English words. localNumber and localNumbersIn swap the decimal mark, and
 * the other functions look up German in the catalogue or the step terms. Writers such as inputKey,
 * countedMeasurement and leakCaseChoice must keep the formats that lineName, measurementText and
 * choiceText parse.
 */
#include "recordformat.h"

#include <array>
#include <utility>
#include <vector>

#include "core/numbers/numbertext.h"
#include "core/standards/workingstep.h"

namespace kalvor {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits with at most one ".", then at most an exponent: what the calculators write.
bool isMachineNumber(std::string_view text)
{
    size_t i = 0;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i]))
            digits = true;
        else if (text[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (!digits)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const size_t exponent = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        if (i == exponent)
            return false;
    }
    return i == text.size();
}

// Where a setting stands in the settings editor: the page's row and the setting's row.
struct SettingRows
{
    std::string_view key; // after "set."
    std::string_view page;
    std::string_view row;
};
// An empty page marks the unit switches, which settingName names by their row alone; every other
// setting reads "page: row".
constexpr std::array<SettingRows, 18> kSettingRows = {{
    {"USEPSI", "", "ListUsePSI"},
    {"USEINCH", "", "ListUseINCH"},
    {"USECV", "", "ListUseCV"},
    {"LiquidName", "ListLiquid", "ListLiquidName"},
    {"LiquidPc", "ListLiquid", "ListPC"},
    {"LiquidPv", "ListLiquid", "ListPV"},
    {"LiquidP0", "ListLiquid", "ListP0"},
    {"LiquidP1", "ListLiquid", "ListP1"},
    {"GasName", "ListGas", "ListGasName"},
    {"GasT1", "ListGas", "ListT1"},
    {"GasM", "ListGas", "ListM"},
    {"GasZ1", "ListGas", "ListZ1"},
    {"OtherPamb", "ListOther", "ListPamb"},
    {"OtherN1", "ListOther", "ListN1"},
    {"OtherN9", "ListOther", "ListN9"},
    {"OtherFp", "ListOther", "ListFP"},
    {"BubbleMl", "ListOther", "ListBubbleMl"},
    {"DropMl", "ListOther", "ListDropMl"},
}};

// Marks the saved copy of a setting; savedSettingKey appends it and settingName strips it.
constexpr std::string_view kSavedSuffix = ".saved";

struct Calculator
{
    std::string_view key;
    Screen screen;
};
// Keys used in "in.<key>.<row>" input names; inputKey writes them and lineName reads them through
// this same table.
constexpr Calculator kCalculators[] = {{"12266", Screen::Standard12266},
                                       {"60534", Screen::Standard60534_4}};

// The words a count keeps and the "Measured In" entries that show them.
struct CountWord
{
    CountedThing thing;
    std::string_view word;
    int entry;
};
// entry is the index of the CBMeasuredIn catalogue entry that measurementText shows for the word.
constexpr CountWord kCountWords[] = {{CountedThing::Bubbles, "bubbles", 11},
                                     {CountedThing::Drops, "drops", 12},
                                     {CountedThing::Millilitres, "ml", 13}};

// The words among a formula's symbols, with where their German stands: an input's or a
// setting's row, or a term of their own (whose English is the word).
struct FormulaWord
{
    std::string_view english; // when there is a row
    Screen screen;
    std::string_view row;
    std::string_view term; // when there is no row
};
// Row entries take their English from here and their German from the catalogue row; term entries
// take both from findStepTerm.
constexpr FormulaWord kFormulaWords[] = {
    {"P in", Screen::Standard60534_4, "ListClass1PIN", {}},
    {"P out", Screen::Standard60534_4, "ListClass1POUT", {}},
    {"Pamb", Screen::Settings, "ListPamb", {}},
    {"Seat", Screen::Standard60534_4, "ListClass1Seat", {}},
    {{}, Screen::Main, {}, "word.XUsed"},
    {{}, Screen::Main, {}, "word.DeltaPChoked"},
    {{}, Screen::Main, {}, "word.DeltaPUsed"},
};

// The inputs of the calculator of the standards held as data, after "in.sized.".
struct SizedInput
{
    std::string_view row;
    TextId text;
};
constexpr SizedInput kSizedInputs[] = {{"Standard", TextId::OtherStandard},
                                       {"rate", TextId::OtherRate},
                                       {"seat_type", TextId::OtherSeatType},
                                       {"Valves", TextId::OtherValves}};
constexpr std::string_view kSizedInputPrefix = "in.sized.";

std::string catalogueText(Screen screen, std::string_view target, Language language, int index = -1)
{
    const CatalogueEntry *entry = findCatalogueEntry(screen, target, index);
    return entry ? std::string(entry->text(language)) : std::string();
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

std::string settingName(std::string_view key, Language language)
{
    // The key must be longer than ".saved" itself. When it ends with it, the suffix is stripped
    // before the lookup, and the saved-value text is appended in parentheses after the name.
    const bool saved = key.size() > kSavedSuffix.size() &&
                       key.substr(key.size() - kSavedSuffix.size()) == kSavedSuffix;
    if (saved)
        key.remove_suffix(kSavedSuffix.size());
    for (const SettingRows &rows : kSettingRows) {
        if (rows.key != key)
            continue;
        std::string name;
        if (!rows.page.empty())
            name = catalogueText(Screen::Settings, rows.page, language) + ": ";
        name += catalogueText(Screen::Settings, rows.row, language);
        if (saved)
            name += " (" + recordText("Message_SavedValue", language) + ")";
        return name;
    }
    // An unknown key gives an empty name, so that lineName falls through to termText.
    return {};
}

} // namespace

std::string inputKey(Screen screen, std::string_view row)
{
    for (const Calculator &calculator : kCalculators) {
        if (calculator.screen == screen)
            return "in." + std::string(calculator.key) + "." + std::string(row);
    }
    // Screens without a calculator key leave the row as the name.
    return std::string(row);
}

std::string settingKey(SettingsColumn column)
{
    return "set." + std::string(columnInfo(column).name);
}

std::string savedSettingKey(SettingsColumn column)
{
    return settingKey(column) + std::string(kSavedSuffix);
}

std::string countVolumeKey(CountedThing thing)
{
    // Drops use the drop volume; bubbles and millilitres both use the bubble setting.
    return thing == CountedThing::Drops ? "set.DropMl" : "set.BubbleMl";
}

std::string sizedInputKey(std::string_view row)
{
    return std::string(kSizedInputPrefix) + std::string(row);
}

// Written as "iec60534:<index>", which choiceText reads back only when the index has one or two
// digits.
std::string leakCaseChoice(int index)
{
    return "iec60534:" + std::to_string(index);
}

std::string countedMeasurement(std::string_view count, CountedThing thing, std::string_view seconds)
{
    std::string_view word;
    for (const CountWord &candidate : kCountWords) {
        if (candidate.thing == thing)
            word = candidate.word;
    }
    // Written as "<count> <word> / <seconds> s", the layout measurementText parses back.
    return std::string(count) + " " + std::string(word) + " / " + std::string(seconds) + " s";
}

std::string settingUnit(SettingsColumn column, bool usePsi)
{
    switch (column) {
    case SettingsColumn::OtherPamb:
        // Added to the typed pressures before they are turned into bar.
        return usePsi ? "PSI" : "bar";
    case SettingsColumn::LiquidPc:
    case SettingsColumn::LiquidPv:
        return "bar";
    case SettingsColumn::GasT1:
        return "°K";
    case SettingsColumn::GasM:
        return "kg/kmol";
    // Other settings have no unit here.
    default:
        return {};
    }
}

std::string lineName(std::string_view name, Language language)
{
    // The "in.sized." test comes before the "in." one, which would also match it. An unknown
    // setting, an unknown sized input or an unknown calculator key falls through to termText.
    if (startsWith(name, "set.")) {
        if (std::string text = settingName(name.substr(4), language); !text.empty())
            return text;
    } else if (startsWith(name, kSizedInputPrefix)) {
        for (const SizedInput &input : kSizedInputs) {
            if (name.substr(kSizedInputPrefix.size()) == input.row)
                return std::string(textOf(input.text, language));
        }
    } else if (startsWith(name, "in.")) {
        for (const Calculator &calculator : kCalculators) {
            const std::string prefix = "in." + std::string(calculator.key) + ".";
            if (!startsWith(name, prefix))
                continue;
            const std::string_view row = name.substr(prefix.size());
            // A known calculator's row without catalogue text is shown as the row itself, not
            // passed to termText.
            if (std::string text = catalogueText(calculator.screen, row, language); !text.empty())
                return text;
            return std::string(row);
        }
    } else if (name == "program.version") {
        return recordText("Message_Version", language);
    }
    // A working step's or another term's key; an older record's text as it is.
    return termText(name, language);
}

std::string mediumName(std::string_view name, Language language)
{
    // Only a name equal to the default liquid or gas name is translated; any other medium name
    // stays as it is.
    if (name == columnInfo(SettingsColumn::LiquidName).defaults)
        return recordText("Message_Water", language);
    if (name == columnInfo(SettingsColumn::GasName).defaults)
        return recordText("Message_Air", language);
    return std::string(name);
}

std::string lineValue(std::string_view value, Language language, std::string_view separator)
{
    // Checked in this order: yes and no, the default media, term keys (whose texts may hold
    // numbers), and last a plain number. localNumber changes the value only when the whole of it
    // is one number.
    if (value == "yes")
        return recordText("Message_Yes", language);
    if (value == "no")
        return recordText("Message_No", language);
    if (std::string medium = mediumName(value, language); medium != value)
        return medium;
    if (isTermKey(value))
        return localNumbersIn(termText(value, language), separator);
    return localNumber(value, separator);
}

std::string lineUnit(std::string_view unit, Language language)
{
    return termText(unit, language);
}

std::string standardText(std::string_view standard, Language language)
{
    return termText(standard, language);
}

std::string formulaText(std::string_view formula, Language language, std::string_view separator)
{
    // Numbers are localized first, so the English words are searched in a text whose points
    // between digits are already separators.
    std::string text = localNumbersIn(formula, separator);
    if (language != Language::German)
        return text;
    // Looked up once: an export of many records reads every formula.
    static const std::vector<std::pair<std::string_view, std::string>> germanWords = [] {
        std::vector<std::pair<std::string_view, std::string>> words;
        for (const FormulaWord &word : kFormulaWords) {
            const StepTerm *term = word.row.empty() ? findStepTerm(word.term) : nullptr;
            words.emplace_back(term ? term->english : word.english,
                               term ? std::string(term->german)
                                    : catalogueText(word.screen, word.row, Language::German));
        }
        return words;
    }();
    for (const auto &[english, german] : germanWords) {
        // The search resumes after the inserted German word, so a German text that contains the
        // English word is not replaced again.
        for (size_t at = text.find(english); at != std::string::npos;
             at = text.find(english, at + german.size()))
            text.replace(at, english.size(), german);
    }
    return text;
}

std::string choiceText(std::string_view choice, Language language)
{
    if (startsWith(choice, "iec60534:")) {
        const std::string_view digits = choice.substr(9);
        int index = 0;
        // Only an index of one or two digits is looked up. A longer or non-digit index, or one
        // without catalogue text, keeps the choice as stored.
        bool number = !digits.empty() && digits.size() < 3;
        for (const char c : digits) {
            number = number && isDigit(c);
            index = index * 10 + (c - '0');
        }
        if (number) {
            if (std::string text =
                    catalogueText(Screen::Standard60534_4, "CBLeakClass", language, index);
                !text.empty())
                return text;
        }
        return std::string(choice);
    }
    // "D, Water": the rate and the medium; the rate may be a term's key ("sized.Rate|CC").
    if (const size_t comma = choice.find(", "); comma != std::string_view::npos)
        return termText(choice.substr(0, comma), language) + ", " +
               mediumName(choice.substr(comma + 2), language);
    return std::string(choice);
}

std::string measurementText(std::string_view measurement, Language language,
                            std::string_view separator)
{
    // "<count> <word> / <seconds> s"
    const size_t firstSpace = measurement.find(' ');
    const size_t slash = measurement.find(" / ");
    // Requires a space before " / ", a text ending in " s", and at least one character of seconds
    // between them, which size > slash+5 ensures. Example: "12 drops / 60.5 s" with "," gives
    // "12", CBMeasuredIn entry 12, " / 60,5 s".
    if (firstSpace != std::string_view::npos && slash != std::string_view::npos &&
        slash > firstSpace && measurement.size() > slash + 5 &&
        measurement.substr(measurement.size() - 2) == " s") {
        const std::string_view word = measurement.substr(firstSpace + 1, slash - firstSpace - 1);
        for (const CountWord &count : kCountWords) {
            if (count.word != word)
                continue;
            const std::string_view seconds =
                measurement.substr(slash + 3, measurement.size() - 2 - slash - 3);
            return localNumber(measurement.substr(0, firstSpace), separator) + " " +
                   catalogueText(Screen::Standard12266, "CBMeasuredIn", language, count.entry) +
                   " / " + localNumber(seconds, separator) + " s";
        }
    }
    // A word not in kCountWords, or any other layout, only has its numbers localized.
    return localNumbersIn(measurement, separator);
}

std::string localNumber(std::string_view text, std::string_view separator)
{
    // Only a text that is one machine number as a whole has its point swapped; "2.5 bar" is
    // returned unchanged.
    if (!isMachineNumber(text))
        return std::string(text);
    return swapDecimalMark(std::string(text), ".", separator);
}

std::string localNumbersIn(std::string_view text, std::string_view separator)
{
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        // A point counts as a decimal mark only between two digits, so a sentence's final "."
        // stays: "2.5 bar." becomes "2,5 bar." with ",".
        if (text[i] == '.' && i > 0 && i + 1 < text.size() && isDigit(text[i - 1]) &&
            isDigit(text[i + 1]))
            shown += separator;
        else
            shown += text[i];
    }
    return shown;
}

std::string verdictText(Judgement verdict, std::string_view olderWord, Language language)
{
    // A word kept from an older record takes precedence over the judgement.
    if (!olderWord.empty())
        return std::string(olderWord);
    switch (verdict) {
    case Judgement::Pass:
        return recordText("Message_VerdictPass", language);
    case Judgement::Fail:
        return recordText("Message_VerdictFail", language);
    case Judgement::NotJudged:
        break;
    }
    return recordText("Message_VerdictNone", language);
}

std::string localDate(std::string_view createdAt, Language language)
{
    // "YYYY-MM-DD" and whatever follows it.
    const bool isoDate = createdAt.size() >= 10 && createdAt[4] == '-' && createdAt[7] == '-' &&
                         isDigit(createdAt[0]) && isDigit(createdAt[3]) && isDigit(createdAt[5]) &&
                         isDigit(createdAt[6]) && isDigit(createdAt[8]) && isDigit(createdAt[9]);
    // Only German reorders, into "DD.MM.YYYY" followed by whatever came after the date. Other
    // languages, and texts that do not start with the ISO date layout, come back unchanged.
    if (language != Language::German || !isoDate)
        return std::string(createdAt);
    std::string shown;
    shown.append(createdAt.substr(8, 2)).append(".");
    shown.append(createdAt.substr(5, 2)).append(".");
    shown.append(createdAt.substr(0, 4));
    shown.append(createdAt.substr(10));
    return shown;
}

std::string_view programVersion()
{
    return KALVOR_VERSION;
}

std::string recordText(std::string_view target, Language language)
{
    // Looks in the records window's catalogue; a missing entry gives an empty text.
    const CatalogueEntry *entry = findCatalogueEntry(Screen::Records, target);
    return entry ? std::string(entry->text(language)) : std::string();
}

} // namespace kalvor
