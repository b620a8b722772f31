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
    // for the tests and benchmarks, which lie deeper in it. An installed program never looks
    // into a build folder, which may be gone or someone else's by then.
    static PrintWithDialog print = nullptr;
    static QString problem;
    if (!print && problem.isEmpty()) {
        const QString besideProgram = QCoreApplication::applicationDirPath();
        const QString buildFolder = QDir(QStringLiteral(KALVOR_PRINT_MODULE_DIR)).absolutePath();
        QStringList folders{besideProgram};
        if (besideProgram.startsWith(buildFolder + u'/'))
            folders << buildFolder;
        for (const QString &folder : std::as_const(folders)) {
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
