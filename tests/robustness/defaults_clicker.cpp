// Clicks "Load Default Values" in the settings window, answers Yes, and does it again, until it
// is killed. Before each click the seat table holds a long table of its own, so that a kill
// finds either that table or the twelve factory rows in the file, or something in between when
// the defaults are not written as one.
//   defaults_clicker FOLDER
#include <cstdio>

#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QtTest>

#include "gui/widgets/listrow.h"
#include "gui/program.h"
#include "data/settingsstore.h"
#include "guitest.h"
#include "gui/windows/settingswindow.h"

// The rows of the seat table before each click; the test counts on this number.
constexpr int kOwnSeatRows = 2000;

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: defaults_clicker FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    kalvor::Program program(QString::fromLocal8Bit(argv[1]), QStringLiteral("."));
    kalvortest::DialogAnswerer answers;
    kalvor::SettingsWindow *settings = program.settingsWindow();
    settings->show();
    auto *defaults = settings->findChild<kalvor::ListRow *>(QStringLiteral("ListDefaultValues"));
    if (!defaults)
        return 1;

    std::vector<QVariantList> own;
    for (int i = 0; i < kOwnSeatRows; ++i)
        own.push_back({QVariant(), 1000.0 + i, double(i)});
    if (write(STDOUT_FILENO, "ready\n", 6) != 6)
        return 1;
    for (;;) {
        if (!program.settingsStore()->seatTable()->replaceRows(own).ok())
            return 1;
        answers.expect(QMessageBox::Yes);
        QTest::mouseClick(defaults, Qt::LeftButton);
    }
}
