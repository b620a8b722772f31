// A second yardstick: the same empty window with one line of text, which costs the font set-up
// (fontconfig and a font engine) that any window with text pays.
#include <QApplication>
#include <QLabel>

#include "firstframe.h"

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("LEAK Calculator"));
    window.setFixedSize(320, 548);
    window.installEventFilter(new QuitOnFirstFrame(&window));
    window.show();
    return application.exec();
}
