#include "catalogue.h"

namespace kalvor {

namespace {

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
};

} // namespace

const std::span<const OwnText> kOwnTexts{kEntries};

std::string_view textOf(TextId id, Language language)
{
    for (const OwnText &entry : kOwnTexts) {
        if (entry.id == id)
            return entry.text(language);
    }
    return {};
}

} // namespace kalvor
