/*
 * Holds the catalogue rows that the fixed-size kCatalogue does not, as one compile-time array
 * published through the kAddedTexts span, so that findCatalogueEntry can search it beside the
 * other list. Each row names a screen, a control's object name or a message field, an index, and
 * the English and German text. The window captions are keyed by their window's object name after a
 * Message_Caption prefix. The result rows shared by both calculator screens are written once in a
 * macro and expanded once per screen. The macro is then undefined, so its name goes no further in
 * this file. Placeholders such as %1 and %2 keep the same roles in both languages, so whoever
 * fills them needs no order per language.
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
        {screen, "ListLimitsTable", -1, "Limits Table", "Grenzwerttabelle"},                       \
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

// A lookup takes a screen, a target and an index, so those three tell the rows apart. RecordsGrid
// appears four times: once for the grid itself at -1, and once for each of its columns 0, 1 and 2.
// CBMeasuredIn appears three times, as entries of one combo box. The macro's last row carries no
// trailing comma, so each expansion here needs the comma that follows it like any other row.
// Expanding it for Standard12266 and Standard60534_4 gives each screen its own copies of the same
// targets, such as BRecordBack.
constexpr CatalogueEntry kEntries[] = {
    KALVOR_RESULT_TEXTS(Screen::Standard12266),
    KALVOR_RESULT_TEXTS(Screen::Standard60534_4),
    // The volumes of a counted bubble and drop, on the settings' "Other" page.
    {Screen::Settings, "ListBubbleMl", -1, "Bubble [ml]", "Blase [ml]"},
    {Screen::Settings, "ListDropMl", -1, "Drop [ml]", "Tropfen [ml]"},
    // Said when another copy of the program changed the file while the window shows its values.
    {Screen::Settings, "LOlderThanFile", -1,
     "Another copy of the program has changed the settings file since these values were read. "
     "Save stores the values shown over its changes; Cancel shows the file's values.",
     "Eine andere Kopie des Programms hat die Einstellungsdatei geändert, seit diese Werte "
     "gelesen wurden. Speichern schreibt die gezeigten Werte über ihre Änderungen; Abbrechen "
     "zeigt die Werte der Datei."},
    // The windows' captions, by each window's object name; PhoneForm sets them. The English ones
    // are as they always were.
    {Screen::Main, "Message_CaptionFormMain", -1, "Kalvor GmbH Leak Calulator",
     "Kalvor GmbH Leckage Rechner"},
    {Screen::Main, "Message_CaptionFormSelectLanguage", -1, "Kalvor GmbH Leak Calulator - Language",
     "Kalvor GmbH Leckage Rechner - Sprache"},
    {Screen::Main, "Message_CaptionFormSettings", -1, "Kalvor GmbH Leak Calculator - Settings",
     "Kalvor GmbH Leckage Rechner - Einstellungen"},
    {Screen::Main, "Message_CaptionFormStandard12266", -1,
     "Kalvor GmbH Leak Calulator - Standard 12266", "Kalvor GmbH Leckage Rechner - Norm 12266"},
    {Screen::Main, "Message_CaptionFormStandard60534_4", -1,
     "Kalvor GmbH Leak Calulator - Standard 60534-4", "Kalvor GmbH Leckage Rechner - Norm 60534-4"},
    {Screen::Main, "Message_CaptionRecords", -1, "Kalvor GmbH Leak Calculator - Records",
     "Kalvor GmbH Leckage Rechner - Prüfprotokolle"},
    {Screen::Main, "Message_CaptionFormLimitsTable", -1,
     "Kalvor GmbH Leak Calculator - Limits Table",
     "Kalvor GmbH Leckage Rechner - Grenzwerttabelle"},
    {Screen::Main, "Message_CaptionFormOtherStandards", -1,
     "Kalvor GmbH Leak Calculator - Other Standards",
     "Kalvor GmbH Leckage Rechner - Weitere Normen"},
    // The main menu's way to the records, and to the standards beside the two.
    {Screen::Main, "BRecords", -1, "Test Records", "Prüfprotokolle"},
    {Screen::Main, "BOtherStandards", -1, "Other Standards", "Weitere Normen"},
    // The records window: the list, its actions, and one record.
    {Screen::Records, "LRecordsTitle", -1, "Records", "Protokolle"},
    {Screen::Records, "BBack", -1, "Back", "Zurück"},
    {Screen::Records, "RecordsGrid", -1, "Records", "Protokolle"},
    {Screen::Records, "RecordsGrid", 0, "Date", "Datum"},
    {Screen::Records, "RecordsGrid", 1, "Valve", "Armatur"},
    {Screen::Records, "RecordsGrid", 2, "Verdict", "Ergebnis"},
    {Screen::Records, "LNoRecords", -1, "No records saved yet",
     "Noch keine Protokolle gespeichert"},
    {Screen::Records, "ListShowRecord", -1, "Show Record", "Protokoll anzeigen"},
    {Screen::Records, "ListExportCsv", -1, "Export as CSV", "Als CSV exportieren"},
    {Screen::Records, "ListExportPdf", -1, "Export as PDF", "Als PDF exportieren"},
    {Screen::Records, "ListExportXlsx", -1, "Export as Excel Workbook",
     "Als Excel-Arbeitsmappe exportieren"},
    {Screen::Records, "BBack2", -1, "Back", "Zurück"},
    {Screen::Records, "LRecordTitle", -1, "Record", "Protokoll"},
    {Screen::Records, "BDelete", -1, "Delete", "Löschen"},
    {Screen::Records, "RecordText", -1, "Record", "Protokoll"},
    // The test sheet, shown in the window and written as PDF; and the export's file types.
    {Screen::Records, "Message_SheetTitle", -1, "Leak Test Record", "Dichtheitsprüfprotokoll"},
    {Screen::Records, "Message_RecordNumber", -1, "Record no.", "Protokoll-Nr."},
    {Screen::Records, "Message_Date", -1, "Date", "Datum"},
    {Screen::Records, "Message_Standard", -1, "Standard", "Norm"},
    {Screen::Records, "Message_Choice", -1, "Leak class", "Leckageklasse"},
    {Screen::Records, "Message_ValveTag", -1, "Valve tag", "Armaturen-Nr."},
    {Screen::Records, "Message_SerialNumber", -1, "Serial no.", "Serien-Nr."},
    {Screen::Records, "Message_Operator", -1, "Operator", "Prüfer"},
    {Screen::Records, "Message_Inputs", -1, "Inputs", "Eingaben"},
    {Screen::Records, "Message_Settings", -1, "Settings used", "Verwendete Einstellungen"},
    {Screen::Records, "Message_Steps", -1, "Working", "Rechenweg"},
    {Screen::Records, "Message_Name", -1, "Name", "Bezeichnung"},
    {Screen::Records, "Message_Value", -1, "Value", "Wert"},
    {Screen::Records, "Message_Unit", -1, "Unit", "Einheit"},
    {Screen::Records, "Message_LimitInUnit", -1, "Leak limit in the unit",
     "Max. Leckage in der Einheit"},
    {Screen::Records, "Message_NoLines", -1, "none", "keine"},
    {Screen::Records, "Message_Result", -1, "Result", "Ergebnis"},
    {Screen::Records, "Message_Limit", -1, "Leak limit", "Max. Leckage"},
    {Screen::Records, "Message_Measurement", -1, "Measured leak", "Gemessene Leckage"},
    {Screen::Records, "Message_Verdict", -1, "Verdict", "Ergebnis"},
    {Screen::Records, "Message_Percent", -1, "Share of the limit", "Anteil am Grenzwert"},
    {Screen::Records, "Message_VerdictPass", -1, "Pass", "Bestanden"},
    {Screen::Records, "Message_VerdictFail", -1, "Fail", "Nicht bestanden"},
    {Screen::Records, "Message_VerdictNone", -1, "Not judged", "Nicht beurteilt"},
    {Screen::Records, "Message_Signature", -1, "Date, signature of the operator",
     "Datum, Unterschrift des Prüfers"},
    {Screen::Records, "Message_CsvFiles", -1, "CSV files (*.csv)", "CSV-Dateien (*.csv)"},
    {Screen::Records, "Message_PdfFiles", -1, "PDF files (*.pdf)", "PDF-Dateien (*.pdf)"},
    {Screen::Records, "Message_XlsxFiles", -1, "Excel workbooks (*.xlsx)",
     "Excel-Arbeitsmappen (*.xlsx)"},
    {Screen::Records, "Message_SheetName", -1, "Records", "Protokolle"},
    // A record the store cannot read: in the list, and as its sheet.
    {Screen::Records, "Message_UnreadableRow", -1, "No. %1: unreadable", "Nr. %1: nicht lesbar"},
    {Screen::Records, "Message_UnreadableSheet", -1,
     "Test record no. %1 cannot be read (%2). It can only be deleted.",
     "Das Prüfprotokoll Nr. %1 kann nicht gelesen werden (%2). Es kann nur gelöscht werden."},
    // How a record's keys and words read.
    {Screen::Records, "Message_Yes", -1, "yes", "ja"},
    {Screen::Records, "Message_No", -1, "no", "nein"},
    {Screen::Records, "Message_Water", -1, "Water", "Wasser"},
    {Screen::Records, "Message_Air", -1, "Air", "Luft"},
    {Screen::Records, "Message_SavedValue", -1, "saved", "gespeichert"},
    {Screen::Records, "Message_Formula", -1, "Formula", "Formel"},
    {Screen::Records, "Message_Version", -1, "Program version", "Programmversion"},
};

#undef KALVOR_RESULT_TEXTS

} // namespace

// The span is sized from kEntries itself, so adding a row needs no change to a count, unlike
// kCatalogue, whose length is fixed by kCatalogueSize. It stands outside the unnamed namespace so
// that the header's extern declaration has a definition with external linkage, while kEntries
// stays private to this file. Its initializer is a constant expression, so the span is set at
// constant initialization and other files may read it during their own static initialization.
// Every row's strings view literals in static storage, so the views that text() returns stay valid
// for the whole run.
const std::span<const CatalogueEntry> kAddedTexts{kEntries};

} // namespace kalvor
