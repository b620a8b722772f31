/*
 * Creates the program's windows, data module and settings model, joins their signals in one place,
 * and applies a language before any message is shown. The constructor's order matters: the
 * translator exists first, the data module reports problems through reportDataProblem, which
 * queues them until m_started is set, and the language is applied only after every window is
 * attached. Window accessors build a window's controls on demand through built, while saveInputs
 * stores only windows already built. The destructor removes Qt's translator before deleting it and
 * frees the windows in a fixed order.
 */
#include "program.h"

#include <QFile>
#include <QDir>
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <utility>

#include "gui/windows/mainwindow.h"
#include "gui/windows/calculatorwindow.h"
#include "gui/widgets/dialogs.h"
#include "data/settingsstore.h"
#include "data/settingsfile.h"
#include "data/table.h"
#include "gui/windows/en12266window.h"
#include "gui/translator.h"
#include "gui/windows/languagewindow.h"
#include "gui/windows/iec60534window.h"
#include "gui/windows/limitstablewindow.h"
#include "gui/windows/otherstandardswindow.h"
#include "gui/windows/recordswindow.h"
#include "data/recordstore.h"
#include "gui/windows/settingswindow.h"
#include "gui/models/settingsmodel.h"

namespace kalvor {

Program::Program(const QString &databaseFolder, const QString &decimalSeparator)
    : m_translator(std::make_unique<Translator>())
{
    m_mainWindow = std::make_unique<MainWindow>();
    m_languageWindow = std::make_unique<LanguageWindow>();
    // Problems found while the settings file is read arrive here before any language is applied;
    // reportDataProblem queues them while m_started is false.
    m_data = std::make_unique<SettingsStore>(
        databaseFolder, decimalSeparator,
        [this](const DataProblem &problem) { reportDataProblem(problem); });
    m_settings = std::make_unique<SettingsModel>(m_data.get());
    m_settingsWindow = std::make_unique<SettingsWindow>(m_settings.get());
    // The calculators take their configuration from the settings as they are being edited.
    const LiveSettingsSource settings = [model = m_settings.get()] { return model->live(); };
    m_en12266Window = std::make_unique<En12266Window>(m_data.get(), settings, decimalSeparator);
    m_iec60534Window = std::make_unique<Iec60534Window>(m_data.get(), settings, decimalSeparator);
    m_otherStandardsWindow =
        std::make_unique<OtherStandardsWindow>(m_data.get(), settings, decimalSeparator);
    m_recordsWindow = std::make_unique<RecordsWindow>(m_data.get(), decimalSeparator);
    m_limitsTableWindow = std::make_unique<LimitsTableWindow>();

    // Connections are made before any language is set, so the languageChosen signal already
    // reaches setLanguage.
    connectWindows();
    // Only now, with all five screens there, does a language reach them. The windows make
    // their controls when first opened; until then the stored language is the one to show.
    m_translator->attach(Screen::Main, m_mainWindow.get());
    m_translator->attach(Screen::Settings, m_settingsWindow.get());
    m_translator->attach(Screen::Standard12266, m_en12266Window.get());
    m_translator->attach(Screen::Standard60534_4, m_iec60534Window.get());
    m_translator->attach(Screen::Records, m_recordsWindow.get());
    // Its results block and messages are EN 12266's.
    m_translator->attachAlso(Screen::Standard12266, m_otherStandardsWindow.get());
    // A file from elsewhere may hold another code: the texts are English then, and the stored
    // code stays as it is.
    const QString language = m_settings->language();
    // An unknown stored code shows English while the stored code stays unchanged.
    setLanguage(languageFromCode(language.toStdString()) ? language : QStringLiteral("EN"));
    m_started = true;
    // std::exchange empties the queue before reporting, and m_started is already true, so each
    // queued problem goes straight to a message box.
    for (const DataProblem &problem : std::exchange(m_pendingProblems, {}))
        reportDataProblem(problem);
}

void Program::connectWindows()
{
    // Shows, raises and activates, so a window already open but behind others comes to the front.
    const auto bringUp = [](QWidget *window) {
        window->show();
        window->raise();
        window->activateWindow();
    };
    MainWindow *menu = m_mainWindow.get();
    QObject::connect(menu, &MainWindow::activated, menu, [this, bringUp] {
        // While no language has been picked, the chooser comes to the front.
        if (m_settings->isFirstRun())
            bringUp(m_languageWindow.get());
    });
    QObject::connect(menu, &MainWindow::standard60534Requested, menu, [this, bringUp] {
        // Every open of this window starts at its first page.
        m_iec60534Window->showFirstPage();
        bringUp(m_iec60534Window.get());
    });
    QObject::connect(menu, &MainWindow::standard12266Requested, menu,
                     [this, bringUp] { bringUp(m_en12266Window.get()); });
    QObject::connect(menu, &MainWindow::otherStandardsRequested, menu,
                     [this, bringUp] { bringUp(m_otherStandardsWindow.get()); });
    QObject::connect(menu, &MainWindow::settingsRequested, menu, [this, bringUp] {
        bringUp(m_settingsWindow.get());
        // beginEdit comes after the window is brought up, on each open of the settings.
        m_settings->beginEdit();
    });
    // A calculator's record goes to the store (a failed save is told by the store), its
    // verdict follows the settings as they are edited, and its limits table goes to the
    // table's window.
    for (CalculatorWindow *calculator :
         {static_cast<CalculatorWindow *>(m_en12266Window.get()),
          static_cast<CalculatorWindow *>(m_iec60534Window.get()),
          static_cast<CalculatorWindow *>(m_otherStandardsWindow.get())}) {
        QObject::connect(calculator, &CalculatorWindow::recordRequested, calculator,
                         [this, calculator](const TestRecord &record) {
                             // recordSaved is called only when the store reports success; a
                             // failure leaves the calculator as it was.
                             if (m_data->records()->add(record).ok())
                                 calculator->recordSaved();
                         });
        // The model is the connection's context, so the link ends when the model is destroyed.
        QObject::connect(m_settings.get(), &SettingsModel::changed, calculator->model(),
                         &CalculatorModel::settingsChanged);
        QObject::connect(calculator, &CalculatorWindow::limitsTableRequested,
                         m_limitsTableWindow.get(), [this, bringUp](const LimitsTable &table) {
                             // The table window takes the current language before the table is
                             // filled, as it may not have been shown before.
                             m_limitsTableWindow->setLanguage(m_translator->language());
                             m_limitsTableWindow->showTable(table);
                             bringUp(m_limitsTableWindow.get());
                         });
    }
    QObject::connect(menu, &MainWindow::recordsRequested, menu, [this, bringUp] {
        m_recordsWindow->showList();
        bringUp(m_recordsWindow.get());
    });
    QObject::connect(m_settingsWindow.get(), &SettingsWindow::languageChosen,
                     m_settingsWindow.get(), [this](const QString &code) { setLanguage(code); });
    QObject::connect(m_settings.get(), &SettingsModel::defaultsLoaded, m_iec60534Window.get(),
                     &Iec60534Window::setDefaultFactors);
    LanguageWindow *chooser = m_languageWindow.get();
    QObject::connect(chooser, &LanguageWindow::languagePicked, chooser,
                     [this, chooser](const QString &code) {
                         // When the pick cannot be stored the chooser stays, to be tried again.
                         if (!m_settings->storeLanguageChoice(code))
                             return;
                         setLanguage(code);
                         chooser->hide();
                     });
}

void Program::setLanguage(const QString &code)
{
    // The language is read back from the translator, so the windows get what it resolved the code
    // to.
    m_translator->SetLanguage(code);
    const Language language = m_translator->language();
    m_languageWindow->setLanguage(language);
    m_limitsTableWindow->setLanguage(language);
    // Qt's German texts are loaded once and stay installed while German is chosen. If loading or
    // installing fails, m_qtTexts stays empty and the next German pick tries again.
    if (language == Language::German && !m_qtTexts) {
        // Read only when German is chosen, so that an English start reads nothing more.
        auto texts = std::make_unique<QTranslator>();
        if (texts->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
            QCoreApplication::installTranslator(texts.get()))
            m_qtTexts = std::move(texts);
    } else if (language != Language::German && m_qtTexts) {
        // Removed before it is freed, so Qt holds no pointer to a deleted translator.
        QCoreApplication::removeTranslator(m_qtTexts.get());
        m_qtTexts.reset();
    }
}

void Program::saveInputs(Focus focus)
{
    // An editor being typed into hands its cleaned text over first, as when the user leaves it.
    if (focus == Focus::Clean) {
        // Clearing the focus makes the focused editor hand over its text before the windows store
        // their values.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
    }
    // A window never built holds no user input, so only built windows are asked to store.
    if (m_en12266Window->isBuilt())
        m_en12266Window->storeValues();
    if (m_iec60534Window->isBuilt())
        m_iec60534Window->storeValues();
    if (m_otherStandardsWindow->isBuilt())
        m_otherStandardsWindow->storeValues();
}

void Program::reportDataProblem(const DataProblem &problem)
{
    // Before the constructor ends there may be no language applied, so the problem is queued.
    if (!m_started) {
        m_pendingProblems.push_back(problem);
        return;
    }
    showMessage(m_mainWindow.get(), problem.text(m_translator->language()));
}

Program::~Program()
{
    // Removed first, so Qt holds no pointer to the translator when m_qtTexts is freed after this
    // body.
    if (m_qtTexts)
        QCoreApplication::removeTranslator(m_qtTexts.get());
    // The main window goes first, the language chooser last; m_translator, declared first, is
    // destroyed after them all.
    m_mainWindow.reset();
    m_limitsTableWindow.reset();
    m_recordsWindow.reset();
    m_otherStandardsWindow.reset();
    m_iec60534Window.reset();
    m_en12266Window.reset();
    m_settingsWindow.reset();
    m_settings.reset();
    m_data.reset();
    m_languageWindow.reset();
}

namespace {

// Builds the window's controls if they are not yet made, then returns it still owned by the
// unique_ptr.
template <typename Form> Form *built(const std::unique_ptr<Form> &form)
{
    form->ensureBuilt();
    return form.get();
}

} // namespace

MainWindow *Program::mainWindow() const
{
    return built(m_mainWindow);
}
LanguageWindow *Program::languageWindow() const
{
    return built(m_languageWindow);
}
SettingsWindow *Program::settingsWindow() const
{
    return built(m_settingsWindow);
}
En12266Window *Program::en12266Window() const
{
    return built(m_en12266Window);
}
Iec60534Window *Program::iec60534Window() const
{
    return built(m_iec60534Window);
}
OtherStandardsWindow *Program::otherStandardsWindow() const
{
    return built(m_otherStandardsWindow);
}
RecordsWindow *Program::recordsWindow() const
{
    return built(m_recordsWindow);
}

LimitsTableWindow *Program::limitsTableWindow() const
{
    return built(m_limitsTableWindow);
}

QString Program::systemDecimalSeparator()
{
    // Read from the system locale at each call, not from the program's chosen language.
    return QLocale::system().decimalPoint();
}

} // namespace kalvor
