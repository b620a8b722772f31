/*
 * Shows a LimitsTable in a read-only grid, then prints it or writes it out. showTable stores the
 * table, builds the form if needed and fills the grid, and each fill also renews the toolbar texts
 * in the current language. The three exports go through exportTo, which asks for a path through
 * the replaceable m_askSavePath and reports a failed write. Printing and the PDF both lay out the
 * same HTML through printOn, with the same page margins.
 */
#include "limitstablewindow.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPageSize>
#include <QPdfWriter>
#include <QPushButton>
#include <QTableWidget>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QVBoxLayout>

#include "gui/export/printing.h"
#include "gui/widgets/dialogs.h"
#include "core/numbers/csv.h"
#include "data/wholefile.h"
#include "data/workbook.h"

namespace kalvor {

namespace {

// The page's margins in millimetres, for the PDF and the printer alike: a printer's own few
// millimetres would clip the table's edges.
const QMarginsF kPageMargins(20, 15, 15, 15);

} // namespace

// The save path is asked in a file dialog until setSavePathAsker replaces the asker.
LimitsTableWindow::LimitsTableWindow(QWidget *parent)
    : PhoneForm(QStringLiteral("FormLimitsTable"), parent), m_askSavePath(askSavePathInDialog)
{
}

void LimitsTableWindow::buildContents()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Back hides the window rather than closing it, so the built form stays for the next
    // showTable.
    QFrame *toolBar = addToolBar(this, QStringLiteral("ToolBarLimits"), 48);
    connect(addToolButton(toolBar, QStringLiteral("BLimitsBack"), ownText(TextId::LimitsBack)),
            &QPushButton::clicked, this, &QWidget::hide);
    addToolTitle(toolBar, QStringLiteral("LLimitsTitle"), ownText(TextId::LimitsTitle));

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("LLimitsChoice"));
    m_title->setProperty("role", "note");
    m_title->setWordWrap(true);
    m_title->setContentsMargins(12, 8, 12, 4);
    layout->addWidget(m_title);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("LimitsGrid"));
    m_grid->setProperty("role", "limits");
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control; the arrows move inside it.
    m_grid->setTabKeyNavigation(false);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Four columns: size, limit in the chosen unit, bubbles and drops per minute. The size column
    // takes its content's width and the other three share the rest.
    m_grid->setColumnCount(4);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    auto *gridMargins = new QVBoxLayout;
    gridMargins->setContentsMargins(5, 4, 5, 4);
    gridMargins->addWidget(m_grid, 1);
    layout->addLayout(gridMargins, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(5, 4, 5, 8);
    buttons->setSpacing(6);
    const auto addButton = [&](const QString &name, const QString &text, auto action) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(name);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, action);
    };
    addButton(QStringLiteral("BLimitsPrint"), ownText(TextId::LimitsPrint),
              &LimitsTableWindow::print);
    addButton(QStringLiteral("BLimitsCsv"), QStringLiteral("CSV"), &LimitsTableWindow::exportCsv);
    addButton(QStringLiteral("BLimitsXlsx"), QStringLiteral("Excel"),
              &LimitsTableWindow::exportWorkbook);
    addButton(QStringLiteral("BLimitsPdf"), QStringLiteral("PDF"), &LimitsTableWindow::exportPdf);
    layout->addLayout(buttons);
    // Fills with whatever m_table holds at build time, so a table stored before the form existed
    // is shown at once.
    fill();
}

void LimitsTableWindow::showTable(const LimitsTable &table)
{
    // The table is stored before ensureBuilt, so a first build already fills with it; the fill
    // after it covers a form that was built earlier.
    m_table = table;
    ensureBuilt();
    fill();
}

QStringList LimitsTableWindow::headings() const
{
    return {m_table.sizeHeading, m_table.unit, ownText(TextId::LimitsBubblesHeading),
            ownText(TextId::LimitsDropsHeading)};
}

void LimitsTableWindow::fill()
{
    // Before the form is built there is no grid and nothing to fill; buildContents fills it later.
    if (!m_grid)
        return;
    // The window takes the language it is opened in.
    findChild<QPushButton *>(QStringLiteral("BLimitsBack"))->setText(ownText(TextId::LimitsBack));
    findChild<QLabel *>(QStringLiteral("LLimitsTitle"))->setText(ownText(TextId::LimitsTitle));
    findChild<QPushButton *>(QStringLiteral("BLimitsPrint"))->setText(ownText(TextId::LimitsPrint));
    m_grid->setAccessibleName(ownText(TextId::LimitsTitle));
    m_title->setText(m_table.title);
    m_grid->setHorizontalHeaderLabels(headings());
    // The grid gets one row per table row; an empty table leaves only the headings.
    m_grid->setRowCount(static_cast<int>(m_table.rows.size()));
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const LimitRow &row = m_table.rows[static_cast<size_t>(r)];
        // A row whose status is not ok keeps its size label, and each of its other three cells
        // shows a dash instead of a value.
        const std::string refused = row.status.ok() ? std::string() : std::string("–");
        const std::string *cells[] = {&row.sizeLabel, &row.limitText, &row.bubblesPerMinute,
                                      &row.dropsPerMinute};
        for (int c = 0; c < 4; ++c) {
            const std::string &text = c > 0 && !row.status.ok() ? refused : *cells[c];
            auto *item = new QTableWidgetItem(QString::fromStdString(text));
            // The size is left-aligned and the three numbers are right-aligned, so their digits
            // line up.
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                          : Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, c, item);
        }
    }
}

void LimitsTableWindow::exportTo(const QString &caption, const QString &suggested,
                                 const QString &filter,
                                 const std::function<DataResult(const QString &path)> &write)
{
    // An empty path means the user cancelled the dialog: nothing is written and no message is
    // shown.
    const QString path = m_askSavePath(this, caption, suggested, filter);
    if (path.isEmpty())
        return;
    // The message quotes the chosen path with native separators, elided in the middle if it is
    // long, along with the writer's own error text.
    if (const DataResult written = write(path); !written.ok())
        showMessage(this, quotingMessage(MessageId::ExportFailed, language(),
                                         QDir::toNativeSeparators(path).toStdString(),
                                         written.error().toStdString(), Qt::ElideMiddle));
}

void LimitsTableWindow::exportCsv()
{
    exportTo(ownText(TextId::LimitsExportCsv), QStringLiteral("limits.csv"),
             QStringLiteral("CSV (*.csv)"), [this](const QString &path) {
                 // The file is the CSV module's byte order mark followed by the rows as
                 // limitsFileCsv formats them, all written in one piece.
                 return writeWholeFile(
                     path, language(),
                     std::string(csv::kByteOrderMark) +
                         limitsFileCsv(limitsTableFile(m_table, language()), m_table.rows));
             });
}

void LimitsTableWindow::exportWorkbook()
{
    exportTo(ownText(TextId::LimitsExportWorkbook), QStringLiteral("limits.xlsx"),
             ownText(TextId::LimitsWorkbookFiles), [this](const QString &path) {
                 WorkbookSheet sheet;
                 sheet.name = ownText(TextId::LimitsSheetName).toStdString();
                 // Headings and the flags for which columns hold numbers are taken from
                 // limitsTableColumns in the same order, so entry i of each belongs to column i.
                 for (const LimitsColumn &column : limitsTableColumns(m_table, language())) {
                     sheet.headings.push_back(column.heading.toStdString());
                     sheet.numberColumns.push_back(column.column.number);
                 }
                 sheet.rows = limitsFileCells(limitsTableFile(m_table, language()), m_table.rows);
                 // The workbook is written to the temporary name that writeWholeFileByName hands
                 // over, not straight to the chosen path.
                 return writeWholeFileByName(path, language(), [&](const QString &temporary) {
                     return writeWorkbook(temporary, sheet, language());
                 });
             });
}

void LimitsTableWindow::exportPdf()
{
    exportTo(ownText(TextId::LimitsExportPdf), QStringLiteral("limits.pdf"),
             QStringLiteral("PDF (*.pdf)"), [this](const QString &path) {
                 return writeWholeFile(path, language(), [this](QIODevice &device) {
                     // A4 portrait, the shared margins in millimetres, 300 dots per inch. Once
                     // printOn returns the export counts as successful, because printOn reports
                     // nothing.
                     QPdfWriter writer(&device);
                     writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                                      QPageLayout::Portrait, kPageMargins,
                                                      QPageLayout::Millimeter));
                     writer.setResolution(300);
                     writer.setCreator(QStringLiteral("KalvorCalc"));
                     writer.setTitle(m_table.title);
                     printOn(writer);
                     return DataResult::success();
                 });
             });
}

void LimitsTableWindow::print()
{
    // The paper and the orientation are the user's; the margins stay the export's.
    if (const std::optional<QString> problem = printWithDialog(
            this, kPageMargins, [this](QPagedPaintDevice &printer) { printOn(printer); }))
        showMessage(this, ownText(TextId::PrintingNotPossible).arg(*problem));
}

void LimitsTableWindow::printOn(QPagedPaintDevice &device) const
{
    // Laid out for the page itself, in 10 pt type, so that a table fills the page's width.
    QTextDocument document;
    // The paint device is set before the font and the HTML, so text is measured at the device's
    // resolution rather than the screen's.
    document.documentLayout()->setPaintDevice(&device);
    QFont font = this->font();
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    document.setHtml(limitsTableHtml(m_table, headings()));
    // The page is the printable area inside the margins, in device pixels. On the PDF, A4's 210 mm
    // minus 20 and 15 mm leaves 175 mm, about 2067 pixels at 300 dpi.
    document.setPageSize(device.pageLayout().paintRectPixels(device.logicalDpiX()).size());
    document.print(&device);
}

} // namespace kalvor
