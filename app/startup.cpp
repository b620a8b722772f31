/*
 * Runs the program as main does, with three additions: the program's own font configuration before
 * the application object exists, a settings folder that can replace the searched one, and a hook
 * that sees the main menu before it is shown.
 */
#include "startup.h"

#include <QApplication>
#include <QIcon>
#include <QStandardPaths>

#include "app/FMain.h"
#include "app/dialogs.h"
#include "app/fonts.h"
#include "app/pictures.h"
#include "app/program.h"

namespace kalvor {

int runProgram(int &argc, char **argv, const StartOptions &options)
{
    // The fonts must be configured before QApplication exists. A false result leaves the system's
    // configuration in use, so the result is ignored.
    useOwnFontConfiguration();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KalvorCalc"));
    QApplication::setOrganizationName(QStringLiteral("Kalvor GmbH"));
    QApplication::setWindowIcon(QIcon(picture("appicon")));

    QString problem;
    // A given folder skips settingsFolder entirely, so problem stays empty and no message is
    // shown.
    const QString folder =
        !options.settingsFolder.isEmpty()
            ? options.settingsFolder
            : Program::settingsFolder(
                  QCoreApplication::applicationDirPath(),
                  QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), problem);
    Program program(folder, Program::systemDecimalSeparator());
    if (!problem.isEmpty())
        showMessage(program.FormMain(), problem);
    QObject::connect(program.FormMain(), &TFormMain::closed, &application, &QApplication::quit);
    // The hook gets the built main menu while it is still hidden, before the event loop starts.
    if (options.beforeShow)
        options.beforeShow(program.FormMain());
    program.FormMain()->show();
    return application.exec();
}

} // namespace kalvor
