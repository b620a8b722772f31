// The program's own start-up, from process start until the main window has painted, on the
// settings folder given as the first argument.
#include "gui/windows/mainwindow.h"
#include "gui/startup.h"
#include "firstframe.h"

int main(int argc, char **argv)
{
    kalvor::StartOptions options;
    if (argc > 1)
        options.settingsFolder = QString::fromLocal8Bit(argv[1]);
    options.beforeShow = [](kalvor::MainWindow *mainMenu) {
        mainMenu->installEventFilter(new QuitOnFirstFrame(mainMenu));
    };
    return kalvor::runProgram(argc, argv, options);
}
