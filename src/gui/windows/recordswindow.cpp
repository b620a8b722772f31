/*
 * Lists the saved test records on one page and shows a single record as a sheet on a second page
 * of the form. The list holds only summaries from the store, which RecordListModel turns into
 * date, tag and verdict cells in the form's current language. Showing, deleting and exporting
 * fetch full records from the store again by id. The store's changed signal refills the list once
 * the contents are built. Selection changes and model resets run updateActions, and m_shown holds
 * the record on the sheet page, where id 0 means no record is shown.
 */
#include "recordswindow.h"

#include <QAbstractTableModel>
#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTextBrowser>

#include "gui/widgets/dialogs.h"
#include "gui/widgets/listrow.h"
#include "gui/widgets/slidingpages.h"
#include "data/settingsstore.h"
#include "gui/export/recordexport.h"
#include "core/records/recordformat.h"
#include "data/recordstore.h"

namespace kalvor {

namespace {

// The order buildContents adds the pages in: the list first, then the sheet. slideTo and
// currentIndex are compared against these values.
enum Page { TabRecords, TabRecord };
// The grid's column order. GridColumnCount sizes the header array and bounds every column check in
// the model.
enum GridColumn { DateColumn, TagColumn, VerdictColumn, GridColumnCount };

QString fromStd(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

// The records as the list shows them: date and time to the minute, the valve tag, the verdict
// in words of the window's language.
class RecordListModel : public QAbstractTableModel
{
public:
    // The headers are copied once from the form's screen texts. After that, only setHeaderData
    // changes them.
    RecordListModel(const PhoneForm *form, QObject *parent)
        : QAbstractTableModel(parent), m_form(form)
    {
        for (int section = 0; section < GridColumnCount; ++section)
            m_headers[section] = form->screenText("RecordsGrid", section);
    }

    // The whole list is replaced with a model reset rather than row inserts. Views drop their
    // selection, and the modelReset signal runs updateActions, which disables the action rows
    // until a row is chosen again.
    void setRecords(std::vector<TestRecord> records)
    {
        beginResetModel();
        m_records = std::move(records);
        endResetModel();
    }
    // There is no bounds check. The row must lie in [0, rowCount()), as rows of this model's own
    // indexes do.
    const TestRecord &record(int row) const { return m_records[size_t(row)]; }
    // data() builds every text from the form's language at each call, so announcing that all cells
    // changed is enough to redraw them in the new language. An empty list announces nothing, since
    // index(-1, …) would not be valid.
    void languageChanged()
    {
        if (!m_records.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, GridColumnCount - 1));
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_records.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : GridColumnCount;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const TestRecord &shown = record(index.row());
        // A record with its own verdict word keeps the default colour. Of the built-in verdicts,
        // only Pass is drawn green and only Fail red.
        if (role == Qt::ForegroundRole && index.column() == VerdictColumn) {
            if (!shown.verdictWord.empty())
                return {};
            if (shown.verdict == Judgement::Pass)
                return QColor(0x1b, 0x7a, 0x34);
            if (shown.verdict == Judgement::Fail)
                return QColor(0xc0, 0x26, 0x2d);
            return {};
        }
        // Display, tooltip and accessible text get the same value, so a tag cut off by the elided
        // column can still be read whole in its tip.
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole)
            return {};
        const Language language = m_form->language();
        // A record whose summary could not be read shows a message with its id in the tag column,
        // and leaves the date and verdict cells blank.
        if (!shown.unreadable.empty()) {
            if (index.column() != TagColumn)
                return {};
            return fromStd(recordText("Message_UnreadableRow", language)).arg(shown.id);
        }
        switch (index.column()) {
        case DateColumn: {
            // The date above the time to the minute, so that the tag has room; the seconds
            // are on the sheet.
            const std::string minutes =
                shown.createdAt.size() == 19 ? shown.createdAt.substr(0, 16) : shown.createdAt;
            QString date = fromStd(localDate(minutes, language));
            // A 19-character stamp is first cut to 16, which drops the ":ss" seconds. If the
            // localised result is 16 characters with a space at index 10, that space becomes a
            // line break. This happens in display only, so tooltips and screen readers keep one
            // line.
            if (role == Qt::DisplayRole && date.size() == 16 && date.at(10) == u' ')
                date[10] = u'\n';
            return date;
        }
        case TagColumn:
            return fromStd(shown.valveTag);
        case VerdictColumn:
            return fromStd(verdictText(shown.verdict, shown.verdictWord, language));
        }
        return {};
    }
    // Only in-range horizontal display headers come from the array. Everything else goes to the
    // base class.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < GridColumnCount)
            return m_headers[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // Only the edit role within range is accepted, and anything else returns false.
    // headerDataChanged makes the header repaint the new text.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role) override
    {
        if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 0 ||
            section >= GridColumnCount)
            return false;
        m_headers[section] = value.toString();
        emit headerDataChanged(orientation, section, section);
        return true;
    }

private:
    // The form provides both the screen texts and the current language. It is also the model's
    // parent in buildContents, so it outlives the model.
    const PhoneForm *m_form;
    std::vector<TestRecord> m_records;
    QString m_headers[GridColumnCount];
};

namespace {

// The list of records. Reached with Tab, it marks the row the keyboard is on as chosen, so that
// the focus is seen and Show Record and the exports act on that row.
class RecordGrid : public QTableView
{
public:
    using QTableView::QTableView;

protected:
    // The base handler runs first so focus is in place. A row is chosen only when focus came by
    // Tab or Backtab, the grid has rows and nothing is selected yet: the current row if one
    // exists, else the first.
    void focusInEvent(QFocusEvent *event) override
    {
        QTableView::focusInEvent(event);
        const bool byKeyboard =
            event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        if (!byKeyboard || !model() || model()->rowCount() == 0 || selectionModel()->hasSelection())
            return;
        const QModelIndex current =
            currentIndex().isValid() ? currentIndex() : model()->index(0, 0);
        // ClearAndSelect with Rows selects the whole row. The resulting selectionChanged enables
        // the action rows.
        selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
    }
};

} // namespace

// m_askSavePath starts as the file dialog, and setSavePathAsker can replace it. Store changes that
// arrive before buildContents are ignored, since the grid does not exist yet; buildContents fills
// the list itself at its end.
RecordsWindow::RecordsWindow(SettingsStore *data, const QString &decimalSeparator, QWidget *parent)
    : ScrollableForm(QStringLiteral("Records"), QStringLiteral("TabControlRecords"), parent),
      m_data(data), m_separator(decimalSeparator), m_askSavePath(askSavePathInDialog)
{
    setScreen(Screen::Records);
    connect(m_data->records(), &RecordStore::changed, this, [this] {
        if (isBuilt())
            reload();
    });
}

RecordsWindow::~RecordsWindow()
{
    // Hidden while still whole: closing the window from QWidget's destructor hides the grid, and
    // the grid asks the list model for rows, which ask this window for the language.
    hide();
}

void RecordsWindow::buildContents()
{
    ScrollableForm::buildContents();

    QWidget *list = addPage(QStringLiteral("TabRecords"));
    QFrame *bar = addToolBar(list, QStringLiteral("ToolBar1"));
    connect(addToolButton(bar, QStringLiteral("BBack"), screenText("BBack")), &QPushButton::clicked,
            this, &RecordsWindow::BBackClick);
    addToolTitle(bar, QStringLiteral("LRecordsTitle"), screenText("LRecordsTitle"));
    // As wide as Back, so that the title stands in the middle.
    static_cast<QHBoxLayout *>(bar->layout())->addSpacing(97);

    // This window is passed twice: as the form that gives texts and language, and as the model's
    // parent.
    m_model = new RecordListModel(this, this);
    m_grid = new RecordGrid(list);
    m_grid->setObjectName(QStringLiteral("RecordsGrid"));
    m_grid->setAccessibleName(screenText("RecordsGrid"));
    m_grid->setModel(m_model);
    // The list is read-only; nothing in a cell can be edited.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control; the arrows move inside it.
    m_grid->setTabKeyNavigation(false);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be chosen at once, for exports. Show Record picks one of them.
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setWordWrap(false);
    m_grid->setTextElideMode(Qt::ElideRight);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(40);
    m_grid->horizontalHeader()->setHighlightSections(false);
    // Date and verdict take the width of their contents. The tag takes the rest and is elided on
    // the right.
    m_grid->horizontalHeader()->setSectionResizeMode(DateColumn, QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setSectionResizeMode(TagColumn, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(VerdictColumn, QHeaderView::ResizeToContents);
    // The label sits above the grid, and reload shows it only while the model has no rows.
    m_empty = new QLabel(screenText("LNoRecords"), list);
    m_empty->setObjectName(QStringLiteral("LNoRecords"));
    m_empty->setProperty("role", "value");
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    auto *gridMargins = new QVBoxLayout;
    gridMargins->setContentsMargins(5, 15, 5, 0);
    gridMargins->addWidget(m_empty);
    gridMargins->addWidget(m_grid, 1);
    static_cast<QBoxLayout *>(list->layout())->addLayout(gridMargins, 1);

    QFrame *actions = addList(list);
    m_show = addRow(actions, QStringLiteral("ListShowRecord"), screenText("ListShowRecord"));
    m_show->setChevron(true);
    m_exportCsv = addRow(actions, QStringLiteral("ListExportCsv"), screenText("ListExportCsv"));
    m_exportXlsx = addRow(actions, QStringLiteral("ListExportXlsx"), screenText("ListExportXlsx"));
    m_exportPdf = addRow(actions, QStringLiteral("ListExportPdf"), screenText("ListExportPdf"));
    for (ListRow *row : {m_exportCsv, m_exportXlsx, m_exportPdf}) {
        row->setProperty("action", true);
        row->setClickable(true);
    }
    static_cast<QBoxLayout *>(list->layout())->addSpacing(15);
    connect(m_show, &ListRow::clicked, this, &RecordsWindow::ListShowRecordClick);
    connect(m_exportCsv, &ListRow::clicked, this, &RecordsWindow::ListExportCsvClick);
    connect(m_exportXlsx, &ListRow::clicked, this, &RecordsWindow::ListExportXlsxClick);
    connect(m_exportPdf, &ListRow::clicked, this, &RecordsWindow::ListExportPdfClick);
    // Enter or a double click shows the row it is on, chosen or not.
    connect(m_grid, &QTableView::activated, this, [this](const QModelIndex &index) {
        if (index.isValid())
            showRecord(m_model->record(index.row()).id);
    });
    // Any change of selection decides again whether Show and the exports can act.
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RecordsWindow::updateActions);
    connect(m_model, &QAbstractItemModel::modelReset, this, &RecordsWindow::updateActions);

    QWidget *detail = addPage(QStringLiteral("TabRecord"));
    QFrame *detailBar = addToolBar(detail, QStringLiteral("ToolBar2"));
    connect(addToolButton(detailBar, QStringLiteral("BBack2"), screenText("BBack2")),
            &QPushButton::clicked, this, &RecordsWindow::BBack2Click);
    addToolTitle(detailBar, QStringLiteral("LRecordTitle"), screenText("LRecordTitle"));
    m_delete = addToolButton(detailBar, QStringLiteral("BDelete"), screenText("BDelete"), true);
    connect(m_delete, &QPushButton::clicked, this, &RecordsWindow::BDeleteClick);
    m_sheet = new QTextBrowser(detail);
    m_sheet->setObjectName(QStringLiteral("RecordText"));
    m_sheet->setAccessibleName(screenText("RecordText"));
    // Links in a sheet are not followed.
    m_sheet->setOpenLinks(false);
    m_sheet->setReadOnly(true);
    auto *sheetMargins = new QVBoxLayout;
    sheetMargins->setContentsMargins(5, 10, 5, 10);
    sheetMargins->addWidget(m_sheet);
    static_cast<QBoxLayout *>(detail->layout())->addLayout(sheetMargins, 1);

    // The list redraws in the new language. A sheet is rendered again only while one is shown,
    // which is when m_shown.id is not 0.
    connect(this, &PhoneForm::languageChanged, this, [this] {
        m_model->languageChanged();
        if (m_shown.id != 0)
            renderRecord();
    });
    // The first fill of the list. Later fills come from the store's changed signal.
    reload();
}

void RecordsWindow::showList()
{
    // Builds the pages on first use so that the tab control exists. The jump to the list has no
    // slide.
    ensureBuilt();
    tabControl()->setCurrentIndexWithoutTransition(TabRecords);
}

void RecordsWindow::reload()
{
    // Summaries are enough for the three columns. The sheet fetches the full record through
    // showRecord.
    auto records = m_data->records()->list(RecordStore::Detail::Summary);
    // A list that cannot be read has been reported by the store; it shows empty.
    m_model->setRecords(records.ok() ? std::move(records.value()) : std::vector<TestRecord>());
    m_empty->setVisible(m_model->rowCount() == 0);
    // The sheet of a record deleted meanwhile is not shown any longer.
    if (m_shown.id != 0 && tabControl()->currentIndex() == TabRecord &&
        !m_data->records()->contains(m_shown.id)) {
        m_shown = {};
        tabControl()->slideTo(TabRecords, SlidingPages::Direction::Back);
    }
}

// Show and all three exports need at least one chosen row.
void RecordsWindow::updateActions()
{
    const bool any = !selectedIds().empty();
    for (ListRow *row : {m_show, m_exportCsv, m_exportXlsx, m_exportPdf})
        row->setEnabled(any);
}

// Indexes are sorted by row, so exports follow the list's order rather than the order of clicks.
// Before buildContents there is no grid, and the result is empty.
std::vector<std::int64_t> RecordsWindow::selectedIds() const
{
    std::vector<std::int64_t> ids;
    if (!m_grid)
        return ids;
    QModelIndexList rows = m_grid->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    for (const QModelIndex &row : rows)
        ids.push_back(m_model->record(row.row()).id);
    return ids;
}

// Each chosen id is fetched in full. A failed fetch counts as unreadable only while the store
// still has the id, so a record deleted since the list was filled drops out without a message.
// When unreadable is null, failures are just skipped.
std::vector<TestRecord> RecordsWindow::selectedRecords(std::vector<std::int64_t> *unreadable)
{
    std::vector<TestRecord> records;
    for (const std::int64_t id : selectedIds()) {
        auto record = m_data->records()->get(id);
        if (record.ok())
            records.push_back(std::move(record.value()));
        else if (unreadable && m_data->records()->contains(id))
            unreadable->push_back(id);
    }
    return records;
}

void RecordsWindow::BBackClick()
{
    // Back on the list page hides the whole window, not a page.
    hide();
}

void RecordsWindow::BBack2Click()
{
    // With m_shown cleared, later reloads and language changes leave the sheet alone.
    m_shown = {};
    tabControl()->slideTo(TabRecords, SlidingPages::Direction::Back);
}

void RecordsWindow::ListShowRecordClick()
{
    // The row last clicked, of those selected.
    const QModelIndex current = m_grid->currentIndex();
    // Example: rows 2 and 5 are chosen and the current row is 7, deselected by a Ctrl-click. Row 7
    // is not selected, so the record of row 2, the first in list order, is shown.
    if (current.isValid() && m_grid->selectionModel()->isRowSelected(current.row()))
        showRecord(m_model->record(current.row()).id);
    else if (const auto ids = selectedIds(); !ids.empty())
        showRecord(ids.front());
}

void RecordsWindow::showRecord(std::int64_t id)
{
    auto record = m_data->records()->get(id);
    if (record.ok()) {
        m_shown = std::move(record.value());
    } else {
        // One that cannot be read is shown as such, so that it can be deleted; one gone
        // meanwhile is not shown: the list follows.
        if (!m_data->records()->contains(id))
            return;
        // A blank record that carries only the id and the store's explanation. renderRecord checks
        // unreadable first, and BDeleteClick needs nothing but the id.
        m_shown = TestRecord();
        m_shown.id = id;
        m_shown.unreadable = record.result().explanation(language()).toStdString();
    }
    renderRecord();
    tabControl()->slideTo(TabRecord, SlidingPages::Direction::Forward);
    // The sheet takes the keys at once, however it was opened: the arrows and pages scroll it.
    m_sheet->setFocus(Qt::OtherFocusReason);
}

void RecordsWindow::renderRecord()
{
    if (!m_shown.unreadable.empty()) {
        // The template is filled with the id, then the explanation. The filled text is escaped
        // before being wrapped in a paragraph, so any markup in the explanation shows as text.
        m_sheet->setHtml(QStringLiteral("<p>%1</p>")
                             .arg(fromStd(recordText("Message_UnreadableSheet", language()))
                                      .arg(m_shown.id)
                                      .arg(fromStd(m_shown.unreadable))
                                      .toHtmlEscaped()));
        return;
    }
    m_sheet->setHtml(testSheetHtml(m_shown, language(), m_separator, SheetWidth::Narrow));
}

void RecordsWindow::BDeleteClick()
{
    // An id of 0 means no record is on the sheet, so there is nothing to delete.
    if (m_shown.id == 0)
        return;
    // The question names the record, so that the one meant is the one deleted.
    const auto line = [this](const char *label, const std::string &value) {
        return fromStd(recordText(label, language())) + QStringLiteral(": ") +
               (value.empty() ? QStringLiteral("–") : fromStd(value));
    };
    const QString question = fromStd(messageText(MessageId::DeleteRecord, language())) +
                             QStringLiteral("\n\n") + line("Message_ValveTag", m_shown.valveTag) +
                             u'\n' + line("Message_SerialNumber", m_shown.serialNumber) + u'\n' +
                             line("Message_Date", localDate(m_shown.createdAt, language()));
    if (!confirm(this, question))
        return;
    // A failure is told by the store; the sheet stays.
    if (m_data->records()->remove(m_shown.id).ok())
        BBack2Click();
}

void RecordsWindow::ListExportCsvClick()
{
    exportSelected(ExportKind::Csv);
}

void RecordsWindow::ListExportXlsxClick()
{
    exportSelected(ExportKind::Workbook);
}

void RecordsWindow::ListExportPdfClick()
{
    exportSelected(ExportKind::Pdf);
}

void RecordsWindow::exportSelected(ExportKind kind)
{
    std::vector<std::int64_t> unreadable;
    const std::vector<TestRecord> records = selectedRecords(&unreadable);
    // The export stops only when nothing chosen remains in the store at all. A choice made only of
    // unreadable records still writes a file, without them, and then names them.
    if (records.empty() && unreadable.empty())
        return;
    struct Kind
    {
        const char *row;
        const char *filter;
        QString extension;
    };
    // Any kind other than Csv or Pdf is taken as the workbook.
    const Kind about = kind == ExportKind::Csv ? Kind{"ListExportCsv", "Message_CsvFiles", ".csv"}
                       : kind == ExportKind::Pdf
                           ? Kind{"ListExportPdf", "Message_PdfFiles", ".pdf"}
                           : Kind{"ListExportXlsx", "Message_XlsxFiles", ".xlsx"};
    // The suggested name is the list's title in the current language plus the extension, in the
    // user's documents folder.
    const QString suggested =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(fromStd(recordText("LRecordsTitle", language())) + about.extension);
    QString path = m_askSavePath(this, fromStd(recordText(about.row, language())), suggested,
                                 fromStd(recordText(about.filter, language())));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // A path without a suffix gets the kind's extension: "report" becomes "report.csv" for a CSV
    // export. "report.txt" is kept as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += about.extension;
    const DataResult written = kind == ExportKind::Csv ? writeRecordsCsv(path, records, language())
                               : kind == ExportKind::Pdf
                                   ? writeTestSheets(path, records, language(), m_separator)
                                   : writeRecordsWorkbook(path, records, language());
    if (!written.ok()) {
        // The message quotes the path in native form, elided in the middle if long, together with
        // the writer's error.
        showMessage(this, quotingMessage(MessageId::ExportFailed, language(),
                                         QDir::toNativeSeparators(path).toStdString(),
                                         written.error().toStdString(), Qt::ElideMiddle));
        return;
    }
    // A file without some of the records chosen says so.
    if (!unreadable.empty()) {
        // The left-out ids are joined as, for example, "4, 9" and quoted with the path of the
        // written file.
        QStringList numbers;
        for (const std::int64_t id : unreadable)
            numbers << QString::number(id);
        showMessage(this, quotingMessage(MessageId::RecordsLeftOut, language(),
                                         QDir::toNativeSeparators(path).toStdString(),
                                         numbers.join(QStringLiteral(", ")).toStdString(),
                                         Qt::ElideMiddle));
    }
}

} // namespace kalvor
