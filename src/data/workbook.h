#pragma once

#include <string>
#include <vector>

#include <QString>

#include "data/dataresult.h"
#include "core/text/catalogue.h"

// A table as an Excel workbook (.xlsx) of one sheet: a bold heading row, frozen and filtered,
// then the rows. A number column's values are numeric cells; every other value is text, never
// a formula, whatever it starts with.
namespace kalvor {

struct WorkbookSheet
{
    std::string name; // at most 31 characters, none of []:*?/\ .
    std::vector<std::string> headings;
    std::vector<bool> numberColumns; // by column; a column not listed holds text
    // Texts in machine form ("0.0000284", "1.152e-05"). In a number column a text that is no
    // number (empty, "–", an old record's word) stays text.
    std::vector<std::vector<std::string>> rows;
};

// Writes the workbook to a file name (the whole-file writer's temporary: data/wholefile.h). A
// failure says why in the language given.
DataResult writeWorkbook(const QString &path, const WorkbookSheet &sheet, Language language);

} // namespace kalvor
