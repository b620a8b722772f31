// The program's own start-up, from process start until the main window has painted, on the
// settings folder given as the first argument.
#include "app/FMain.h"
#include "app/startup.h"
#include "bench/firstframe.h"

int main(int argc, char **argv)
{
    kalvor::StartOptions options;
    if (argc > 1)
        options.settingsFolder = QString::fromLocal8Bit(argv[1]);
    options.beforeShow = [](kalvor::TFormMain *mainMenu) {
        mainMenu->installEventFilter(new QuitOnFirstFrame(mainMenu));
    };
    return kalvor::runProgram(argc, argv, options);
}
