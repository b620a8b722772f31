/*
 * Holds the program's fixed two-language text table and the two lookups on it. Each entry ties a
 * screen, a target name and an index to an English text and a German text. languageFromCode turns
 * a stored language code into a Language. findCatalogueEntry returns the entry for a screen,
 * target and index. The table is a constant array, so a pointer taken from it stays valid for the
 * whole run.
 */
#include "catalogue.h"

namespace kalvor {

// Only the exact upper-case codes match: "EN" gives English and "DE" gives German. Lower case such
// as "en", mixed case such as "De", an empty string or any other code gives nullopt, so the caller
// chooses the fallback. These are the same codes that the language chooser emits.
std::optional<Language> languageFromCode(std::string_view code)
{
    if (code == "EN")
        return Language::English;
    if (code == "DE")
        return Language::German;
    return std::nullopt;
}

// Entries are grouped by screen, and the screen is part of the key. The same target can carry
// different text on different screens: LStandardTitle reads "Standard 12266" on one screen and
// "Standard 60534-4" on another, and BBack appears on both Settings and Standard12266. Index -1
// marks a target with one text, while SeatGrid 0 to 2 and CBLeakClass 0 to 12 give one entry per
// index, gas cases before liquid ones.
const std::array<CatalogueEntry, kCatalogueSize> kCatalogue = {{
    {Screen::Main, "LName", -1, "LEAK Calculator", "Leckage Rechner"},
    {Screen::Main, "LSelectStandard", -1, "Select standard", "Norm wählen"},
    {Screen::Settings, "Message_ListSeatClick", -1, "This is an expert setting, do you wish to continue?", "Experteneinstellung, möchten Sie fortfahren?"},
    {Screen::Settings, "Message_ListSetDefaultValues", -1, "Are you sure you want to load default settings values?", "Möchten Sie die Standard Werte laden?"},
    {Screen::Settings, "BCancel", -1, "Cancel", "Abbrechen"},
    {Screen::Settings, "BSave", -1, "Save", "Speichern"},
    {Screen::Settings, "ListUsePSI", -1, "Use PSI", "PSI verwenden"},
    {Screen::Settings, "ListUseINCH", -1, "Use INCH", "INCH verwenden"},
    {Screen::Settings, "ListUseCV", -1, "Use Cv", "Cv verwenden"},
    {Screen::Settings, "ListLiquid", -1, "Liquid", "Flüssigkeit"},
    {Screen::Settings, "ListGas", -1, "Gas", "Gas"},
    {Screen::Settings, "ListOther", -1, "Other", "Andere"},
    {Screen::Settings, "ListLanguage", -1, "Language", "Sprache"},
    {Screen::Settings, "ListDefaultValues", -1, "Load Default Values", "Standardwerte laden"},
    {Screen::Settings, "ListSeat", -1, "Seat Table (expert only)", "Sitztabelle (nur Experten)"},
    {Screen::Settings, "BBack", -1, "Back", "Zurück"},
    {Screen::Settings, "ListLiquidName", -1, "Liquid Name", "Name Flüssigkeit"},
    {Screen::Settings, "ListPC", -1, "Pc [bar]", "Pc [bar]"},
    {Screen::Settings, "ListPV", -1, "Pv [bar]", "Pv [bar]"},
    {Screen::Settings, "ListP0", -1, "p0", "p0"},
    {Screen::Settings, "ListP1", -1, "p1", "p1"},
    {Screen::Settings, "BBack2", -1, "Back", "Zurück"},
    {Screen::Settings, "ListGasName", -1, "Gas Name", "Name Gas"},
    {Screen::Settings, "ListT1", -1, "T1 [°K]", "T1 [°K]"},
    {Screen::Settings, "ListM", -1, "M [kg/kmol]", "M [kg/kmol]"},
    {Screen::Settings, "ListZ1", -1, "Z1", "Z1"},
    {Screen::Settings, "BBack3", -1, "Back", "Zurück"},
    {Screen::Settings, "ListPamb", -1, "Pamb.", "P umg."},
    {Screen::Settings, "ListN1", -1, "N1", "N1"},
    {Screen::Settings, "ListN9", -1, "N9", "N9"},
    {Screen::Settings, "ListFP", -1, "FP", "FP"},
    {Screen::Settings, "BBack4", -1, "Back", "Zurück"},
    {Screen::Settings, "ListSeatDia", -1, "Seat Dia", "Sitz Durchm."},
    {Screen::Settings, "ListFactor", -1, "Factor", "Faktor"},
    {Screen::Settings, "SeatGrid", 0, "ID", "ID"},
    {Screen::Settings, "SeatGrid", 1, "Seat Dia", "Sitz Durchm."},
    {Screen::Settings, "SeatGrid", 2, "Factorz", "Faktor"},
    {Screen::Standard12266, "Message_CalculateResults", -1, "Please select Test Medium", "Prüfmedium wählen"},
    {Screen::Standard12266, "BBack", -1, "Back", "Zurück"},
    {Screen::Standard12266, "LStandardTitle", -1, "Standard 12266", "Norm 12266"},
    {Screen::Standard12266, "ListClass", -1, "Leak Class", "Leckage Klasse"},
    {Screen::Standard12266, "ListDN", -1, "DN", "DN"},
    {Screen::Standard12266, "ListMedium", -1, "Test Medium", "Prüfmedium"},
    {Screen::Standard12266, "BCalculate", -1, "Calculate Results", "Berechnung starten"},
    {Screen::Standard12266, "ListLeak", -1, "Leak Limit", "Max. Leckage"},
    {Screen::Standard12266, "ListConvertTo", -1, "Convert to", "Umrechnen in"},
    {Screen::Standard12266, "ListConverted", -1, "Converted Leak", "Umgerechnet"},
    {Screen::Standard60534_4, "Message_CommonAll1", -1, "P in is empty", "P ein ist leer"},
    {Screen::Standard60534_4, "Message_CommonAll2", -1, "P out is empty", "P aus ist leer"},
    {Screen::Standard60534_4, "Message_CommonAll3", -1, "P in < P out.", "P ein < P aus."},
    {Screen::Standard60534_4, "Message_CommonAll4", -1, "Pamb in Other Settings is empty", "P umg in Einstellung\\Andere ist leer"},
    {Screen::Standard60534_4, "Message_Common1_4_1", -1, "N9 in Other Settings is empty", "N9 in Einstellung\\Andere ist leer"},
    {Screen::Standard60534_4, "Message_Common1_4_2", -1, "FP in Other Settings is empty", "FP in Einstellung\\Andere ist leer"},
    {Screen::Standard60534_4, "Message_Common1_4_3", -1, "T1 in Gas Settings is empty", "T1 in Einstellung\\Andere ist leer"},
    {Screen::Standard60534_4, "Message_Common1_4_4", -1, "Z1 in Gas Settings is empty", "Z1 in Einstellung\\Andere ist leer"},
    {Screen::Standard60534_4, "Message_Common1_4_5", -1, "M in Gas Settings is empty", "M in Einstellung\\Andere ist leer"},
    {Screen::Standard60534_4, "Message_Common1_4_6", -1, "KVS is empty", "KVS ist leer"},
    {Screen::Standard60534_4, "Message_Liquid1", -1, "KVS is empty", "KVS ist leer"},
    {Screen::Standard60534_4, "Message_Liquid2", -1, "N1 is Other Settings is empty", "N1 is Einstellung\\Andere ist leer"},
    {Screen::Standard60534_4, "Message_Liquid3", -1, "FP in Other Settings is empty", "FP in Einstellung\\Andere ist leer"},
    {Screen::Standard60534_4, "Message_Liquid4", -1, "Pc in Liquid Settings is empty", "Pc in Einstellung\\Flüssigkeit ist leer"},
    {Screen::Standard60534_4, "Message_Liquid5", -1, "Pv in Liquid Settings is empty", "Pv in Einstellung\\Flüssigkeit ist leer"},
    {Screen::Standard60534_4, "Message_Liquid6", -1, "P0 in Liquid Settings is empty", "P0 in Einstellung\\Flüssigkeit ist leer"},
    {Screen::Standard60534_4, "Message_Liquid7", -1, "P1 in Liquid Settings is empty", "P1 in Einstellung\\Flüssigkeit ist leer"},
    {Screen::Standard60534_4, "Message_Common5", -1, "Seat is empty", "Sitz ist leer"},
    {Screen::Standard60534_4, "MessageTitle0", -1, "Gas - Flow Q - Gas", "Gas - N.-Durchfluss Q"},
    {Screen::Standard60534_4, "MessageTitle1", -1, "Gas - Leak Class II", "Gas - Leckage Klasse II"},
    {Screen::Standard60534_4, "MessageTitle2", -1, "Gas - Leak Class III", "Gas - Leckage Klasse III"},
    {Screen::Standard60534_4, "MessageTitle3", -1, "Gas - Leak Class IV", "Gas - Leckage Klasse IV"},
    {Screen::Standard60534_4, "MessageTitle4", -1, "Gas - Leak Class IV S1", "Gas - Leckage Klasse IV-S1"},
    {Screen::Standard60534_4, "MessageTitle5", -1, "Gas - Leak Class V", "Gas - Leckage Klasse V"},
    {Screen::Standard60534_4, "MessageTitle6", -1, "Gas - Leak Class VI", "Gas - Leckage Klasse VI"},
    {Screen::Standard60534_4, "MessageTitle7", -1, "Liquid - Flow Q", "Flüssigkeit - N.-Durchfluss Q"},
    {Screen::Standard60534_4, "MessageTitle8", -1, "Liquid - Leak Class II", "Flüssigkeit - Leck.Kl. II"},
    {Screen::Standard60534_4, "MessageTitle9", -1, "Liquid - Leak Class III", "Flüssigkeit - Leck.Kl. III"},
    {Screen::Standard60534_4, "MessageTitle10", -1, "Liquid - Leak Class IV", "Flüssigkeit - Leck.Kl. IV"},
    {Screen::Standard60534_4, "MessageTitle11", -1, "Liquid - Leak Class IV-S1", "Flüssigkeit - Leck.Kl. IV-S1"},
    {Screen::Standard60534_4, "MessageTitle12", -1, "Liquid - Leak Class V", "Flüssigkeit - Leck.Kl. V"},
    {Screen::Standard60534_4, "BCancelMain", -1, "Cancel", "Abbrechen"},
    {Screen::Standard60534_4, "ItemLeakClass", -1, "Select Leak Class", "Leckage Klasse"},
    {Screen::Standard60534_4, "LeakClassTitle", -1, "Standard 60534-4", "Norm 60534-4"},
    {Screen::Standard60534_4, "CBLeakClass", 0, "Gas - Flow Q", "Gas - N.-Durchfluss Q"},
    {Screen::Standard60534_4, "CBLeakClass", 1, "Gas - Leak Class II", "Gas - Leckage Klasse II"},
    {Screen::Standard60534_4, "CBLeakClass", 2, "Gas - Leak Class III", "Gas - Leckage Klasse III"},
    {Screen::Standard60534_4, "CBLeakClass", 3, "Gas - Leak Class IV", "Gas - Leckage Klasse IV"},
    {Screen::Standard60534_4, "CBLeakClass", 4, "Gas - Leak Class IV-S1", "Gas - Leckage Klasse IV-S1"},
    {Screen::Standard60534_4, "CBLeakClass", 5, "Gas - Leak Class V", "Gas - Leckage Klasse V"},
    {Screen::Standard60534_4, "CBLeakClass", 6, "Gas - Leak Class VI", "Gas - Leckage Klasse VI"},
    {Screen::Standard60534_4, "CBLeakClass", 7, "Liquid - Flow Q", "Flüssigkeit - N.-Durchfluss Q"},
    {Screen::Standard60534_4, "CBLeakClass", 8, "Liquid - Leak Class II", "Flüssigkeit - Leck.Kl. II"},
    {Screen::Standard60534_4, "CBLeakClass", 9, "Liquid - Leak Class III", "Flüssigkeit - Leck.Kl. III"},
    {Screen::Standard60534_4, "CBLeakClass", 10, "Liquid - Leak Class IV", "Flüssigkeit - Leck.Kl. IV"},
    {Screen::Standard60534_4, "CBLeakClass", 11, "Liquid - Leak Class IV-S1", "Flüssigkeit - Leck.Kl. IV-S1"},
    {Screen::Standard60534_4, "CBLeakClass", 12, "Liquid - Leak Class V", "Flüssigkeit - Leck.Kl. V"},
    {Screen::Standard60534_4, "BBack1", -1, "Back", "Zurück"},
    {Screen::Standard60534_4, "LStandardTitle", -1, "Standard 60534-4", "Norm 60534-4"},
    {Screen::Standard60534_4, "LClass1Title", -1, "Flow Q - Gas", "Durchfluss Q - Gas"},
    {Screen::Standard60534_4, "ListClass1PIN", -1, "P in", "P ein"},
    {Screen::Standard60534_4, "ListClass1POUT", -1, "P out", "P aus"},
    {Screen::Standard60534_4, "ListClass1KVS", -1, "KVS", "KVS"},
    {Screen::Standard60534_4, "ListClass1Seat", -1, "Seat", "Sitz"},
    {Screen::Standard60534_4, "ListClass1TestMediumTitle", -1, "Test Medium", "Prüfmedium"},
    {Screen::Standard60534_4, "ListClass1XT", -1, "XT", "XT"},
    {Screen::Standard60534_4, "ListClass1FL", -1, "FL", "FL"},
    {Screen::Standard60534_4, "BClass1Calculate", -1, "Calculate Results", "Berechnung starten"},
    {Screen::Standard60534_4, "ListClass1Leak", -1, "Leak Limit", "Max. Leckage"},
    {Screen::Standard60534_4, "ListClass1ConvertTo", -1, "Convert To", "Umrechnen in"},
    {Screen::Standard60534_4, "ListClass1ConvertedResult", -1, "Converted Leak", "Umgerechnet"},
}};

// Scans the table from the top and returns the first entry whose screen, target and index all
// match. Because the scan stops at the first match, a later entry with the same key is never
// reached. The index is compared exactly: ("Settings", "SeatGrid", 1) returns the "Seat Dia"
// entry, while ("Settings", "SeatGrid", -1) returns nullptr.
const CatalogueEntry *findCatalogueEntry(Screen screen, std::string_view target, int index)
{
    for (const CatalogueEntry &entry : kCatalogue) {
        // Comparing two string_views compares their characters, so the caller's target does not
        // have to be the same literal as the one in the table.
        if (entry.screen == screen && entry.target == target && entry.index == index)
            return &entry;
    }
    // No match gives nullptr, and every caller has to check for it; messageText, for example, then
    // returns an empty string.
    return nullptr;
}

} // namespace kalvor
