// The translator over the four screens: every target in both languages, the texts it must not
// touch, codes it must refuse, and the first-run path from the chooser to a restart.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "gui/windows/mainwindow.h"
#include "gui/widgets/listrow.h"
#include "gui/widgets/numberfield.h"
#include "gui/widgets/switch.h"
#include "data/settingsstore.h"
#include "gui/windows/en12266window.h"
#include "guitest.h"
#include "gui/translator.h"
#include "gui/windows/languagewindow.h"
#include "gui/windows/iec60534window.h"
#include "gui/windows/recordswindow.h"
#include "gui/windows/settingswindow.h"
#include "gui/models/settingsmodel.h"

using namespace kalvor;
using namespace kalvortest;

namespace {

// Checks that the translator switches every listed target between English and German on the four
// screens, leaves a set of texts alone, refuses codes other than the two it knows, and that the
// first-run language chooser stores its choice across a restart. The kExpected table drives most
// of the checks: screen() maps a row's screen name to a window, and shown() reads the row's target
// through shownIn(). fixedTexts() takes a snapshot of the untranslated texts before a switch, and
// that snapshot is compared again after each switch. Some slots reset m_program and call start()
// again, so that a restart runs on the same settings file.
struct Expected
{
    // Screen name as written in the table. screen() knows "Main", "Settings" and "Standard12266",
    // and sends any other name to the 60534-4 window.
    const char *screen;
    // Object name of a child control, or a message key when it starts with "Message". Message keys
    // are read through PhoneForm::message() rather than found as children.
    const char *target;
    // -1 for a control with one text. Otherwise it is the header column of a grid or the item row
    // of a combo box, e.g. SeatGrid 2 is the third column header.
    int index;
    // UTF-8 text expected in English. The comparisons convert it with QString::fromUtf8 so that
    // umlauts and the degree sign match.
    const char *english;
    // UTF-8 text expected in German, compared after SetLanguage("DE") in the same way as the
    // English column.
    const char *german;
};

// The texts every target must show, written out here rather than taken from the program.
const Expected kExpected[] = {
    {"Main", "LName", -1, "LEAK Calculator", "Leckage Rechner"},
    {"Main", "LSelectStandard", -1, "Select standard", "Norm wählen"},
    {"Settings", "Message_ListSeatClick", -1, "This is an expert setting, do you wish to continue?",
     "Experteneinstellung, möchten Sie fortfahren?"},
    {"Settings", "Message_ListSetDefaultValues", -1,
     "Are you sure you want to load default settings values?",
     "Möchten Sie die Standard Werte laden?"},
    {"Settings", "BCancel", -1, "Cancel", "Abbrechen"},
    {"Settings", "BSave", -1, "Save", "Speichern"},
    {"Settings", "ListUsePSI", -1, "Use PSI", "PSI verwenden"},
    {"Settings", "ListUseINCH", -1, "Use INCH", "INCH verwenden"},
    {"Settings", "ListUseCV", -1, "Use Cv", "Cv verwenden"},
    {"Settings", "ListLiquid", -1, "Liquid", "Flüssigkeit"},
    {"Settings", "ListGas", -1, "Gas", "Gas"},
    {"Settings", "ListOther", -1, "Other", "Andere"},
    {"Settings", "ListLanguage", -1, "Language", "Sprache"},
    {"Settings", "ListDefaultValues", -1, "Load Default Values", "Standardwerte laden"},
    {"Settings", "ListSeat", -1, "Seat Table (expert only)", "Sitztabelle (nur Experten)"},
    {"Settings", "BBack", -1, "Back", "Zurück"},
    {"Settings", "ListLiquidName", -1, "Liquid Name", "Name Flüssigkeit"},
    {"Settings", "ListPC", -1, "Pc [bar]", "Pc [bar]"},
    {"Settings", "ListPV", -1, "Pv [bar]", "Pv [bar]"},
    {"Settings", "ListP0", -1, "p0", "p0"},
    {"Settings", "ListP1", -1, "p1", "p1"},
    {"Settings", "BBack2", -1, "Back", "Zurück"},
    {"Settings", "ListGasName", -1, "Gas Name", "Name Gas"},
    {"Settings", "ListT1", -1, "T1 [°K]", "T1 [°K]"},
    {"Settings", "ListM", -1, "M [kg/kmol]", "M [kg/kmol]"},
    {"Settings", "ListZ1", -1, "Z1", "Z1"},
    {"Settings", "BBack3", -1, "Back", "Zurück"},
    {"Settings", "ListPamb", -1, "Pamb.", "P umg."},
    {"Settings", "ListN1", -1, "N1", "N1"},
    {"Settings", "ListN9", -1, "N9", "N9"},
    {"Settings", "ListFP", -1, "FP", "FP"},
    {"Settings", "BBack4", -1, "Back", "Zurück"},
    {"Settings", "ListSeatDia", -1, "Seat Dia", "Sitz Durchm."},
    {"Settings", "ListFactor", -1, "Factor", "Faktor"},
    {"Settings", "SeatGrid", 0, "ID", "ID"},
    {"Settings", "SeatGrid", 1, "Seat Dia", "Sitz Durchm."},
    {"Settings", "SeatGrid", 2, "Factorz", "Faktor"},
    {"Standard12266", "Message_CalculateResults", -1, "Please select Test Medium",
     "Prüfmedium wählen"},
    {"Standard12266", "BBack", -1, "Back", "Zurück"},
    {"Standard12266", "LStandardTitle", -1, "Standard 12266", "Norm 12266"},
    {"Standard12266", "ListClass", -1, "Leak Class", "Leckage Klasse"},
    {"Standard12266", "ListDN", -1, "DN", "DN"},
    {"Standard12266", "ListMedium", -1, "Test Medium", "Prüfmedium"},
    {"Standard12266", "BCalculate", -1, "Calculate Results", "Berechnung starten"},
    {"Standard12266", "ListLeak", -1, "Leak Limit", "Max. Leckage"},
    {"Standard12266", "ListConvertTo", -1, "Convert to", "Umrechnen in"},
    {"Standard12266", "ListConverted", -1, "Converted Leak", "Umgerechnet"},
    {"Standard60534_4", "Message_CommonAll1", -1, "P in is empty", "P ein ist leer"},
    {"Standard60534_4", "Message_CommonAll2", -1, "P out is empty", "P aus ist leer"},
    {"Standard60534_4", "Message_CommonAll3", -1, "P in < P out.", "P ein < P aus."},
    {"Standard60534_4", "Message_CommonAll4", -1, "Pamb in Other Settings is empty",
     "P umg in Einstellung\\Andere ist leer"},
    {"Standard60534_4", "Message_Common1_4_1", -1, "N9 in Other Settings is empty",
     "N9 in Einstellung\\Andere ist leer"},
    {"Standard60534_4", "Message_Common1_4_2", -1, "FP in Other Settings is empty",
     "FP in Einstellung\\Andere ist leer"},
    {"Standard60534_4", "Message_Common1_4_3", -1, "T1 in Gas Settings is empty",
     "T1 in Einstellung\\Andere ist leer"},
    {"Standard60534_4", "Message_Common1_4_4", -1, "Z1 in Gas Settings is empty",
     "Z1 in Einstellung\\Andere ist leer"},
    {"Standard60534_4", "Message_Common1_4_5", -1, "M in Gas Settings is empty",
     "M in Einstellung\\Andere ist leer"},
    {"Standard60534_4", "Message_Common1_4_6", -1, "KVS is empty", "KVS ist leer"},
    {"Standard60534_4", "Message_Liquid1", -1, "KVS is empty", "KVS ist leer"},
    {"Standard60534_4", "Message_Liquid2", -1, "N1 is Other Settings is empty",
     "N1 is Einstellung\\Andere ist leer"},
    {"Standard60534_4", "Message_Liquid3", -1, "FP in Other Settings is empty",
     "FP in Einstellung\\Andere ist leer"},
    {"Standard60534_4", "Message_Liquid4", -1, "Pc in Liquid Settings is empty",
     "Pc in Einstellung\\Flüssigkeit ist leer"},
    {"Standard60534_4", "Message_Liquid5", -1, "Pv in Liquid Settings is empty",
     "Pv in Einstellung\\Flüssigkeit ist leer"},
    {"Standard60534_4", "Message_Liquid6", -1, "P0 in Liquid Settings is empty",
     "P0 in Einstellung\\Flüssigkeit ist leer"},
    {"Standard60534_4", "Message_Liquid7", -1, "P1 in Liquid Settings is empty",
     "P1 in Einstellung\\Flüssigkeit ist leer"},
    {"Standard60534_4", "Message_Common5", -1, "Seat is empty", "Sitz ist leer"},
    {"Standard60534_4", "MessageTitle0", -1, "Gas - Flow Q - Gas", "Gas - N.-Durchfluss Q"},
    {"Standard60534_4", "MessageTitle1", -1, "Gas - Leak Class II", "Gas - Leckage Klasse II"},
    {"Standard60534_4", "MessageTitle2", -1, "Gas - Leak Class III", "Gas - Leckage Klasse III"},
    {"Standard60534_4", "MessageTitle3", -1, "Gas - Leak Class IV", "Gas - Leckage Klasse IV"},
    {"Standard60534_4", "MessageTitle4", -1, "Gas - Leak Class IV S1",
     "Gas - Leckage Klasse IV-S1"},
    {"Standard60534_4", "MessageTitle5", -1, "Gas - Leak Class V", "Gas - Leckage Klasse V"},
    {"Standard60534_4", "MessageTitle6", -1, "Gas - Leak Class VI", "Gas - Leckage Klasse VI"},
    {"Standard60534_4", "MessageTitle7", -1, "Liquid - Flow Q", "Flüssigkeit - N.-Durchfluss Q"},
    {"Standard60534_4", "MessageTitle8", -1, "Liquid - Leak Class II", "Flüssigkeit - Leck.Kl. II"},
    {"Standard60534_4", "MessageTitle9", -1, "Liquid - Leak Class III",
     "Flüssigkeit - Leck.Kl. III"},
    {"Standard60534_4", "MessageTitle10", -1, "Liquid - Leak Class IV",
     "Flüssigkeit - Leck.Kl. IV"},
    {"Standard60534_4", "MessageTitle11", -1, "Liquid - Leak Class IV-S1",
     "Flüssigkeit - Leck.Kl. IV-S1"},
    {"Standard60534_4", "MessageTitle12", -1, "Liquid - Leak Class V", "Flüssigkeit - Leck.Kl. V"},
    {"Standard60534_4", "BCancelMain", -1, "Cancel", "Abbrechen"},
    {"Standard60534_4", "ItemLeakClass", -1, "Select Leak Class", "Leckage Klasse"},
    {"Standard60534_4", "LeakClassTitle", -1, "Standard 60534-4", "Norm 60534-4"},
    {"Standard60534_4", "CBLeakClass", 0, "Gas - Flow Q", "Gas - N.-Durchfluss Q"},
    {"Standard60534_4", "CBLeakClass", 1, "Gas - Leak Class II", "Gas - Leckage Klasse II"},
    {"Standard60534_4", "CBLeakClass", 2, "Gas - Leak Class III", "Gas - Leckage Klasse III"},
    {"Standard60534_4", "CBLeakClass", 3, "Gas - Leak Class IV", "Gas - Leckage Klasse IV"},
    {"Standard60534_4", "CBLeakClass", 4, "Gas - Leak Class IV-S1", "Gas - Leckage Klasse IV-S1"},
    {"Standard60534_4", "CBLeakClass", 5, "Gas - Leak Class V", "Gas - Leckage Klasse V"},
    {"Standard60534_4", "CBLeakClass", 6, "Gas - Leak Class VI", "Gas - Leckage Klasse VI"},
    {"Standard60534_4", "CBLeakClass", 7, "Liquid - Flow Q", "Flüssigkeit - N.-Durchfluss Q"},
    {"Standard60534_4", "CBLeakClass", 8, "Liquid - Leak Class II", "Flüssigkeit - Leck.Kl. II"},
    {"Standard60534_4", "CBLeakClass", 9, "Liquid - Leak Class III", "Flüssigkeit - Leck.Kl. III"},
    {"Standard60534_4", "CBLeakClass", 10, "Liquid - Leak Class IV", "Flüssigkeit - Leck.Kl. IV"},
    {"Standard60534_4", "CBLeakClass", 11, "Liquid - Leak Class IV-S1",
     "Flüssigkeit - Leck.Kl. IV-S1"},
    {"Standard60534_4", "CBLeakClass", 12, "Liquid - Leak Class V", "Flüssigkeit - Leck.Kl. V"},
    {"Standard60534_4", "BBack1", -1, "Back", "Zurück"},
    {"Standard60534_4", "LStandardTitle", -1, "Standard 60534-4", "Norm 60534-4"},
    {"Standard60534_4", "LClass1Title", -1, "Flow Q - Gas", "Durchfluss Q - Gas"},
    {"Standard60534_4", "ListClass1PIN", -1, "P in", "P ein"},
    {"Standard60534_4", "ListClass1POUT", -1, "P out", "P aus"},
    {"Standard60534_4", "ListClass1KVS", -1, "KVS", "KVS"},
    {"Standard60534_4", "ListClass1Seat", -1, "Seat", "Sitz"},
    {"Standard60534_4", "ListClass1TestMediumTitle", -1, "Test Medium", "Prüfmedium"},
    {"Standard60534_4", "ListClass1XT", -1, "XT", "XT"},
    {"Standard60534_4", "ListClass1FL", -1, "FL", "FL"},
    {"Standard60534_4", "BClass1Calculate", -1, "Calculate Results", "Berechnung starten"},
    {"Standard60534_4", "ListClass1Leak", -1, "Leak Limit", "Max. Leckage"},
    {"Standard60534_4", "ListClass1ConvertTo", -1, "Convert To", "Umrechnen in"},
    {"Standard60534_4", "ListClass1ConvertedResult", -1, "Converted Leak", "Umgerechnet"},
};

} // namespace

class TranslatorTest : public QObject, public ProgramFixture
{
    Q_OBJECT

private:
    // Resolves a table screen name to the live window of the running program. The last branch
    // catches every name not tested above, so "Standard60534_4" and any misspelt name both land on
    // the 60534-4 window.
    QWidget *screen(const char *name) const
    {
        // The names are plain ASCII literals, so Latin-1 conversion keeps them unchanged for the
        // comparisons with the u"" literals below.
        const QString which = QString::fromLatin1(name);
        if (which == u"Main")
            return m_program->mainWindow();
        if (which == u"Settings")
            return m_program->settingsWindow();
        if (which == u"Standard12266")
            return m_program->en12266Window();
        return m_program->iec60534Window();
    }
    // What the user sees of a target now (or what a form will show, for a message field).
    QString shown(const Expected &expected) const
    {
        // The cast assumes each of the four windows is a PhoneForm, which message() and the other
        // PhoneForm calls in shownIn need.
        return shownIn(static_cast<PhoneForm *>(screen(expected.screen)),
                       QString::fromLatin1(expected.target), expected.index);
    }
    // Reads what a form shows for a target. The casts run from most specific to most general:
    // grid, combo box, ListRow, label, button, and only then a plain widget's accessible name. A
    // missing child makes findChild return null, every cast then fails, and the result is a "<no
    // control …>" string. The failing comparison therefore names the target instead of crashing.
    static QString shownIn(const PhoneForm *form, const QString &target, int index)
    {
        // Message texts are not held by any control, so the form reports the text it would put in
        // a message for that key.
        if (target.startsWith(u"Message"))
            return form->message(target);
        QObject *control = form->findChild<QObject *>(target);
        // Index -1 reads the table's accessible name. Any other index reads that horizontal header
        // section from the model, so the column titles of SeatGrid are checked one by one.
        if (auto *grid = qobject_cast<QTableView *>(control))
            return index < 0 ? grid->accessibleName()
                             : grid->model()->headerData(index, Qt::Horizontal).toString();
        // A combo box reads the item at the row's index. For example, CBLeakClass row 9 is the
        // tenth entry, "Liquid - Leak Class III".
        if (auto *combo = qobject_cast<QComboBox *>(control))
            return combo->itemText(index);
        // ListRow is tested before the generic label and button cases, so a row's own text() is
        // what gets compared.
        if (auto *row = qobject_cast<ListRow *>(control))
            return row->text();
        if (auto *label = qobject_cast<QLabel *>(control))
            return label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            return button->text();
        // The last resort for widgets without a text property, such as Switch and NumberField,
        // whose accessible names the end of everyTargetInBothLanguages checks.
        if (auto *widget = qobject_cast<QWidget *>(control))
            return widget->accessibleName();
        return QStringLiteral("<no control %1>").arg(target);
    }
    // Texts that no language may change.
    QStringList fixedTexts() const
    {
        // Collects, in a fixed order, texts that must look the same in any language. These are the
        // two standard buttons, both chooser rows, both language combo items, every item of five
        // popups, and the unit labels and buttons of both standard windows. Because the order is
        // fixed, two calls can be compared as whole lists.
        QStringList texts;
        texts << control<QPushButton>(m_program->mainWindow(), QStringLiteral("BStandard60534_4"))
                     ->text()
              << control<QPushButton>(m_program->mainWindow(), QStringLiteral("BStandard12266"))
                     ->text()
              << control<QPushButton>(m_program->languageWindow(),
                                      QStringLiteral("ListBoxItemDeutsch"))
                     ->text()
              << control<QPushButton>(m_program->languageWindow(),
                                      QStringLiteral("ListBoxItemEnglish"))
                     ->text()
              << control<QComboBox>(m_program->settingsWindow(), QStringLiteral("CBLanguage"))
                     ->itemText(0)
              << control<QComboBox>(m_program->settingsWindow(), QStringLiteral("CBLanguage"))
                     ->itemText(1);
        // Each popup is read as a QComboBox so the inner loop can walk all count() items. Lists of
        // numbers, diameters and conversion units thereby take part whatever their length.
        for (QComboBox *combo :
             {static_cast<QComboBox *>(control<PopupComboBox>(m_program->en12266Window(),
                                                              QStringLiteral("CBLeakClass"))),
              static_cast<QComboBox *>(control<PopupComboBox>(
                  m_program->en12266Window(), QStringLiteral("CBConversionFactor"))),
              static_cast<QComboBox *>(
                  control<PopupComboBox>(m_program->en12266Window(), QStringLiteral("EDN"))),
              static_cast<QComboBox *>(control<PopupComboBox>(
                  m_program->iec60534Window(), QStringLiteral("CBClass1ConversionFactor"))),
              static_cast<QComboBox *>(control<PopupComboBox>(m_program->iec60534Window(),
                                                              QStringLiteral("EClass1KVS")))})
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        // These iec controls are read through shownText, which handles only labels and buttons.
        Iec60534Window *iec = m_program->iec60534Window();
        for (const char *name : {"BCancel", "BActivateLeakClass", "LClass1GasPINUnit",
                                 "LClass1KVSUnit", "LClass1SeatUnit", "LLeakLimitUnit"})
            texts << shownText(iec, name);
        texts << shownText(m_program->en12266Window(), "LDNUnit")
              << shownText(m_program->en12266Window(), "LLeakLimitUnit");
        return texts;
    }
    // A narrower reader than shownIn: it looks for a label or a button by object name and
    // otherwise returns a "<no control …>" string naming it.
    static QString shownText(QWidget *form, const char *name)
    {
        QObject *control = form->findChild<QObject *>(QString::fromLatin1(name));
        if (auto *label = qobject_cast<QLabel *>(control))
            return label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            return button->text();
        return QStringLiteral("<no control %1>").arg(QString::fromLatin1(name));
    }
    // One shown text per table row, in table order. Taking the list before and after a SetLanguage
    // call shows whether any row changed.
    QStringList allShown() const
    {
        QStringList texts;
        for (const Expected &expected : kExpected)
            texts << shown(expected);
        return texts;
    }

private slots:
    // Every slot begins with the fixture's begin() and then start(), so each test gets its own
    // running program.
    void init()
    {
        begin();
        start();
    }
    // Pairs with init(): end() closes what begin() and start() set up before the next slot runs.
    void cleanup() { end(); }

    void everyTargetInBothLanguages()
    {
        // Fixing the row count makes a dropped or duplicated table row fail here rather than
        // quietly shrinking what is checked.
        QCOMPARE(std::size(kExpected), size_t(108));
        // Taken while the program is still in English, the language the captions check below
        // confirms at start.
        const QStringList fixed = fixedTexts();
        // The translator's entry point is what this test is about, so it is called directly;
        // the chooser's rows are clicked in firstRunFromChooserToRestart.
        Iec60534Window *iec = m_program->iec60534Window();
        // A non-zero selection is set before switching so the checks after SetLanguage can show
        // that retranslating the 13 items keeps index 9 selected.
        control<PopupComboBox>(iec, QStringLiteral("CBLeakClass"))->setCurrentIndex(9);

        // Titles of all five windows, including the records window, which has no rows in kExpected
        // and is covered only here.
        const auto captions = [this] {
            QStringList texts;
            for (QWidget *window : {static_cast<QWidget *>(m_program->mainWindow()),
                                    static_cast<QWidget *>(m_program->settingsWindow()),
                                    static_cast<QWidget *>(m_program->en12266Window()),
                                    static_cast<QWidget *>(m_program->iec60534Window()),
                                    static_cast<QWidget *>(m_program->recordsWindow())})
                texts << window->windowTitle();
            return texts;
        };
        // Kept so the return to English can be compared with the starting titles.
        const QStringList english = captions();
        QCOMPARE(english, (QStringList{"Kalvor GmbH Leak Calulator",
                                       "Kalvor GmbH Leak Calculator - Settings",
                                       "Kalvor GmbH Leak Calulator - Standard 12266",
                                       "Kalvor GmbH Leak Calulator - Standard 60534-4",
                                       "Kalvor GmbH Leak Calculator - Records"}));

        // The translator's entry point is called with the exact code "DE". Every table row must
        // then show its German column.
        m_program->translator()->SetLanguage(QStringLiteral("DE"));
        for (const Expected &expected : kExpected)
            QCOMPARE(shown(expected), QString::fromUtf8(expected.german));
        QCOMPARE(captions(), (QStringList{"Kalvor GmbH Leckage Rechner",
                                          "Kalvor GmbH Leckage Rechner - Einstellungen",
                                          "Kalvor GmbH Leckage Rechner - Norm 12266",
                                          "Kalvor GmbH Leckage Rechner - Norm 60534-4",
                                          "Kalvor GmbH Leckage Rechner - Prüfprotokolle"}));
        // The leak class list is refilled in German but must keep all 13 entries.
        QCOMPARE(control<PopupComboBox>(iec, QStringLiteral("CBLeakClass"))->count(), 13);
        // Index 9 is still selected after the switch, and the current text is that item's German
        // form.
        QCOMPARE(control<PopupComboBox>(iec, QStringLiteral("CBLeakClass"))->currentIndex(), 9);
        QCOMPARE(control<PopupComboBox>(iec, QStringLiteral("CBLeakClass"))->currentText(),
                 QStringLiteral("Flüssigkeit - Leck.Kl. III"));
        // None of the collected language-independent texts may differ from the snapshot taken in
        // English.
        QCOMPARE(fixedTexts(), fixed);

        // Switching back must restore every English text and the original titles, proving the
        // switch works in both directions.
        m_program->translator()->SetLanguage(QStringLiteral("EN"));
        for (const Expected &expected : kExpected)
            QCOMPARE(shown(expected), QString::fromUtf8(expected.english));
        QCOMPARE(captions(), english);
        // The selection made before the first switch survives a second retranslation.
        QCOMPARE(control<PopupComboBox>(iec, QStringLiteral("CBLeakClass"))->currentIndex(), 9);
        QCOMPARE(fixedTexts(), fixed);
        // Controls are found by the current text of their row.
        QCOMPARE(control<Switch>(m_program->settingsWindow(), QStringLiteral("SwitchPSI"))
                     ->accessibleName(),
                 QStringLiteral("Use PSI"));
        // The number field's accessible name follows the English text of its row ListClass1POUT
        // once the language is back to English.
        QCOMPARE(control<NumberField>(iec, QStringLiteral("EClass1POUT"))->accessibleName(),
                 QStringLiteral("P out"));
    }

    // Builds each window directly, without the program or the translator. The language is set
    // before the first build, and every catalogue entry for that screen is then compared with what
    // the window shows. Message keys are skipped because they are not drawn by any control.
    void windowsAreMadeInTheirLanguage()
    {
        // No translator here: a window opened first in German shows German from its first frame,
        // every control with the catalogue's text, so that no English is written anywhere else.
        m_program.reset();
        SettingsStore data(m_folder->path(), QStringLiteral("."), {});
        SettingsModel settings(&data);
        // Each call returns the model's current live values. The lambda captures settings by
        // reference, and settings is declared before the loop so it outlives every window built
        // from it.
        const LiveSettingsSource live = [&settings] { return settings.live(); };
        // Each pass constructs fresh windows, so the English pass cannot inherit anything built in
        // German.
        for (const Language language : {Language::German, Language::English}) {
            MainWindow menu;
            SettingsWindow settingsWindow(&settings);
            En12266Window en(&data, live, QStringLiteral("."));
            Iec60534Window iec(&data, live, QStringLiteral("."));
            RecordsWindow records(&data, QStringLiteral("."));
            // Pairs each window with the Screen value that catalogue entries use to say where they
            // belong.
            const std::pair<Screen, PhoneForm *> windows[] = {{Screen::Main, &menu},
                                                              {Screen::Settings, &settingsWindow},
                                                              {Screen::Standard12266, &en},
                                                              {Screen::Standard60534_4, &iec},
                                                              {Screen::Records, &records}};
            for (const auto &[screen, form] : windows) {
                // setLanguage comes before ensureBuilt, so the first build already uses the chosen
                // language rather than being retranslated later.
                form->setLanguage(language);
                form->ensureBuilt();
                // Both kCatalogue and kAddedTexts are walked, so texts from either list are
                // checked against the windows.
                for (const std::span<const CatalogueEntry> list :
                     {std::span<const CatalogueEntry>(kCatalogue), kAddedTexts}) {
                    for (const CatalogueEntry &entry : list) {
                        const QString target = QString::fromUtf8(entry.target);
                        // Skips entries of other screens and message keys.
                        if (entry.screen != screen || target.startsWith(u"Message"))
                            continue;
                        // The string_view is converted with its explicit size because its data
                        // need not end with a null byte.
                        const std::string_view text = entry.text(language);
                        QCOMPARE(shownIn(form, target, entry.index),
                                 QString::fromUtf8(text.data(), qsizetype(text.size())));
                    }
                }
            }
        }
    }

    // After a switch to German, each code that is not exactly "DE" or "EN" is tried: lower case,
    // trailing space, empty, mixed case and an unknown code. None may change any row, so case and
    // whitespace count.
    void otherCodesChangeNothing()
    {
        m_program->translator()->SetLanguage(QStringLiteral("DE"));
        // Snapshot of all table texts in German, the reference every rejected code is compared
        // against.
        const QStringList german = allShown();
        for (const QString &code : {QStringLiteral("en"), QStringLiteral("EN "), QString(),
                                    QStringLiteral("De"), QStringLiteral("FR")}) {
            m_program->translator()->SetLanguage(code);
            QCOMPARE(allShown(), german);
        }
    }

    void anUnknownStoredLanguageShowsEnglish()
    {
        // A file from elsewhere whose language is neither code: English, and the code stays.
        m_program.reset();
        const QString file = m_folder->filePath(QStringLiteral("KalvorCalc.db"));
        // A language code the program does not know is stored in the file.
        fileExec(file, QStringLiteral("UPDATE Settings SET LanguageID = 'XX'"));
        // After the restart with the unknown code, the main label, a combo item and a message all
        // come out in English.
        start();
        QCOMPARE(
            control<QLabel>(m_program->mainWindow(), QStringLiteral("LSelectStandard"))->text(),
            QStringLiteral("Select standard"));
        QCOMPARE(control<PopupComboBox>(m_program->iec60534Window(), QStringLiteral("CBLeakClass"))
                     ->itemText(0),
                 QStringLiteral("Gas - Flow Q"));
        QCOMPARE(static_cast<PhoneForm *>(m_program->iec60534Window())
                     ->message(QStringLiteral("Message_CommonAll1")),
                 QStringLiteral("P in is empty"));
        // The program is closed again before the file is read, so the value checked is what is
        // left after a full run with the unknown code.
        m_program.reset();
        QCOMPARE(fileValue(file, QStringLiteral("SELECT LanguageID FROM Settings")).toString(),
                 QStringLiteral("XX"));
    }

    void firstRunFromChooserToRestart()
    {
        // On a first run, showing the main menu also brings up the language chooser.
        m_program->mainWindow()->show();
        QVERIFY(m_program->languageWindow()->isVisible());
        // Choosing Deutsch closes the chooser and writes "DE" and FirstRun 0 to the settings file.
        click(findControl(m_program->languageWindow(), QStringLiteral("ListBoxItemDeutsch")));
        QVERIFY(!m_program->languageWindow()->isVisible());
        const QString file = m_folder->filePath(QStringLiteral("KalvorCalc.db"));
        QCOMPARE(fileValue(file, QStringLiteral("SELECT LanguageID FROM Settings")).toString(),
                 QStringLiteral("DE"));
        QCOMPARE(fileValue(file, QStringLiteral("SELECT FirstRun FROM Settings")).toInt(), 0);

        // The restart on the same file must skip the chooser and start directly in German, with
        // the settings combo showing DE.
        m_program.reset();
        start();
        m_program->mainWindow()->show();
        QVERIFY(!m_program->languageWindow()->isVisible());
        QCOMPARE(control<QLabel>(m_program->mainWindow(), QStringLiteral("LName"))->text(),
                 QStringLiteral("Leckage Rechner"));
        QCOMPARE(control<QComboBox>(m_program->settingsWindow(), QStringLiteral("CBLanguage"))
                     ->currentText(),
                 QStringLiteral("DE"));

        // Loading the defaults and saving brings the first run back, still in German.
        QWidget *settings = openFromMenu(QStringLiteral("BSettings"));
        // The dialog stub answers Yes to the confirmation. seen() then holds exactly one text, the
        // German question, showing that the dialog was asked in German.
        m_dialogs->expect(QMessageBox::Yes);
        click(findControl(settings, QStringLiteral("ListDefaultValues")));
        QCOMPARE(m_dialogs->seen(),
                 QStringList{QStringLiteral("Möchten Sie die Standard Werte laden?")});
        // Saving after loading the defaults is what brings the first run back.
        click(findControl(settings, QStringLiteral("BSave")));
        // The menu comes to the front again, and the chooser with it.
        QApplication::setActiveWindow(m_program->mainWindow());
        // QTRY_VERIFY polls because the chooser appears only after the menu has been activated.
        QTRY_VERIFY(m_program->languageWindow()->isVisible());
        QCOMPARE(control<QLabel>(m_program->mainWindow(), QStringLiteral("LName"))->text(),
                 QStringLiteral("Leckage Rechner"));
        // Choosing English in the chooser changes the main label at once, without a restart.
        click(findControl(m_program->languageWindow(), QStringLiteral("ListBoxItemEnglish")));
        QCOMPARE(control<QLabel>(m_program->mainWindow(), QStringLiteral("LName"))->text(),
                 QStringLiteral("LEAK Calculator"));
    }
};

// Creates the application object and runs every private slot, each wrapped by init() and
// cleanup(). The .moc include is needed because the Q_OBJECT class is declared in this source
// file.
QTEST_MAIN(TranslatorTest)
#include "test_translator.moc"
