/*
 * Shows Qt's print dialog for a printer with the given margins in millimetres and, only once it is
 * accepted, lets draw paint on that printer; C linkage lets the function be resolved by name.
 */
#include "printdialog.h"

#include <QMarginsF>
#include <QPrintDialog>
#include <QPrinter>

extern "C" Q_DECL_EXPORT void
kalvorPrintWithDialog(QWidget *parent, const QMarginsF &margins,
                      const std::function<void(QPagedPaintDevice &)> &draw)
{
    QPrinter printer;
    printer.setPageMargins(margins, QPageLayout::Millimeter);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Set again after the dialog, whose choices may have replaced them.
    printer.setPageMargins(margins, QPageLayout::Millimeter);
    draw(printer);
}

// The type the program resolves it as.
static_assert(std::is_same_v<decltype(&kalvorPrintWithDialog), PrintWithDialog>);
