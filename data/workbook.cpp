#include "workbook.h"

#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <optional>

#include <QFile>

#include <xlsxwriter.h>

#include "data/wholefile.h"

namespace kalvor {

namespace {

std::optional<double> numberOf(const std::string &text)
{
    double value = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A cell holds at most 32767 characters; a longer text is cut, never between the bytes of one.
std::string cellText(const std::string &text)
{
    constexpr size_t kMaxCharacters = 32767;
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++characters > kMaxCharacters)
            return text.substr(0, i);
    }
    return text;
}

// The library writes numbers with the C library's printf, which QApplication has switched to
// the user's locale: a decimal comma would spoil every number of the file. This thread writes
// with the C locale for as long as it lives.
class CNumbers
{
public:
    CNumbers() : m_locale(newlocale(LC_NUMERIC_MASK, "C", locale_t(0)))
    {
        if (m_locale)
            m_previous = uselocale(m_locale);
    }
    ~CNumbers()
    {
        if (m_locale) {
            uselocale(m_previous);
            freelocale(m_locale);
        }
    }
    CNumbers(const CNumbers &) = delete;
    CNumbers &operator=(const CNumbers &) = delete;

private:
    locale_t m_locale;
    locale_t m_previous = locale_t(0);
};

DataResult failure(lxw_error error, Language language)
{
    // A full disk or a file too large is the system's to say; the rest is the library's.
    if (errno == ENOSPC || errno == EFBIG || errno == EIO
#ifdef EDQUOT
        || errno == EDQUOT
#endif
    )
        return DataResult::failure(fileErrorText(errno, language));
    return DataResult::failure(
        QString::fromUtf8(language == Language::German ? "Arbeitsmappe: %1" : "workbook: %1")
            .arg(QString::fromUtf8(lxw_strerror(error))));
}

} // namespace

DataResult writeWorkbook(const QString &path, const WorkbookSheet &sheet, Language language)
{
    const CNumbers numbers;
    lxw_workbook_options options = {};
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook *workbook = workbook_new_opt(file.constData(), &options);
    if (!workbook)
        return failure(LXW_ERROR_MEMORY_MALLOC_FAILED, language);
    lxw_worksheet *worksheet = workbook_add_worksheet(workbook, sheet.name.c_str());
    lxw_format *bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_error error = worksheet ? LXW_NO_ERROR : LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED;
    const auto write = [&](lxw_error result) {
        if (error == LXW_NO_ERROR)
            error = result;
    };
    const auto columns = static_cast<lxw_col_t>(sheet.headings.size());
    if (worksheet) {
        for (lxw_col_t column = 0; column < columns; ++column) {
            const std::string &heading = sheet.headings[column];
            write(worksheet_write_string(worksheet, 0, column, cellText(heading).c_str(), bold));
            // As wide as its heading, within reason.
            const double width = std::clamp(double(heading.size()) + 2, 10.0, 40.0);
            write(worksheet_set_column(worksheet, column, column, width, nullptr));
        }
        lxw_row_t row = 1;
        for (const std::vector<std::string> &cells : sheet.rows) {
            for (lxw_col_t column = 0; column < cells.size(); ++column) {
                const std::string &text = cells[column];
                if (text.empty())
                    continue;
                const bool numeric =
                    column < sheet.numberColumns.size() && sheet.numberColumns[column];
                if (const std::optional<double> value = numeric ? numberOf(text) : std::nullopt)
                    write(worksheet_write_number(worksheet, row, column, *value, nullptr));
                else
                    write(worksheet_write_string(worksheet, row, column, cellText(text).c_str(),
                                                 nullptr));
            }
            ++row;
        }
        worksheet_freeze_panes(worksheet, 1, 0);
        if (columns > 0)
            write(worksheet_autofilter(worksheet, 0, 0, row - 1, columns - 1));
    }
    errno = 0;
    const lxw_error closed = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        return failure(error, language);
    if (closed != LXW_NO_ERROR)
        return failure(closed, language);
    return DataResult::success();
}

} // namespace kalvor
