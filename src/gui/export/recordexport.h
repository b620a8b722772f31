#pragma once

#include <span>

#include <QString>

#include "data/dataresult.h"
#include "core/text/catalogue.h"
#include "core/records/testrecord.h"

// Test records written out: the test sheet (HTML for the window, one A4 page per record as
// PDF) and the CSV file.
namespace kalvor {

// A record's test sheet in a language, every text escaped; numbers with the decimal mark the
// calculators show. A page puts labels beside their values; the window's narrow column puts
// them above.
enum class SheetWidth { Page, Narrow };
QString testSheetHtml(const TestRecord &record, Language language, const QString &separator,
                      SheetWidth width = SheetWidth::Page);

// Each export is written whole or not at all (data/wholefile.h); a failure says why in the
// language given.

// One PDF page per record, in the order given. A sheet longer than a page is drawn smaller.
DataResult writeTestSheets(const QString &path, std::span<const TestRecord> records,
                           Language language, const QString &separator);

// The records as CSV (core/numbers/csvwriter.h) in a language, with a byte order mark for
// spreadsheets.
DataResult writeRecordsCsv(const QString &path, std::span<const TestRecord> records,
                           Language language);

// The records as an Excel workbook: the CSV's columns and texts, headed in the language with
// their units.
DataResult writeRecordsWorkbook(const QString &path, std::span<const TestRecord> records,
                                Language language);

} // namespace kalvor
