/*
 * Holds the program's own short English and German texts by TextId, and returns one of them in a
 * language through textOf. These include labels, buttons, column heads, verdict words and the
 * reasons a file could not be written. Unlike the message patterns, they use numbered placeholders
 * such as "%1". textOf returns those unfilled, so whoever shows the text puts the values in.
 */
#include "catalogue.h"

namespace kalvor {

namespace {

// Entries keep their exact spacing and line breaks. NoLeak and LeakSeen begin with a space and a
// middle dot, and LimitsColumnAsCalculated begins with a space. The two limits headings hold a
// "\n" that splits them over two lines. A text with a placeholder, such as "Leak limit [%1]" or
// "system error %1", comes back from textOf with "%1" still in it. Some texts, such as "Status"
// and "OK", are the same in both languages, but each language still has its own column.
constexpr OwnText kEntries[] = {
    {TextId::RecordSaved, "Test record saved.", "Prüfprotokoll gespeichert."},
    {TextId::CalculateFirstNoLimit, "Calculate first: the inputs have no limit yet.",
     "Bitte zuerst berechnen: zu diesen Eingaben gibt es noch keinen Grenzwert."},
    {TextId::CountVolumes, "1 bubble = %1 ml, 1 drop = %2 ml",
     "1 Blase = %1 ml, 1 Tropfen = %2 ml"},
    {TextId::ForPreviousInputs, "for the previous inputs", "für die vorigen Eingaben"},
    {TextId::CalculateFirst, "Calculate first", "Erst berechnen"},
    {TextId::VerdictPass, "Pass", "Bestanden"},
    {TextId::VerdictFail, "Fail", "Nicht bestanden"},
    {TextId::NoLeak, " · no leak", " · dicht"},
    {TextId::LeakSeen, " · leak seen", " · undicht"},
    {TextId::Yes, "yes", "ja"},
    {TextId::No, "no", "nein"},
    {TextId::SaveWithoutTagAndMeasurement, "Save without a valve tag and without a measurement?",
     "Ohne Armaturen-Nr. und ohne Messwert speichern?"},
    {TextId::SaveWithoutTag, "Save without a valve tag?", "Ohne Armaturen-Nr. speichern?"},
    {TextId::SaveWithoutMeasurement, "Save without a measurement?", "Ohne Messwert speichern?"},
    {TextId::OtherStandardsTitle, "Other Standards", "Weitere Normen"},
    {TextId::OtherStandard, "Standard", "Norm"},
    {TextId::OtherRate, "Leakage Rate", "Leckrate"},
    {TextId::OtherSeatType, "Seat Type", "Dichtung"},
    {TextId::OtherValves, "Valves", "Armaturen"},
    {TextId::OtherSize, "Nominal Size", "Nennweite"},
    {TextId::OtherVolumeLimit, "Volume Limit", "Max. Volumen"},
    {TextId::OtherCountLimit, "Count Limit", "Max. Anzahl"},
    {TextId::LimitsBubblesHeading, "Bubbles\nper min", "Blasen\npro min"},
    {TextId::LimitsDropsHeading, "Drops\nper min", "Tropfen\npro min"},
    {TextId::LimitsBack, "Back", "Zurück"},
    {TextId::LimitsTitle, "Limits Table", "Grenzwerttabelle"},
    {TextId::LimitsPrint, "Print", "Drucken"},
    {TextId::LimitsExportCsv, "Export CSV", "CSV exportieren"},
    {TextId::LimitsExportWorkbook, "Export Excel workbook", "Excel-Arbeitsmappe exportieren"},
    {TextId::LimitsWorkbookFiles, "Excel workbooks (*.xlsx)", "Excel-Arbeitsmappen (*.xlsx)"},
    {TextId::LimitsSheetName, "Limits", "Grenzwerte"},
    {TextId::LimitsExportPdf, "Export PDF", "PDF exportieren"},
    {TextId::LimitsOnlyClassesVAndVI, "The limits table is made for the classes V and VI.",
     "Die Grenzwerttabelle gibt es für die Klassen V und VI."},
    {TextId::LimitsColumnStandard, "Standard", "Norm"},
    {TextId::LimitsColumnClass, "Leak class", "Leckageklasse"},
    {TextId::LimitsColumnMedium, "Test medium", "Prüfmedium"},
    {TextId::LimitsColumnPressureUnit, "Pressure unit", "Druckeinheit"},
    {TextId::LimitsColumnAsCalculated, " as calculated", " wie berechnet"},
    {TextId::LimitsColumnLimitM3h, "Leak limit [m³/h]", "Max. Leckage [m³/h]"},
    {TextId::LimitsColumnLimit, "Leak limit [%1]", "Max. Leckage [%1]"},
    {TextId::LimitsColumnUnit, "Unit", "Einheit"},
    {TextId::LimitsColumnBubblesPerMin, "Bubbles per min", "Blasen pro min"},
    {TextId::LimitsColumnDropsPerMin, "Drops per min", "Tropfen pro min"},
    {TextId::LimitsColumnStatus, "Status", "Status"},
    {TextId::LimitsColumnMessage, "Message", "Meldung"},
    {TextId::FileDiskFull, "the disk is full", "der Datenträger ist voll"},
    {TextId::FileQuotaUsedUp, "the disk quota is used up",
     "das Speicherkontingent ist aufgebraucht"},
    {TextId::FileTooLarge, "the file is larger than allowed", "die Datei ist größer als erlaubt"},
    {TextId::FileNoPermission, "no permission to write there",
     "keine Berechtigung, dort zu schreiben"},
    {TextId::FileReadOnlyMedium, "the medium is read-only", "der Datenträger ist schreibgeschützt"},
    {TextId::FileNoFolder, "the folder does not exist", "der Ordner existiert nicht"},
    {TextId::FileFolderHasName, "a folder has that name", "ein Ordner hat diesen Namen"},
    {TextId::FileNameTooLong, "the name is too long", "der Name ist zu lang"},
    {TextId::FileInputOutput, "the medium reports an input/output error",
     "der Datenträger meldet einen Ein-/Ausgabefehler"},
    {TextId::FileSystemError, "system error %1", "Systemfehler %1"},
    {TextId::WorkbookError, "workbook: %1", "Arbeitsmappe: %1"},
    {TextId::PdfNotMade, "the PDF cannot be made", "das PDF kann nicht erstellt werden"},
    {TextId::SettingsFileNotCreated, "it is missing and cannot be created (%1)",
     "sie fehlt und kann nicht angelegt werden (%1)"},
    {TextId::SettingsFolderNotWritable, "its folder cannot be written",
     "ihr Ordner kann nicht beschrieben werden"},
    {TextId::SettingsGear, "Settings", "Einstellungen"},
    {TextId::SeatFirst, "First", "Erster Datensatz"},
    {TextId::SeatPrior, "Prior", "Voriger Datensatz"},
    {TextId::SeatNext, "Next", "Nächster Datensatz"},
    {TextId::SeatLast, "Last", "Letzter Datensatz"},
    {TextId::SeatInsert, "Insert", "Einfügen"},
    {TextId::SeatDelete, "Delete", "Löschen"},
    {TextId::SeatEdit, "Edit", "Bearbeiten"},
    {TextId::SeatPost, "Post", "Übernehmen"},
    {TextId::SeatCancel, "Cancel", "Abbrechen"},
    {TextId::SeatRefresh, "Refresh", "Aktualisieren"},
    {TextId::PrintingNotPossible, "Printing is not possible: %1", "Drucken ist nicht möglich: %1"},
};

} // namespace

// Gives other code the table while kEntries stays private to this file. The span's length follows
// the array, so new entries need no count.
const std::span<const OwnText> kOwnTexts{kEntries};

// A linear search by id. The first matching entry wins, so a duplicated id would never reach its
// second entry.
std::string_view textOf(TextId id, Language language)
{
    for (const OwnText &entry : kOwnTexts) {
        if (entry.id == id)
            return entry.text(language);
    }
    // An id with no entry gives an empty view rather than an error or a placeholder text.
    return {};
}

} // namespace kalvor
