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
    m_formMain = std::make_unique<MainWindow>();
    m_formSelectLanguage = std::make_unique<LanguageWindow>();
    m_data = std::make_unique<SettingsStore>(
        databaseFolder, decimalSeparator,
        [this](const DataProblem &problem) { reportDataProblem(problem); });
    m_settings = std::make_unique<SettingsModel>(m_data.get());
    m_formSettings = std::make_unique<SettingsWindow>(m_settings.get());
    // The calculators take their configuration from the settings as they are being edited.
    const LiveSettingsSource settings = [model = m_settings.get()] { return model->live(); };
    m_formStandard12266 = std::make_unique<En12266Window>(m_data.get(), settings, decimalSeparator);
    m_formStandard60534_4 =
        std::make_unique<Iec60534Window>(m_data.get(), settings, decimalSeparator);
    m_formOtherStandards =
        std::make_unique<OtherStandardsWindow>(m_data.get(), settings, decimalSeparator);
    m_formRecords = std::make_unique<RecordsWindow>(m_data.get(), decimalSeparator);
    m_formLimitsTable = std::make_unique<LimitsTableWindow>();

    connectWindows();
    // Only now, with all five screens there, does a language reach them. The windows make
    // their controls when first opened; until then the stored language is the one to show.
    m_translator->attach(Screen::Main, m_formMain.get());
    m_translator->attach(Screen::Settings, m_formSettings.get());
    m_translator->attach(Screen::Standard12266, m_formStandard12266.get());
    m_translator->attach(Screen::Standard60534_4, m_formStandard60534_4.get());
    m_translator->attach(Screen::Records, m_formRecords.get());
    // Its results block and messages are EN 12266's.
    m_translator->attachAlso(Screen::Standard12266, m_formOtherStandards.get());
    // A file from elsewhere may hold another code: the texts are English then, and the stored
    // code stays as it is.
    const QString language = m_settings->language();
    setLanguage(languageFromCode(language.toStdString()) ? language : QStringLiteral("EN"));
    m_started = true;
    for (const DataProblem &problem : std::exchange(m_pendingProblems, {}))
        reportDataProblem(problem);
}

void Program::connectWindows()
{
    const auto bringUp = [](QWidget *window) {
        window->show();
        window->raise();
        window->activateWindow();
    };
    MainWindow *menu = m_formMain.get();
    QObject::connect(menu, &MainWindow::activated, menu, [this, bringUp] {
        // While no language has been picked, the chooser comes to the front.
        if (m_settings->isFirstRun())
            bringUp(m_formSelectLanguage.get());
    });
    QObject::connect(menu, &MainWindow::standard60534Requested, menu, [this, bringUp] {
        m_formStandard60534_4->showFirstPage();
        bringUp(m_formStandard60534_4.get());
    });
    QObject::connect(menu, &MainWindow::standard12266Requested, menu,
                     [this, bringUp] { bringUp(m_formStandard12266.get()); });
    QObject::connect(menu, &MainWindow::otherStandardsRequested, menu,
                     [this, bringUp] { bringUp(m_formOtherStandards.get()); });
    QObject::connect(menu, &MainWindow::settingsRequested, menu, [this, bringUp] {
        bringUp(m_formSettings.get());
        m_settings->beginEdit();
    });
    // A calculator's record goes to the store (a failed save is told by the store), its
    // verdict follows the settings as they are edited, and its limits table goes to the
    // table's window.
    for (CalculatorWindow *calculator :
         {static_cast<CalculatorWindow *>(m_formStandard12266.get()),
          static_cast<CalculatorWindow *>(m_formStandard60534_4.get()),
          static_cast<CalculatorWindow *>(m_formOtherStandards.get())}) {
        QObject::connect(calculator, &CalculatorWindow::recordRequested, calculator,
                         [this, calculator](const TestRecord &record) {
                             if (m_data->records()->add(record).ok())
                                 calculator->recordSaved();
                         });
        QObject::connect(m_settings.get(), &SettingsModel::changed, calculator,
                         &CalculatorWindow::settingsChanged);
        QObject::connect(calculator, &CalculatorWindow::limitsTableRequested,
                         m_formLimitsTable.get(), [this, bringUp](const LimitsTable &table) {
                             m_formLimitsTable->setLanguage(m_translator->language());
                             m_formLimitsTable->showTable(table);
                             bringUp(m_formLimitsTable.get());
                         });
    }
    QObject::connect(menu, &MainWindow::recordsRequested, menu, [this, bringUp] {
        m_formRecords->showList();
        bringUp(m_formRecords.get());
    });
    QObject::connect(m_formSettings.get(), &SettingsWindow::languageChosen, m_formSettings.get(),
                     [this](const QString &code) { setLanguage(code); });
    QObject::connect(m_settings.get(), &SettingsModel::defaultsLoaded, m_formStandard60534_4.get(),
                     &Iec60534Window::setDefaultFactors);
    LanguageWindow *chooser = m_formSelectLanguage.get();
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
    m_translator->SetLanguage(code);
    const Language language = m_translator->language();
    m_formSelectLanguage->setLanguage(language);
    m_formLimitsTable->setLanguage(language);
    if (language == Language::German && !m_qtTexts) {
        // Read only when German is chosen, so that an English start reads nothing more.
        auto texts = std::make_unique<QTranslator>();
        if (texts->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
            QCoreApplication::installTranslator(texts.get()))
            m_qtTexts = std::move(texts);
    } else if (language != Language::German && m_qtTexts) {
        QCoreApplication::removeTranslator(m_qtTexts.get());
        m_qtTexts.reset();
    }
}

void Program::saveInputs(Focus focus)
{
    // An editor being typed into hands its cleaned text over first, as when the user leaves it.
    if (focus == Focus::Clean) {
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
    }
    if (m_formStandard12266->isBuilt())
        m_formStandard12266->storeValues();
    if (m_formStandard60534_4->isBuilt())
        m_formStandard60534_4->storeValues();
    if (m_formOtherStandards->isBuilt())
        m_formOtherStandards->storeValues();
}

void Program::reportDataProblem(const DataProblem &problem)
{
    if (!m_started) {
        m_pendingProblems.push_back(problem);
        return;
    }
    showMessage(m_formMain.get(), problem.text(m_translator->language()));
}

Program::~Program()
{
    if (m_qtTexts)
        QCoreApplication::removeTranslator(m_qtTexts.get());
    m_formMain.reset();
    m_formLimitsTable.reset();
    m_formRecords.reset();
    m_formOtherStandards.reset();
    m_formStandard60534_4.reset();
    m_formStandard12266.reset();
    m_formSettings.reset();
    m_settings.reset();
    m_data.reset();
    m_formSelectLanguage.reset();
}

namespace {

template <typename Form> Form *built(const std::unique_ptr<Form> &form)
{
    form->ensureBuilt();
    return form.get();
}

} // namespace

MainWindow *Program::FormMain() const
{
    return built(m_formMain);
}
LanguageWindow *Program::FormSelectLanguage() const
{
    return built(m_formSelectLanguage);
}
SettingsWindow *Program::FormSettings() const
{
    return built(m_formSettings);
}
En12266Window *Program::FormStandard12266() const
{
    return built(m_formStandard12266);
}
Iec60534Window *Program::FormStandard60534_4() const
{
    return built(m_formStandard60534_4);
}
OtherStandardsWindow *Program::FormOtherStandards() const
{
    return built(m_formOtherStandards);
}
RecordsWindow *Program::FormRecords() const
{
    return built(m_formRecords);
}

LimitsTableWindow *Program::FormLimitsTable() const
{
    return built(m_formLimitsTable);
}

QString Program::systemDecimalSeparator()
{
    return QLocale::system().decimalPoint();
}

} // namespace kalvor
