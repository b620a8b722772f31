#pragma once

#include <memory>
#include <vector>

#include <QString>

class QTranslator;

#include "data/settingsstore.h"

namespace kalvor {

class LimitsTableWindow;
class MainWindow;
class RecordsWindow;
class LanguageWindow;
class SettingsModel;
class SettingsWindow;
class En12266Window;
class Iec60534Window;
class OtherStandardsWindow;
class Translator;

// The program's single instances, created in one place: the main menu, the language chooser,
// the data module on the settings file in databaseFolder, the settings model and its editor, the
// three calculators, the test records and the limits table, in that order; destroyed with the
// main menu first and the rest in reverse.
class Program
{
public:
    Program(const QString &databaseFolder, const QString &decimalSeparator);
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // The decimal separator of the user's regional settings.
    static QString systemDecimalSeparator();

    // Stores the calculators' inputs as closing the program does: the session is about to end
    // (the session manager asks, or a signal came), and what follows may not come back here.
    enum class Focus { Clean, Leave };
    // Focus::Leave skips handing the focused editor's text over, for when the windows can no
    // longer be asked anything (the display is gone): its text is then stored if it is a number.
    void saveInputs(Focus focus = Focus::Clean);

    // The windows, their controls made: asking for a window builds it as opening it would.
    MainWindow *mainWindow() const;
    LanguageWindow *languageWindow() const;
    SettingsStore *settingsStore() const { return m_data.get(); }
    SettingsModel *settings() const { return m_settings.get(); }
    SettingsWindow *settingsWindow() const;
    En12266Window *en12266Window() const;
    Iec60534Window *iec60534Window() const;
    OtherStandardsWindow *otherStandardsWindow() const;
    RecordsWindow *recordsWindow() const;
    Translator *translator() const { return m_translator.get(); }
    LimitsTableWindow *limitsTableWindow() const;

private:
    // The windows meet here: each tells what it wants, the program carries it out.
    void connectWindows();
    // Tells the user about the settings file in the current language; what the data module
    // finds while the windows are still being made waits until a language is applied.
    void reportDataProblem(const DataProblem &problem);
    // A language for every window, and for Qt's own dialogs (file, print, message boxes).
    void setLanguage(const QString &code);

    std::unique_ptr<Translator> m_translator;
    std::unique_ptr<QTranslator> m_qtTexts; // Qt's German, installed while German is chosen
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<LanguageWindow> m_languageWindow;
    std::unique_ptr<SettingsStore> m_data;
    std::unique_ptr<SettingsModel> m_settings;
    std::unique_ptr<SettingsWindow> m_settingsWindow;
    std::unique_ptr<En12266Window> m_en12266Window;
    std::unique_ptr<Iec60534Window> m_iec60534Window;
    std::unique_ptr<OtherStandardsWindow> m_otherStandardsWindow;
    std::unique_ptr<RecordsWindow> m_recordsWindow;
    std::unique_ptr<LimitsTableWindow> m_limitsTableWindow;
    std::vector<DataProblem> m_pendingProblems;
    bool m_started = false;
};

} // namespace kalvor
