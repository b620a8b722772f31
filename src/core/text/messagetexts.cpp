/*
 * Holds the English and German patterns of the messages that have no message field of their own,
 * and publishes them as kMessageTexts for messageText. messageText scans these entries for the id.
 * It takes the German pattern for Language::German and the English one otherwise. Then it replaces
 * each "%s" with the subject and each "%r" with the detail. Placeholders are matched by their
 * letter, not by their position, and a pattern without them ignores both values.
 */
#include "messages.h"

namespace kalvor {

namespace {

// Each entry pairs an id with its two patterns. Both patterns are filled from the same subject and
// detail, so a placeholder left out of one language drops that value from its text. Entry order
// does not matter to the look-up, but a repeated id would hide its later entry. An id listed
// neither here nor among the message fields gives an empty text. Placeholders may come in any
// order: RecordUnreadable puts "%r" before "%s", so the detail "7" and the subject "tests.db" give
// "The test record no. 7 cannot be read from "tests.db".".
constexpr MessageText kEntries[] = {
    {MessageId::InvalidNumber, "'%s' is not a valid floating point value",
     "'%s' ist kein gültiger Gleitkommawert"},
    {MessageId::ZeroInletPressure, "Pamb + P in is 0: the pressure ratio has no value",
     "P umg + P ein ist 0: das Druckverhältnis hat keinen Wert"},
    {MessageId::ZeroXT, "XT must not be 0", "XT darf nicht 0 sein"},
    {MessageId::ZeroMolarMass, "M in Gas Settings must not be 0",
     "M in Einstellung\\Gas darf nicht 0 sein"},
    {MessageId::ZeroGasTemperature, "T1 in Gas Settings must not be 0",
     "T1 in Einstellung\\Gas darf nicht 0 sein"},
    {MessageId::ZeroCompressibility, "Z1 in Gas Settings must not be 0",
     "Z1 in Einstellung\\Gas darf nicht 0 sein"},
    {MessageId::NegativeGasRoot,
     "The gas flow needs the square root of a negative number: check Pamb and the Gas Settings",
     "Der Gasdurchfluss braucht die Wurzel einer negativen Zahl: P umg und Einstellung\\Gas "
     "prüfen"},
    {MessageId::ZeroCriticalPressure, "Pc in Liquid Settings must not be 0",
     "Pc in Einstellung\\Flüssigkeit darf nicht 0 sein"},
    {MessageId::NegativeVapourRatio, "Pv / Pc in Liquid Settings must not be negative",
     "Pv / Pc in Einstellung\\Flüssigkeit darf nicht negativ sein"},
    {MessageId::ZeroLiquidDensity, "P1 in Liquid Settings must not be 0",
     "P1 in Einstellung\\Flüssigkeit darf nicht 0 sein"},
    {MessageId::NegativeLiquidRoot,
     "The liquid flow needs the square root of a negative number: check Pamb and the Liquid "
     "Settings",
     "Der Flüssigkeitsdurchfluss braucht die Wurzel einer negativen Zahl: P umg und "
     "Einstellung\\Flüssigkeit prüfen"},
    {MessageId::ResultTooLarge, "The result is too large to show",
     "Das Ergebnis ist zu groß für die Anzeige"},
    {MessageId::RateNotSelected, "Please select Leak Class", "Leckage Klasse wählen"},
    {MessageId::SeatOutsideTable, "The seat diameter is outside the seat table (%s to %r mm).",
     "Der Sitzdurchmesser liegt außerhalb der Sitztabelle (%s bis %r mm)."},
    {MessageId::SeatTableEmpty,
     "The seat table holds no rows, so it gives no factor for the seat diameter.",
     "Die Sitztabelle enthält keine Zeilen und liefert daher keinen Faktor für den "
     "Sitzdurchmesser."},
    {MessageId::NegativeN9, "N9 in Other Settings is negative: the limit would be negative.",
     "N9 in Einstellung\\Andere ist negativ: der Grenzwert wäre negativ."},
    {MessageId::NegativeN1, "N1 in Other Settings is negative: the limit would be negative.",
     "N1 in Einstellung\\Andere ist negativ: der Grenzwert wäre negativ."},
    {MessageId::NegativeFP, "FP in Other Settings is negative: the limit would be negative.",
     "FP in Einstellung\\Andere ist negativ: der Grenzwert wäre negativ."},
    {MessageId::NegativeSeatFactor,
     "The seat table row for %s mm has a negative factor: the limit would be negative.",
     "Die Zeile der Sitztabelle für %s mm hat einen negativen Faktor: der Grenzwert wäre "
     "negativ."},
    {MessageId::NegativeLimit, "The limit would be negative.", "Der Grenzwert wäre negativ."},
    {MessageId::SizeNotNominal, "%s is not a nominal size (nearest: %r).",
     "%s ist keine Nennweite (nächste: %r)."},
    {MessageId::LeakNegative, "A leak rate must not be negative.",
     "Eine Leckrate darf nicht negativ sein."},
    {MessageId::MeasuredNegative, "The measured leak must not be negative.",
     "Die gemessene Leckage darf nicht negativ sein."},
    {MessageId::MeasuredTime, "The time of the count must be more than 0 seconds.",
     "Die Zähldauer muss größer als 0 Sekunden sein."},
    {MessageId::MeasuredVolume, "The volume of one bubble or drop must be more than 0 ml.",
     "Das Volumen einer Blase oder eines Tropfens muss größer als 0 ml sein."},
    {MessageId::MeasuredUnitMissing, "Please select the unit of the measured leak.",
     "Einheit der gemessenen Leckage wählen."},
    {MessageId::SettingsFileUnusable,
     "The settings file \"%s\" cannot be used (%r).\n\nThe program runs on the factory "
     "settings and saves nothing.",
     "Die Einstellungsdatei \"%s\" kann nicht verwendet werden (%r).\n\nDas Programm arbeitet "
     "mit den Werkseinstellungen und speichert nichts."},
    {MessageId::SettingsFileReadOnly,
     "The settings file \"%s\" cannot be written (%r).\n\nThe program shows the stored "
     "settings but saves no change.",
     "Die Einstellungsdatei \"%s\" kann nicht beschrieben werden (%r).\n\nDas Programm zeigt "
     "die gespeicherten Einstellungen, speichert aber keine Änderung."},
    {MessageId::SettingsNotSaved,
     "The settings were not saved in \"%s\" (%r).\n\nThe window stays open with your changes. "
     "Close any other program that uses the file, or make the file writable, and press Save "
     "again.",
     "Die Einstellungen wurden nicht in \"%s\" gespeichert (%r).\n\nDas Fenster bleibt mit "
     "Ihren Änderungen offen. Schließen Sie andere Programme, die die Datei verwenden, oder "
     "machen Sie die Datei beschreibbar, und drücken Sie erneut Speichern."},
    {MessageId::SeatTableNotSaved,
     "The seat table was not saved in \"%s\" (%r).\n\nIt keeps its previous rows. Close any "
     "other program that uses the file, or make the file writable, and try again.",
     "Die Sitztabelle wurde nicht in \"%s\" gespeichert (%r).\n\nSie behält ihre bisherigen "
     "Zeilen. Schließen Sie andere Programme, die die Datei verwenden, oder machen Sie die "
     "Datei beschreibbar, und versuchen Sie es erneut."},
    {MessageId::InputsNotSaved,
     "The last inputs of the calculators were not saved in \"%s\" (%r).\n\nThey stay in the "
     "windows until the program ends, but the next start will not show them. Close any other "
     "program that uses the file, or make the file writable.",
     "Die letzten Eingaben der Rechner wurden nicht in \"%s\" gespeichert (%r).\n\nSie bleiben "
     "bis zum Programmende in den Fenstern, der nächste Start zeigt sie aber nicht. Schließen "
     "Sie andere Programme, die die Datei verwenden, oder machen Sie die Datei beschreibbar."},
    {MessageId::RecordNotSaved,
     "The test record was not saved in \"%s\" (%r).\n\nClose any other program that uses the "
     "file, or make the file writable, and save the record again.",
     "Das Prüfprotokoll wurde nicht in \"%s\" gespeichert (%r).\n\nSchließen Sie andere "
     "Programme, die die Datei verwenden, oder machen Sie die Datei beschreibbar, und speichern "
     "Sie das Protokoll erneut."},
    {MessageId::RecordNotDeleted, "The test record was not deleted from \"%s\" (%r).",
     "Das Prüfprotokoll wurde nicht aus \"%s\" gelöscht (%r)."},
    {MessageId::RecordsUnusable,
     "The test records in \"%s\" cannot be used (%r).\n\nThe program leaves them as they are "
     "and saves no record.",
     "Die Prüfprotokolle in \"%s\" können nicht verwendet werden (%r).\n\nDas Programm lässt "
     "sie unverändert und speichert kein Protokoll."},
    {MessageId::RecordsUnreadable, "The test records in \"%s\" cannot be read (%r).",
     "Die Prüfprotokolle in \"%s\" können nicht gelesen werden (%r)."},
    {MessageId::RecordUnreadable,
     "The test record no. %r cannot be read from \"%s\".\n\nIt is listed as unreadable and "
     "can be deleted.",
     "Das Prüfprotokoll Nr. %r kann nicht aus \"%s\" gelesen werden.\n\nEs wird als nicht "
     "lesbar aufgeführt und kann gelöscht werden."},
    {MessageId::RecordsLeftOut,
     "The file \"%s\" was written without the test records no. %r, which cannot be read.",
     "Die Datei \"%s\" wurde ohne die Prüfprotokolle Nr. %r geschrieben, die nicht gelesen "
     "werden können."},
    {MessageId::ExportFailed,
     "The file \"%s\" was not written (%r).\n\nAn earlier file of that name is left as it was.",
     "Die Datei \"%s\" wurde nicht geschrieben (%r).\n\nEine frühere Datei dieses Namens "
     "bleibt unverändert."},
    {MessageId::DeleteRecord, "Delete record?", "Datensatz löschen?"},
    {MessageId::ButtonYes, "Yes", "Ja"},
    {MessageId::ButtonNo, "No", "Nein"},
    {MessageId::ButtonOk, "OK", "OK"},
};

} // namespace

// The span takes its size from the array, so an entry added to kEntries is found without a count
// to update. The views it hands out point into the array, which lives for the whole run, so string
// views taken from the entries stay valid.
const std::span<const MessageText> kMessageTexts{kEntries};

} // namespace kalvor
