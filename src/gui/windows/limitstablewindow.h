#pragma once

#include <functional>

#include "gui/widgets/dialogs.h"
#include "gui/widgets/phoneform.h"
#include "data/dataresult.h"
#include "gui/export/limitstableexport.h"

class QLabel;
class QPagedPaintDevice;
class QTableWidget;

namespace kalvor {

// The limits of a whole size range for the calculator's current choice: a table of the limit in
// the chosen unit and in bubbles and drops per minute for each size, printed, or exported as CSV,
// Excel workbook or PDF.
class LimitsTableWindow : public PhoneForm
{
    Q_OBJECT

public:
    explicit LimitsTableWindow(QWidget *parent = nullptr);

    // A test's stand-in for the file dialog.
    void setSavePathAsker(SavePathAsker asker) { m_askSavePath = std::move(asker); }

    void showTable(const LimitsTable &table);

protected:
    void buildContents() override;

private:
    void fill();
    QStringList headings() const;
    void exportCsv();
    void exportPdf();
    void exportWorkbook();
    // Writes an export through the one writer for exports; a failure is told.
    void exportTo(const QString &caption, const QString &suggested, const QString &filter,
                  const std::function<DataResult(const QString &path)> &write);
    void print();
    void printOn(QPagedPaintDevice &device) const;

    LimitsTable m_table;
    QLabel *m_title = nullptr;
    QTableWidget *m_grid = nullptr;
    SavePathAsker m_askSavePath;
};

} // namespace kalvor
