/*
 * Supplies extra catalogue texts through kAddedTexts. These are the result, working and record
 * rows for both calculator screens, plus two rows for the settings screen. One macro stamps out
 * the calculator rows, so both screens get the same targets and the same texts.
 */
#include "catalogue.h"

namespace kalvor {

namespace {

// The rows below each calculator's result: the measured leak, the verdict, the working and the
// test record. Both calculators name them alike.
#define KALVOR_RESULT_TEXTS(screen)                                                                \
    {screen, "LNoVisibleLeakage", -1, "No visible leakage for the duration of the test",           \
     "Keine sichtbare Leckage während der Prüfdauer"},                                             \
        {screen, "ListMeasuredIn", -1, "Measured In", "Gemessen in"},                              \
        {screen, "CBMeasuredIn", 11, "Bubbles counted", "Blasen gezählt"},                         \
        {screen, "CBMeasuredIn", 12, "Drops counted", "Tropfen gezählt"},                          \
        {screen, "CBMeasuredIn", 13, "ml collected", "ml aufgefangen"},                            \
        {screen, "ListMeasured", -1, "Measured Leak", "Messwert"},                                 \
        {screen, "ListSeconds", -1, "Time [s]", "Zeit [s]"},                                       \
        {screen, "ListVerdict", -1, "Verdict", "Ergebnis"},                                        \
        {screen, "ListWorking", -1, "Working", "Rechenweg"},                                       \
        {screen, "ListSaveRecord", -1, "Save Record", "Protokoll speichern"},                      \
        {screen, "BWorkingBack", -1, "Back", "Zurück"},                                            \
        {screen, "LWorkingTitle", -1, "Working", "Rechenweg"},                                     \
        {screen, "BRecordBack", -1, "Back", "Zurück"},                                             \
        {screen, "BSaveRecord", -1, "Save", "Speichern"},                                          \
        {screen, "ListValveTag", -1, "Valve Tag", "Armaturen-Nr."},                                \
        {screen, "ListSerialNumber", -1, "Serial No.", "Serien-Nr."},                              \
    {                                                                                              \
        screen, "ListOperator", -1, "Operator", "Prüfer"                                          \
    }

// The macro is expanded once per calculator screen, so each of its 17 rows appears twice, giving
// 34 rows. With the two settings rows that makes 36 entries. An index of -1 marks a target with
// one text. Other numbers tell apart the entries of one target, here the three CBMeasuredIn texts
// 11 to 13.
constexpr CatalogueEntry kEntries[] = {
    KALVOR_RESULT_TEXTS(Screen::Standard12266),
    KALVOR_RESULT_TEXTS(Screen::Standard60534_4),
    // The volumes of a counted bubble and drop, on the settings' "Other" page.
    {Screen::Settings, "ListBubbleMl", -1, "Bubble [ml]", "Blase [ml]"},
    {Screen::Settings, "ListDropMl", -1, "Drop [ml]", "Tropfen [ml]"},
};

#undef KALVOR_RESULT_TEXTS

} // namespace

// The span views the array in place, and the array has static storage, so the view stays valid for
// the whole run. findCatalogueEntry walks kCatalogue alone, so these entries are read through this
// span.
const std::span<const CatalogueEntry> kAddedTexts{kEntries};

} // namespace kalvor
