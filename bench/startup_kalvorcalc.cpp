// The program's own start-up, from process start until the main window has painted.
#include <QApplication>

#include "app/FMain.h"
#include "app/program.h"
#include "bench/firstframe.h"

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationDirPath();
    kalvor::Program program(folder, kalvor::Program::systemDecimalSeparator());
    program.FormMain()->installEventFilter(new QuitOnFirstFrame(program.FormMain()));
    program.FormMain()->show();
    return application.exec();
}
