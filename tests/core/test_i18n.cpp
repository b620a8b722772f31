// The text catalogue, the language codes and the calculation messages.
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "core/text/catalogue.h"
#include "core/text/messages.h"

using namespace kalvor;

TEST(Catalogue, HoldsEveryTargetOnceWithBothTexts)
{
    // emplace returns false in .second when the (screen, target, index) key is already present,
    // which is how a duplicate target is caught.
    std::set<std::tuple<Screen, std::string_view, int>> targets;
    for (const CatalogueEntry &entry : kCatalogue) {
        EXPECT_TRUE(targets.emplace(entry.screen, entry.target, entry.index).second)
            << entry.target << ' ' << entry.index;
        EXPECT_FALSE(entry.english.empty()) << entry.target;
        EXPECT_FALSE(entry.german.empty()) << entry.target;
    }
    struct Spot
    {
        Screen screen;
        const char *target;
        int index;
        const char *english;
        const char *german;
    };
    // Index -1 marks a target used without an item index; CBLeakClass and SeatGrid name a row of
    // their list or grid. The doubled backslash is one backslash in the text.
    const Spot spots[] = {
        {Screen::Main, "LSelectStandard", -1, "Select standard", "Norm wählen"},
        {Screen::Settings, "SeatGrid", 2, "Factorz", "Faktor"},
        {Screen::Settings, "ListPamb", -1, "Pamb.", "P umg."},
        {Screen::Standard12266, "ListConvertTo", -1, "Convert to", "Umrechnen in"},
        {Screen::Standard60534_4, "ListClass1ConvertTo", -1, "Convert To", "Umrechnen in"},
        {Screen::Standard60534_4, "Message_CommonAll4", -1, "Pamb in Other Settings is empty",
         "P umg in Einstellung\\Andere ist leer"},
        {Screen::Standard60534_4, "Message_Liquid2", -1, "N1 is Other Settings is empty",
         "N1 is Einstellung\\Andere ist leer"},
        {Screen::Standard60534_4, "MessageTitle0", -1, "Gas - Flow Q - Gas",
         "Gas - N.-Durchfluss Q"},
        {Screen::Standard60534_4, "CBLeakClass", 4, "Gas - Leak Class IV-S1",
         "Gas - Leckage Klasse IV-S1"},
        {Screen::Standard60534_4, "CBLeakClass", 12, "Liquid - Leak Class V",
         "Flüssigkeit - Leck.Kl. V"},
    };
    for (const Spot &spot : spots) {
        // findCatalogueEntry gives nullptr when nothing matches; the ASSERT stops the test before
        // the dereference below.
        const CatalogueEntry *entry = findCatalogueEntry(spot.screen, spot.target, spot.index);
        ASSERT_NE(entry, nullptr) << spot.target;
        EXPECT_EQ(entry->text(Language::English), spot.english);
        EXPECT_EQ(entry->text(Language::German), spot.german);
    }
    // These two lines fix the table's first and last targets, so an entry added outside that
    // range, or a reordering, is noticed.
    EXPECT_EQ(kCatalogue.front().target, "LName");
    EXPECT_EQ(kCatalogue.back().target, "ListClass1ConvertedResult");
}

// Every list of the catalogue: each entry in both languages, and no id twice, so that a lookup
// cannot find an entry other than the one a translator changed.
TEST(Catalogue, EveryEntryHasBothLanguagesAndAnIdOfItsOwn)
{
    // A shared check for every kind of text: it only tests that each placeholder is present in
    // both languages or absent from both, not how many times it occurs.
    const auto bothLanguages = [](std::string_view id, std::string_view english,
                                  std::string_view german) {
        EXPECT_FALSE(english.empty()) << id;
        EXPECT_FALSE(german.empty()) << id;
        // A placeholder the English fills in is filled in the German too.
        for (const std::string_view placeholder : {"%1", "%2", "%s", "%r"})
            EXPECT_EQ(english.find(placeholder) == std::string_view::npos,
                      german.find(placeholder) == std::string_view::npos)
                << id << ' ' << placeholder;
    };

    std::set<std::tuple<Screen, std::string_view, int>> targets;
    // Both lists feed one set, so a target that appears once in each list is also reported as a
    // duplicate.
    for (const std::span<const CatalogueEntry> list :
         {std::span<const CatalogueEntry>(kCatalogue), kAddedTexts}) {
        for (const CatalogueEntry &entry : list) {
            EXPECT_TRUE(targets.emplace(entry.screen, entry.target, entry.index).second)
                << entry.target << ' ' << entry.index;
            bothLanguages(entry.target, entry.english, entry.german);
        }
    }

    // operator[] starts a missing id at 0, so the loop below sees a count for every id. Afterwards
    // the map holds exactly Count keys unless some entry has an id outside 0..Count-1, which the
    // size check catches.
    std::map<TextId, int> ownTexts;
    for (const OwnText &entry : kOwnTexts) {
        ++ownTexts[entry.id];
        // Own texts have no key of their own, so the English text labels any failure.
        bothLanguages(entry.english, entry.english, entry.german);
    }
    for (int id = 0; id < static_cast<int>(TextId::Count); ++id) {
        EXPECT_EQ(ownTexts[static_cast<TextId>(id)], 1) << "text id " << id;
        EXPECT_FALSE(textOf(static_cast<TextId>(id), Language::German).empty()) << id;
    }
    EXPECT_EQ(ownTexts.size(), static_cast<size_t>(TextId::Count));

    std::set<MessageId> messages;
    for (const MessageText &entry : kMessageTexts) {
        // A message with a text of its own must not also name a catalogue field, or it would have
        // two sources for its words.
        EXPECT_TRUE(messages.insert(entry.id).second) << entry.english;
        EXPECT_TRUE(messageField(entry.id).empty()) << entry.english << " has a field as well";
        bothLanguages(entry.english, entry.english, entry.german);
    }
    // Every message has a text: its field's or its own.
    for (int id = static_cast<int>(MessageId::CalculateResults);
         id <= static_cast<int>(MessageId::ButtonOk); ++id) {
        const auto message = static_cast<MessageId>(id);
        // EXPECT_NE on two bools is an exclusive or: each message gets its text either from its
        // own entry or from its field, never from both and never from neither.
        EXPECT_NE(messages.count(message) == 1, !messageField(message).empty()) << id;
        EXPECT_FALSE(messageText(message, Language::English).empty()) << id;
        EXPECT_FALSE(messageText(message, Language::German).empty()) << id;
    }

    std::set<std::string_view> stepKeys;
    for (const StepTerm &term : kStepTerms) {
        // Step keys must be unique, and each one must pass isTermKey so that a stored record can
        // be read back through it.
        EXPECT_TRUE(stepKeys.insert(term.key).second) << term.key;
        EXPECT_TRUE(isTermKey(term.key)) << term.key; // of the form a record's reader knows
        bothLanguages(term.key, term.english, term.german);
    }
    ASSERT_NE(findStepTerm("iec.DeltaPChocked"), nullptr);
    EXPECT_EQ(findStepTerm("iec.DeltaPChocked")->text(Language::German), "Δp bei Verblockung");
    // An unknown key gives nullptr rather than a fallback term.
    EXPECT_EQ(findStepTerm("iec.Unknown"), nullptr);
    // The heading contains a line break, so it is shown on two lines.
    EXPECT_EQ(textOf(TextId::LimitsBubblesHeading, Language::German), "Blasen\npro min");
}

TEST(Catalogue, LanguageCodesAreExact)
{
    EXPECT_EQ(languageFromCode("EN"), Language::English);
    EXPECT_EQ(languageFromCode("DE"), Language::German);
    // Codes must match exactly: lower or mixed case, surrounding spaces, empty, other languages
    // and longer forms are all refused.
    for (const char *code : {"en", "De", "EN ", " DE", "", "FR", "ENG"})
        EXPECT_FALSE(languageFromCode(code).has_value()) << '"' << code << '"';
}

TEST(Messages, EveryCodeHasATextInBothLanguages)
{
    // This range stops at ResultTooLarge, so the button texts after it are covered only by the
    // catalogue test above.
    for (int id = static_cast<int>(MessageId::CalculateResults);
         id <= static_cast<int>(MessageId::ResultTooLarge); ++id) {
        const auto message = static_cast<MessageId>(id);
        EXPECT_FALSE(messageText(message, Language::English).empty()) << id;
        EXPECT_FALSE(messageText(message, Language::German).empty()) << id;
    }
    EXPECT_EQ(messageText(MessageId::CommonAll3, Language::English), "P in < P out.");
    EXPECT_EQ(messageText(MessageId::Liquid1, Language::German), "KVS ist leer");
    EXPECT_EQ(messageText(MessageId::CalculateResults, Language::German), "Prüfmedium wählen");
    EXPECT_EQ(messageField(MessageId::Common1_4_6), "Message_Common1_4_6");
    // An empty field means that the message has no catalogue target and takes its text from its
    // own entry.
    EXPECT_EQ(messageField(MessageId::ZeroXT), "");
    // The subject fills the placeholder and is quoted exactly as it was typed, with its comma
    // kept.
    EXPECT_EQ(messageText(MessageId::InvalidNumber, Language::English, "1,2"),
              "'1,2' is not a valid floating point value");
}
