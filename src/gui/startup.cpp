#include "startup.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QIcon>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QStandardPaths>

#include "gui/windows/mainwindow.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/pictures.h"
#include "gui/program.h"
#include "data/settingsfile.h"

namespace kalvor {

namespace {

// The write end of a pipe that the signal handler writes one byte into; the event loop reads
// it and ends the program as closing the main window does.
int g_signalWrite = -1;

void onEndingSignal(int)
{
    const char byte = 1;
    const ssize_t written = write(g_signalWrite, &byte, 1);
    (void)written; // a full pipe already holds a request
}

// Logout, shutdown (SIGTERM), a closed terminal (SIGHUP) or Ctrl+C end the program as a close
// of the main window does, so the inputs typed into an open calculator are stored.
class EndingSignals
{
public:
    explicit EndingSignals(QObject *context, const std::function<void()> &end)
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        g_signalWrite = ends[1];
        m_read = ends[0];
        m_notifier = std::make_unique<QSocketNotifier>(m_read, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, context, [this, end] {
            char bytes[16];
            while (read(m_read, bytes, sizeof bytes) > 0) {
            }
            end();
        });
        struct sigaction action = {};
        action.sa_handler = onEndingSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signal : {SIGTERM, SIGHUP, SIGINT})
            sigaction(signal, &action, nullptr);
    }
    ~EndingSignals()
    {
        struct sigaction action = {};
        action.sa_handler = SIG_DFL;
        for (int signal : {SIGTERM, SIGHUP, SIGINT})
            sigaction(signal, &action, nullptr);
        m_notifier.reset();
        if (m_read >= 0) {
            close(m_read);
            close(g_signalWrite);
            g_signalWrite = -1;
        }
    }
    EndingSignals(const EndingSignals &) = delete;
    EndingSignals &operator=(const EndingSignals &) = delete;

private:
    int m_read = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

// The running program, for the one end that passes it by: a lost X server makes Qt call exit()
// from within the event loop, so nothing of the stack unwinds and only exit handlers run.
Program *g_running = nullptr;

void saveOnLostDisplay()
{
    if (g_running)
        g_running->saveInputs(Program::Focus::Leave);
}

} // namespace

int runProgram(int &argc, char **argv, const StartOptions &options)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KalvorCalc"));
    QApplication::setOrganizationName(QStringLiteral("Kalvor GmbH"));
    QApplication::setWindowIcon(QIcon(picture("appicon")));

    const QString folder =
        !options.settingsFolder.isEmpty()
            ? options.settingsFolder
            : settingsFolder(QCoreApplication::applicationDirPath(),
                             QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    Program program(folder, Program::systemDecimalSeparator());
    // exit(), not quit(): quit() first asks every open window to close, and a calculator only
    // hides when asked, which would keep the program running.
    QObject::connect(program.mainWindow(), &MainWindow::closed, &application,
                     [] { QCoreApplication::exit(0); });
    const EndingSignals endingSignals(&application, [&program] { program.mainWindow()->close(); });
    // The session manager asks before logout; the session may end without a close after it.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &application,
                     [&program](QSessionManager &) { program.saveInputs(); });
    g_running = &program;
    static const bool exitHandler = std::atexit(saveOnLostDisplay) == 0;
    Q_UNUSED(exitHandler);
    if (options.beforeShow)
        options.beforeShow(program.mainWindow());
    program.mainWindow()->show();
    const int code = application.exec();
    g_running = nullptr; // a normal end: the program stores its inputs as it goes
    return code;
}

} // namespace kalvor
