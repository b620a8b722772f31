#pragma once

#include <string>
#include <string_view>

#include "core/settings/schema.h"
#include "core/text/catalogue.h"
#include "core/verdict/judgement.h"
#include "core/verdict/measurement.h"

// How a test record reads to a person: its numbers with the decimal mark of the language, the
// verdict in words, the date in the language's order, and the labels of the records window and
// the test sheet. Plain text, shared by the window, the test sheet and the CSV file.
namespace kalvor {

// A number kept in machine form ("3.5", "1.2e-05") with the separator in place of the "."; any
// other text ("yes", "3 bubbles in 60 s") as it is.
std::string localNumber(std::string_view text, std::string_view separator);

// Every number within a text ("0.45 ml/min", "3 bubbles in 7.5 s") with the separator: a "."
// between two digits.
std::string localNumbersIn(std::string_view text, std::string_view separator);

// A record's verdict in words of the language, "not judged" included; an older version's word
// as it was saved.
std::string verdictText(Judgement verdict, std::string_view olderWord, Language language);

// "2026-12-12 22:35:03" as "12.12.2026 22:35:03" in German; a text of another form as it is.
std::string localDate(std::string_view createdAt, Language language);

// The version of this program, as a record keeps it ("0.1.0").
std::string_view programVersion();

// A text of the records window or the test sheet ("Message_SheetTitle"); empty if none.
std::string recordText(std::string_view target, Language language);

// The keys a record keeps instead of texts, so that it reads in the language of its reader.
// An input: the calculator and the object name of its row ("in.60534.ListClass1PIN"); a
// calculator's own text that has no row keeps its text as the last part ("in.60534.CV").
std::string inputKey(Screen screen, std::string_view row);
// A setting a run read: "set.GasT1"; the volumes of a count "set.BubbleMl", "set.DropMl".
std::string settingKey(SettingsColumn column);
std::string countVolumeKey(CountedThing thing);
// The stored value of a setting whose editor showed another one: "set.LiquidPv.saved".
std::string savedSettingKey(SettingsColumn column);
// An input of the calculator of the standards held as data, by its part of a valve list's
// columns ("rate", "seat_type") or its row ("Standard", "Valves"): "in.sized.rate".
std::string sizedInputKey(std::string_view row);
// An IEC 60534-4 leak case by its index in the case list: "iec60534:6".
std::string leakCaseChoice(int index);
// A count over a time with numbers in machine form: "3 bubbles / 60 s".
std::string countedMeasurement(std::string_view count, CountedThing thing,
                               std::string_view seconds);
// The unit of a setting as the run took it ("bar", or "PSI" for the ambient pressure with the
// PSI switch on); empty for a ratio or a name.
std::string settingUnit(SettingsColumn column, bool usePsi);

// A line's name in a language: an input as its row reads, a setting as "Page: Label" of the
// settings editor, a working step by its term; an older record's text as it is.
std::string lineName(std::string_view name, Language language);
// A line's value: "yes"/"no", the factory medium names and a term's key ("sized.Rate|CC") in
// words of the language, a number with the separator, any other text as it is.
std::string lineValue(std::string_view value, Language language, std::string_view separator);
// A line's unit: a term's key ("unit.inch") in words of the language, any other as it is.
std::string lineUnit(std::string_view unit, Language language);
// The standard: a term's key ("sized.edition.iso5208") as its edition reads in the language, a
// name ("EN 12266") or an older record's text as it is.
std::string standardText(std::string_view standard, Language language);
// The factory names of the test media ("Water", "Air") in the language; another name as it is.
std::string mediumName(std::string_view name, Language language);
// A working step's formula in the language: its symbols that are words ("P in", "x used") in
// words of the language, numbers with the separator.
std::string formulaText(std::string_view formula, Language language, std::string_view separator);
// The choice ("D, Water", "sized.Rate|CC, Air", "iec60534:6") in the language.
std::string choiceText(std::string_view choice, Language language);
// The measurement in the language: a count's word as the "Measured In" list shows it, numbers
// with the separator.
std::string measurementText(std::string_view measurement, Language language,
                            std::string_view separator);

} // namespace kalvor
