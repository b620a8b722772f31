/*
 * Starts the program: names the application, finds the settings folder, builds the Program with
 * the system's decimal mark, shows the main menu and quits when it closes.
 */
#include <QApplication>
#include <QIcon>
#include <QStandardPaths>

#include "app/FMain.h"
#include "app/dialogs.h"
#include "app/pictures.h"
#include "app/program.h"

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // The name and organisation are set before writableLocation is called, because the
    // AppDataLocation path is built from them.
    QApplication::setApplicationName(QStringLiteral("KalvorCalc"));
    QApplication::setOrganizationName(QStringLiteral("Kalvor GmbH"));
    QApplication::setWindowIcon(QIcon(kalvor::picture("appicon")));

    QString problem;
    const QString folder = kalvor::Program::settingsFolder(
        QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), problem);
    kalvor::Program program(folder, kalvor::Program::systemDecimalSeparator());
    // A problem reported by settingsFolder is shown only after Program exists, so that the main
    // menu can serve as the message's parent.
    if (!problem.isEmpty())
        kalvor::showMessage(program.FormMain(), problem);
    QObject::connect(program.FormMain(), &kalvor::TFormMain::closed, &application,
                     &QApplication::quit);
    program.FormMain()->show();
    return application.exec();
}
