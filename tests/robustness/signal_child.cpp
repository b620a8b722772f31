// The whole program on a settings folder, with inputs, a measurement and a record form typed
// into the IEC 60534-4 window and one editor still being typed into; it says "ready" and waits for
// the signal that ends it.
//   signal_child FOLDER
#include <cstdio>

#include <unistd.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "gui/windows/mainwindow.h"
#include "gui/startup.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: signal_child FOLDER\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    kalvor::StartOptions options;
    options.settingsFolder = QString::fromLocal8Bit(argv[1]);
    options.beforeShow = [](kalvor::MainWindow *menu) {
        QTimer::singleShot(0, menu, [menu] {
            QTest::mouseClick(menu->findChild<QPushButton *>(QStringLiteral("BStandard60534_4")),
                              Qt::LeftButton);
            QWidget *iec = nullptr;
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->objectName() == QLatin1String("FormStandard60534_4"))
                    iec = window;
            QApplication::setActiveWindow(iec);
            QTest::mouseClick(iec->findChild<QPushButton *>(QStringLiteral("BActivateLeakClass")),
                              Qt::LeftButton);
            const auto typeInto = [](QLineEdit *field, const char *text) {
                QTest::mouseClick(field, Qt::LeftButton);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
            };
            typeInto(iec->findChild<QComboBox *>(QStringLiteral("EClass1KVS"))->lineEdit(), "63");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // The measurement and the record form, half typed: kept with the inputs.
            typeInto(iec->findChild<QLineEdit *>(QStringLiteral("EMeasured")), "0.45");
            for (const auto &[name, text] :
                 {std::pair{"EValveTag", "FV-7 \"north\""}, std::pair{"ESerialNumber", "SN-0042"},
                  std::pair{"EOperator", "J. Weiß"}})
                QTest::keyClicks(iec->findChild<QLineEdit *>(QString::fromLatin1(name)),
                                 QString::fromUtf8(text));
            // Still being typed into when the signal comes: stored cleaned, as at a close.
            typeInto(iec->findChild<QLineEdit *>(QStringLiteral("EClass1POUT")), "-2.5 bar");
            if (write(STDOUT_FILENO, "ready\n", 6) != 6)
                std::_Exit(1);
        });
    };
    return kalvor::runProgram(argc, argv, options);
}
