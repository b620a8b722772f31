#include <QApplication>
#include <QIcon>

#include "app/FMain.h"
#include "app/program.h"

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KalvorCalc"));
    QApplication::setOrganizationName(QStringLiteral("Kalvor GmbH"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/appicon.png")));

    kalvor::Program program(QCoreApplication::applicationDirPath(),
                            kalvor::Program::systemDecimalSeparator());
    QObject::connect(program.FormMain(), &kalvor::TFormMain::closed, &application,
                     &QApplication::quit);
    program.FormMain()->show();
    return application.exec();
}
