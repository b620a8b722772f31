// The yardstick: a Qt Widgets program that shows one empty 320 × 548 window.
#include <QApplication>
#include <QWidget>

#include "firstframe.h"

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(320, 548);
    window.installEventFilter(new QuitOnFirstFrame(&window));
    window.show();
    return application.exec();
}
