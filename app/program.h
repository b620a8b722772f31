#pragma once

#include <memory>
#include <vector>

#include <QString>

class QTranslator;

#include "data/FData.h"

namespace kalvor {

class TFormLimitsTable;
class TFormMain;
class TFormRecords;
class TFormSelectLanguage;
class TFormSettings;
class TFormStandard12266;
class TFormStandard60534_4;
class TKalvorTranslator;

// The program's single instances, created in one place: the main menu, the language chooser,
// the data module on the settings file in databaseFolder, the settings editor, the two
// calculators and the test records, in that order; destroyed with the main menu first and the rest
// in reverse.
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
    TFormMain *FormMain() const;
    TFormSelectLanguage *FormSelectLanguage() const;
    TDMData *DMData() const { return m_data.get(); }
    TFormSettings *FormSettings() const;
    TFormStandard12266 *FormStandard12266() const;
    TFormStandard60534_4 *FormStandard60534_4() const;
    TFormRecords *FormRecords() const;
    TKalvorTranslator *translator() const { return m_translator.get(); }
    TFormLimitsTable *FormLimitsTable() const;

private:
    // The windows meet here: each tells what it wants, the program carries it out.
    void connectWindows();
    // Tells the user about the settings file in the current language; what the data module
    // finds while the windows are still being made waits until a language is applied.
    void reportDataProblem(const DataProblem &problem);
    // A language for every window, and for Qt's own dialogs (file, print, message boxes).
    void setLanguage(const QString &code);

    std::unique_ptr<TKalvorTranslator> m_translator;
    std::unique_ptr<QTranslator> m_qtTexts; // Qt's German, installed while German is chosen
    std::unique_ptr<TFormMain> m_formMain;
    std::unique_ptr<TFormSelectLanguage> m_formSelectLanguage;
    std::unique_ptr<TDMData> m_data;
    std::unique_ptr<TFormSettings> m_formSettings;
    std::unique_ptr<TFormStandard12266> m_formStandard12266;
    std::unique_ptr<TFormStandard60534_4> m_formStandard60534_4;
    std::unique_ptr<TFormRecords> m_formRecords;
    std::unique_ptr<TFormLimitsTable> m_formLimitsTable;
    std::vector<DataProblem> m_pendingProblems;
    bool m_started = false;
};

} // namespace kalvor
