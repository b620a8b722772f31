/*
 * Writes one sheet of text cells as a spreadsheet workbook. libxlsxwriter and minizip are loaded
 * through dlopen at the first call. The heading row is written bold, and each cell of a number
 * column that parses as a number is written as a number, all into a draft file beside the path.
 * The draft is then copied entry by entry into the path, with the sheet's number values replaced
 * by the shortest text that reads back as the same double, and the draft is removed. A locale
 * guard keeps the library's number output in the C format for the whole write.
 */
#include "workbook.h"

#include <dlfcn.h>
#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <optional>

#include <map>
#include <string_view>

#include <QFile>

#include <unzip.h>
#include <xlsxwriter.h>
#include <zip.h>

#include "data/wholefile.h"

namespace kalvor {

namespace {

// libxlsxwriter and minizip, with the OpenSSL that libxlsxwriter needs, are opened when the first
// workbook is written: linked, the dynamic linker would load and relocate them at every start of
// the program, for an export that few starts make.
#define KALVOR_XLSXWRITER_FUNCTIONS(F)                                                             \
    F(workbook_new_opt)                                                                            \
    F(workbook_add_worksheet)                                                                      \
    F(workbook_add_format)                                                                         \
    F(workbook_close)                                                                              \
    F(format_set_bold)                                                                             \
    F(worksheet_write_string)                                                                      \
    F(worksheet_write_number)                                                                      \
    F(worksheet_set_column)                                                                        \
    F(worksheet_freeze_panes)                                                                      \
    F(worksheet_autofilter)                                                                        \
    F(lxw_strerror)
#define KALVOR_MINIZIP_FUNCTIONS(F)                                                                \
    F(unzOpen64)                                                                                   \
    F(unzGoToFirstFile)                                                                            \
    F(unzGoToNextFile)                                                                             \
    F(unzGetCurrentFileInfo64)                                                                     \
    F(unzOpenCurrentFile)                                                                          \
    F(unzReadCurrentFile)                                                                          \
    F(unzCloseCurrentFile)                                                                         \
    F(unzClose)                                                                                    \
    F(zipOpen64)                                                                                   \
    F(zipOpenNewFileInZip64)                                                                       \
    F(zipWriteInFileInZip)                                                                         \
    F(zipCloseFileInZip)                                                                           \
    F(zipClose)

// The two libraries' functions, opened once and kept for the life of the program.
struct Libraries
{
// Each listed function becomes a pointer of its own declared type, so calls through it are checked
// against the library's header.
#define KALVOR_POINTER(name) decltype(&::name) name = nullptr;
    KALVOR_XLSXWRITER_FUNCTIONS(KALVOR_POINTER)
    KALVOR_MINIZIP_FUNCTIONS(KALVOR_POINTER)
#undef KALVOR_POINTER
    std::string problem; // why they cannot be used; empty when they can
};

const Libraries &libraries()
{
    // A function-local static is set up once, on the first call, even from several threads; later
    // calls get the same result, a failure included.
    static const Libraries opened = [] {
        Libraries functions;
        // RTLD_NOW resolves all symbols at load, so a missing dependency fails here rather than at
        // a later call; RTLD_LOCAL keeps them out of the global namespace. minizip is tried only
        // after libxlsxwriter loaded, and dlerror then names whichever load failed.
        void *xlsxwriter = dlopen(KALVOR_XLSXWRITER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        void *minizip =
            xlsxwriter ? dlopen(KALVOR_MINIZIP_LIBRARY, RTLD_NOW | RTLD_LOCAL) : nullptr;
        if (!minizip) {
            const char *why = dlerror();
            functions.problem = why ? why : KALVOR_XLSXWRITER_LIBRARY;
            return functions;
        }
        // After the first symbol not found, no more lookups are made, so problem names that first
        // missing function and the later pointers stay null; writeWorkbook calls none of them
        // while problem is set.
        const auto find = [&functions](void *library, const char *name) -> void * {
            void *function = functions.problem.empty() ? dlsym(library, name) : nullptr;
            if (!function && functions.problem.empty())
                functions.problem = std::string("no ") + name;
            return function;
        };
#define KALVOR_FIND(library, name)                                                                 \
    functions.name = reinterpret_cast<decltype(functions.name)>(find(library, #name));
#define KALVOR_FIND_XLSXWRITER(name) KALVOR_FIND(xlsxwriter, name)
#define KALVOR_FIND_MINIZIP(name) KALVOR_FIND(minizip, name)
        KALVOR_XLSXWRITER_FUNCTIONS(KALVOR_FIND_XLSXWRITER)
        KALVOR_MINIZIP_FUNCTIONS(KALVOR_FIND_MINIZIP)
#undef KALVOR_FIND_MINIZIP
#undef KALVOR_FIND_XLSXWRITER
#undef KALVOR_FIND
        return functions;
    }();
    return opened;
}

// from_chars must consume the whole text: "12.5" gives 12.5, while "12,5" stops at the comma and
// "" or "1e999" (out of range) give nothing. Infinity and NaN, which from_chars accepts, are
// refused by isfinite, so such a cell is written as text.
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
    // A byte counts as a character unless it is a UTF-8 continuation byte (10xxxxxx), and the text
    // is cut at the lead byte of character 32768: 32768 two-byte characters are cut at byte 65534,
    // keeping 32767.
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
    // Only LC_NUMERIC is set to C, and only for this thread through uselocale, so other threads
    // keep the user's locale; if newlocale fails nothing changes.
    CNumbers() : m_locale(newlocale(LC_NUMERIC_MASK, "C", locale_t(0)))
    {
        if (m_locale)
            m_previous = uselocale(m_locale);
    }
    // Restores the thread's earlier locale before freeing the one made here, since a locale still
    // in use must not be freed.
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

// errno is whatever the last system call left; writeWorkbook clears it before the close and the
// copy, so only their own system errors count here.
DataResult failure(const Libraries &library, lxw_error error, Language language)
{
    // A full disk or a file too large is the system's to say; the rest is the library's.
    if (errno == ENOSPC || errno == EFBIG || errno == EIO
#ifdef EDQUOT
        || errno == EDQUOT
#endif
    )
        return DataResult::failure(fileErrorText(errno, language));
    return DataResult::failure(QString::fromUtf8(textOf(TextId::WorkbookError, language))
                                   .arg(QString::fromUtf8(library.lxw_strerror(error))));
}

// "A1" for the first column of the first row.
std::string cellName(size_t column, size_t row)
{
    // Letters in bijective base 26: column 0 gives A, 25 gives Z, 26 gives AA. For column 27, n=28
    // adds B, then n=1 adds A in front, giving "AB", and row 0 adds 1: "AB1".
    std::string letters;
    for (size_t n = column + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), char('A' + (n - 1) % 26));
    return letters + std::to_string(row + 1);
}

std::string shortestText(double value)
{
    // to_chars without a format gives the shortest text that reads back as the same double: 0.1
    // stays "0.1", while 0.1+0.2 gives "0.30000000000000004", where 16 digits would give 0.3.
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, written.ptr);
}

// The number cells' values in a sheet's XML, replaced by the texts given by cell name. The
// library writes 16 significant digits, where a double may need 17 to read back as itself.
std::string withExactNumbers(std::string_view xml, const std::map<std::string, std::string> &exact)
{
    std::string out;
    out.reserve(xml.size() + xml.size() / 8);
    size_t at = 0;
    // at is the first byte not yet copied; the XML between cells is copied unchanged.
    while (true) {
        const size_t cell = xml.find("<c ", at);
        if (cell == std::string_view::npos)
            break;
        const size_t tagEnd = xml.find('>', cell);
        if (tagEnd == std::string_view::npos)
            break;
        const std::string_view tag = xml.substr(cell, tagEnd - cell);
        const size_t nameAt = tag.find(" r=\"");
        const size_t valueAt = tagEnd + 1;
        // Only a cell without a type (a number) whose value follows at once.
        if (tag.back() == '/' || tag.find(" t=\"") != std::string_view::npos ||
            nameAt == std::string_view::npos || xml.substr(valueAt, 3) != "<v>") {
            // Everything through the tag's '>' is copied as it is, for a self-closing <c r="A1"/>,
            // a typed cell such as t="s", a cell without a name, or one whose value does not
            // follow at once.
            out.append(xml.substr(at, tagEnd + 1 - at));
            at = tagEnd + 1;
            continue;
        }
        // For <c r="B2" s="1"><v>0.3</v>, the name runs from after r=" to the next quote: "B2".
        const size_t nameEnd = tag.find('"', nameAt + 4);
        const size_t valueEnd = xml.find("</v>", valueAt);
        const auto found = exact.find(std::string(tag.substr(nameAt + 4, nameEnd - nameAt - 4)));
        if (nameEnd == std::string_view::npos || valueEnd == std::string_view::npos ||
            found == exact.end()) {
            // A cell not in the map, or without a closing </v>, keeps its value: copying stops
            // just before <v> and the search goes on from there.
            out.append(xml.substr(at, valueAt - at));
            at = valueAt;
            continue;
        }
        // Copies up to and including <v>, puts the exact text in place of the library's value and
        // resumes at </v>, so the closing tag is copied later: <v>0.3</v> becomes
        // <v>0.30000000000000004</v>.
        out.append(xml.substr(at, valueAt + 3 - at));
        out.append(found->second);
        at = valueEnd;
    }
    // The rest after the last cell, the end of the document included.
    out.append(xml.substr(at));
    return out;
}

// Copies a workbook into another file with its sheet's numbers exact.
bool copyWithExactNumbers(const Libraries &library, const QString &from, const QString &to,
                          const std::map<std::string, std::string> &exact)
{
    // Each entry is read whole into memory and written to a new archive under the same name and
    // date, deflated anew. ok turns false at the first failed step, yet out is still closed and in
    // released.
    unzFile in = library.unzOpen64(QFile::encodeName(from).constData());
    if (!in)
        return false;
    zipFile out = library.zipOpen64(QFile::encodeName(to).constData(), APPEND_STATUS_CREATE);
    bool ok = out != nullptr;
    for (int more = ok ? library.unzGoToFirstFile(in) : UNZ_END_OF_LIST_OF_FILE;
         ok && more == UNZ_OK; more = library.unzGoToNextFile(in)) {
        char name[256];
        unz_file_info64 info = {};
        ok = library.unzGetCurrentFileInfo64(in, &info, name, sizeof name, nullptr, 0, nullptr,
                                             0) == UNZ_OK &&
             library.unzOpenCurrentFile(in) == UNZ_OK;
        std::string content;
        char buffer[65536];
        // unzReadCurrentFile returns the bytes read, 0 at the end of the entry and a negative
        // number on error, which ends the loop through ok.
        for (int read = 0;
             ok && (read = library.unzReadCurrentFile(in, buffer, sizeof buffer)) != 0;) {
            ok = read > 0;
            if (ok)
                content.append(buffer, size_t(read));
        }
        // The entry is closed even after a failed read; the close counts as success only if
        // reading went well too.
        ok = library.unzCloseCurrentFile(in) == UNZ_OK && ok;
        if (!ok)
            break;
        // Only the first sheet's part is rewritten, as the workbook has one sheet; every other
        // entry is copied unchanged.
        if (std::string_view(name) == "xl/worksheets/sheet1.xml")
            content = withExactNumbers(content, exact);
        zip_fileinfo written = {};
        written.dosDate = info.dosDate;
        ok = library.zipOpenNewFileInZip64(out, name, &written, nullptr, 0, nullptr, 0, nullptr,
                                           Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
             library.zipWriteInFileInZip(out, content.data(), unsigned(content.size())) == ZIP_OK &&
             library.zipCloseFileInZip(out) == ZIP_OK;
    }
    // zipClose writes the archive's central directory, so its failure fails the copy too.
    if (out)
        ok = library.zipClose(out, nullptr) == ZIP_OK && ok;
    library.unzClose(in);
    return ok;
}

} // namespace

DataResult writeWorkbook(const QString &path, const WorkbookSheet &sheet, Language language)
{
    const Libraries &library = libraries();
    if (!library.problem.empty())
        return DataResult::failure(QString::fromUtf8(textOf(TextId::WorkbookError, language))
                                       .arg(QString::fromStdString(library.problem)));
    // The guard lives until the function returns, so the cell writes and workbook_close both run
    // with C numbers.
    const CNumbers numbers;
    lxw_workbook_options options = {};
    // The library's file, then the same with its numbers exact under the name given.
    const QString draft = path + QStringLiteral(".draft");
    const QByteArray file = QFile::encodeName(draft);
    // Maps cell names such as "C4" to the shortest text of each number written, for the copy to
    // put back.
    std::map<std::string, std::string> exact;
    lxw_workbook *workbook = library.workbook_new_opt(file.constData(), &options);
    if (!workbook)
        return failure(library, LXW_ERROR_MEMORY_MALLOC_FAILED, language);
    lxw_worksheet *worksheet = library.workbook_add_worksheet(workbook, sheet.name.c_str());
    lxw_format *bold = library.workbook_add_format(workbook);
    library.format_set_bold(bold);
    // A sheet the library refused is reported with the library's error for an overlong sheet name.
    // write keeps only the first error, so later calls cannot hide it.
    lxw_error error = worksheet ? LXW_NO_ERROR : LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED;
    const auto write = [&](lxw_error result) {
        if (error == LXW_NO_ERROR)
            error = result;
    };
    const auto columns = static_cast<lxw_col_t>(sheet.headings.size());
    if (worksheet) {
        for (lxw_col_t column = 0; column < columns; ++column) {
            const std::string &heading = sheet.headings[column];
            write(library.worksheet_write_string(worksheet, 0, column, cellText(heading).c_str(),
                                                 bold));
            // As wide as its heading, within reason.
            const double width = std::clamp(double(heading.size()) + 2, 10.0, 40.0);
            // The width counts the heading's bytes: "Id" gives 4, raised to 10; a 50-byte heading
            // gives 52, held at 40.
            write(library.worksheet_set_column(worksheet, column, column, width, nullptr));
        }
        // Data starts below the heading row at row 1; after the loop, row is one past the last
        // data row.
        lxw_row_t row = 1;
        for (const std::vector<std::string> &cells : sheet.rows) {
            for (lxw_col_t column = 0; column < cells.size(); ++column) {
                const std::string &text = cells[column];
                // An empty text leaves the cell blank rather than writing an empty string.
                if (text.empty())
                    continue;
                // A column is numeric only where numberColumns has true at its index; a text there
                // that does not parse, such as "n/a", is written as text.
                const bool numeric =
                    column < sheet.numberColumns.size() && sheet.numberColumns[column];
                if (const std::optional<double> value = numeric ? numberOf(text) : std::nullopt) {
                    write(library.worksheet_write_number(worksheet, row, column, *value, nullptr));
                    // The name uses the same zero-based column and row as the write, so column 2
                    // of row 3 is "C4".
                    exact.emplace(cellName(column, row), shortestText(*value));
                } else
                    write(library.worksheet_write_string(worksheet, row, column,
                                                         cellText(text).c_str(), nullptr));
            }
            ++row;
        }
        // Keeps the heading row in view while scrolling.
        library.worksheet_freeze_panes(worksheet, 1, 0);
        // The filter spans the heading row through the last data row (row - 1); with no rows it
        // covers the headings alone. Without columns there is no range to give.
        if (columns > 0)
            write(library.worksheet_autofilter(worksheet, 0, 0, row - 1, columns - 1));
    }
    // Cleared so that failure() reads only an errno the close itself set.
    errno = 0;
    const lxw_error closed = library.workbook_close(workbook);
    DataResult written = DataResult::success();
    if (error != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
        written = failure(library, error != LXW_NO_ERROR ? error : closed, language);
    } else if (errno = 0; !copyWithExactNumbers(library, draft, path, exact)) {
        written = errno != 0 ? DataResult::failure(fileErrorText(errno, language))
                             : failure(library, LXW_ERROR_ZIP_FILE_OPERATION, language);
    }
    // The draft is removed on every path after the close, whether the copy succeeded or not.
    QFile::remove(draft);
    return written;
}

} // namespace kalvor
