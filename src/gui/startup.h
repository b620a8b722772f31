#pragma once

#include <functional>

#include <QString>

namespace kalvor {

class MainWindow;

struct StartOptions
{
    // The folder of the settings file; empty for the usual one (Program::settingsFolder).
    QString settingsFolder;
    // Called with the main menu just before it is first shown.
    std::function<void(MainWindow *)> beforeShow;
};

// The program from start to end: the application, the single instances, the main menu
// and the event loop. Returns the exit code.
int runProgram(int &argc, char **argv, const StartOptions &options = {});

} // namespace kalvor
