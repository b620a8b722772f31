#include "printing.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include "gui/export/printdialog.h"

namespace kalvor {

std::optional<QString> printWithDialog(QWidget *parent, const QMarginsF &margins,
                                       const std::function<void(QPagedPaintDevice &)> &draw)
{
    // Beside the program when installed or run from the build folder; the build's own folder
    // for the tests and benchmarks, which lie deeper.
    static PrintWithDialog print = nullptr;
    static QString problem;
    if (!print && problem.isEmpty()) {
        for (const QString &folder :
             {QCoreApplication::applicationDirPath(), QStringLiteral(KALVOR_PRINT_MODULE_DIR)}) {
            QLibrary module(QDir(folder).filePath(QStringLiteral("kalvorprint")));
            print = reinterpret_cast<PrintWithDialog>(module.resolve(kPrintWithDialog));
            if (print)
                break;
            problem = module.errorString();
        }
        if (print)
            problem.clear();
    }
    if (!print)
        return problem;
    print(parent, margins, draw);
    return std::nullopt;
}

} // namespace kalvor
