// The text catalogue, the language codes and the calculation messages.
#include <set>

#include <gtest/gtest.h>

#include "core/text/catalogue.h"
#include "core/text/messages.h"

using namespace kalvor;

TEST(Catalogue, HoldsEveryTargetOnceWithBothTexts)
{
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
        const CatalogueEntry *entry = findCatalogueEntry(spot.screen, spot.target, spot.index);
        ASSERT_NE(entry, nullptr) << spot.target;
        EXPECT_EQ(entry->text(Language::English), spot.english);
        EXPECT_EQ(entry->text(Language::German), spot.german);
    }
    EXPECT_EQ(kCatalogue.front().target, "LName");
    EXPECT_EQ(kCatalogue.back().target, "ListClass1ConvertedResult");
}

TEST(Catalogue, LanguageCodesAreExact)
{
    EXPECT_EQ(languageFromCode("EN"), Language::English);
    EXPECT_EQ(languageFromCode("DE"), Language::German);
    for (const char *code : {"en", "De", "EN ", " DE", "", "FR", "ENG"})
        EXPECT_FALSE(languageFromCode(code).has_value()) << '"' << code << '"';
}

TEST(Messages, EveryCodeHasATextInBothLanguages)
{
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
    EXPECT_EQ(messageField(MessageId::ZeroXT), "");
    EXPECT_EQ(messageText(MessageId::InvalidNumber, Language::English, "1,2"),
              "'1,2' is not a valid floating point value");
}
