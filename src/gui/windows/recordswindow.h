#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "gui/widgets/dialogs.h"
#include "gui/widgets/scrollableform.h"
#include "core/records/testrecord.h"

class QLabel;
class QPushButton;
class QTableView;
class QTextBrowser;

namespace kalvor {

class ListRow;
class RecordListModel;
class SettingsStore;

// The saved test records: a list, newest first, from which records are shown, exported as CSV,
// as an Excel workbook or as PDF test sheets (several at once), and, one at a time from its sheet,
// deleted. The list follows the store: a record saved by a calculator shows at once.
class RecordsWindow : public ScrollableForm
{
    Q_OBJECT

public:
    // decimalSeparator: the calculators' decimal mark, which the test sheets show too.
    RecordsWindow(SettingsStore *data, const QString &decimalSeparator, QWidget *parent = nullptr);
    ~RecordsWindow() override;

    // A test's stand-in for the file dialog.
    void setSavePathAsker(SavePathAsker asker) { m_askSavePath = std::move(asker); }

    // The list, as the main menu opens it.
    void showList();

protected:
    void buildContents() override;

private:
    void BBackClick();
    void BBack2Click();
    void BDeleteClick();
    void ListShowRecordClick();
    void ListExportCsvClick();
    void ListExportPdfClick();
    void ListExportXlsxClick();

    void reload();
    void showRecord(std::int64_t id);
    void renderRecord();
    void updateActions();
    std::vector<std::int64_t> selectedIds() const;
    // The chosen records that can be read; the ids of those that cannot go to unreadable.
    std::vector<TestRecord> selectedRecords(std::vector<std::int64_t> *unreadable = nullptr);
    enum class ExportKind { Csv, Pdf, Workbook };
    void exportSelected(ExportKind kind);

    SettingsStore *m_data;
    QString m_separator;
    SavePathAsker m_askSavePath;
    RecordListModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_empty = nullptr;
    ListRow *m_show = nullptr;
    ListRow *m_exportCsv = nullptr;
    ListRow *m_exportPdf = nullptr;
    ListRow *m_exportXlsx = nullptr;
    QTextBrowser *m_sheet = nullptr;
    QPushButton *m_delete = nullptr;
    TestRecord m_shown;
};

} // namespace kalvor
