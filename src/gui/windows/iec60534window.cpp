#include "iec60534window.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

#include "gui/widgets/dialogs.h"
#include "gui/widgets/listrow.h"
#include "gui/widgets/numberfield.h"
#include "gui/widgets/popupcombobox.h"
#include "gui/widgets/slidingpages.h"
#include "data/settingsstore.h"
#include "core/numbers/numbertext.h"
#include "core/records/recordformat.h"
#include "core/units/leakrate.h"

namespace kalvor {

namespace {

enum Page { Tab1Main, TabLeakClass1_4, TabLeakClass5Gas };

using iec60534::LeakCase;

// Preset entries: integer part and two-digit fraction, joined by the locale's separator.
constexpr const char *kPinPresets[] = {"3.50", "6.00"};
constexpr const char *kKvsPresets[] = {
    "1.60",   "2.50",   "4.00",    "6.30",    "10.00",   "16.00",   "25.00",  "35.00",
    "40.00",  "63.00",  "80.00",   "100.00",  "140.00",  "160.00",  "200.00", "250.00",
    "360.00", "630.00", "1000.00", "1500.00", "2000.00", "2500.00", "4000.00"};
constexpr const char *kXtPresets[] = {"0.70", "0.84", "0.75", "0.72",
                                      "0.68", "0.65", "0.60", "0.55"};
constexpr const char *kFlPresets[] = {"0.90", "0.98", "0.95", "0.85", "0.80",
                                      "0.79", "0.77", "0.74", "0.72", "0.70"};

const char *const kDesignCases[] = {
    "Flow Q-Gas",    "II-Gas",    "III-Gas",    "IV-Gas",    "IV-S1-Gas",    "V-Gas",   "VI-Gas",
    "Flow Q-Liquid", "II-Liquid", "III-Liquid", "IV-Liquid", "IV-S1-Liquid", "V-Liquid"};

template <size_t N> QStringList presets(const char *const (&entries)[N], const QString &separator)
{
    QStringList list;
    for (const char *entry : entries)
        list << QString::fromLatin1(entry).replace(u'.', separator);
    return list;
}

QString toQString(const std::string &text)
{
    return QString::fromStdString(text);
}

// The settings a run read, each with the value it read: a switch as yes or no, a number in
// machine form, from the editor or, where the run takes it from the file, the stored value.
std::vector<RecordLine> settingsRead(const iec60534::Result &result,
                                     const iec60534::Configuration &configuration)
{
    const auto machine = [&](SettingsColumn column, const TypedNumber &typed) {
        return columnInfo(column).type == ColumnType::Float && typed.value
                   ? formatRoundTrip(*typed.value, ".")
                   : typed.text;
    };
    std::vector<RecordLine> lines;
    for (int i = 0; i < kSettingsColumnCount; ++i) {
        const auto column = static_cast<SettingsColumn>(i);
        const bool edited = result.editorsRead.test(size_t(i));
        const bool stored = result.storedRead.test(size_t(i));
        if (!edited && !stored)
            continue;
        const std::string unit = settingUnit(column, configuration.usePsi);
        if (column == SettingsColumn::USEPSI || column == SettingsColumn::USEINCH ||
            column == SettingsColumn::USECV) {
            const bool on = column == SettingsColumn::USEPSI    ? configuration.usePsi
                            : column == SettingsColumn::USEINCH ? configuration.useInch
                                                                : configuration.useCv;
            lines.push_back({settingKey(column), on ? "yes" : "no", "", ""});
            continue;
        }
        const std::string editorValue = machine(column, configuration.editors[column]);
        const std::string storedValue = machine(column, configuration.stored[column]);
        lines.push_back({settingKey(column), edited ? editorValue : storedValue, unit, ""});
        // Read from both, and the editor not yet saved: both values count.
        if (edited && stored && storedValue != editorValue)
            lines.push_back({savedSettingKey(column), storedValue, unit, ""});
    }
    return lines;
}

} // namespace

Iec60534Window::Iec60534Window(SettingsStore *data, LiveSettingsSource settings,
                               const QString &decimalSeparator, QWidget *parent)
    : CalculatorWindow(QStringLiteral("FormStandard60534_4"),
                       QStringLiteral("Kalvor GmbH Leak Calulator - Standard 60534-4"),
                       QStringLiteral("TCStandard60534_4"), data, std::move(settings),
                       decimalSeparator, parent)
{
}

void Iec60534Window::buildContents()
{
    ScrollableForm::buildContents();
    buildMainPage();
    buildCasePage();
    buildClassFivePage();
    addResultPages(TabLeakClass1_4);
    // The factory medium names follow the language.
    connect(this, &PhoneForm::languageChanged, this, [this] {
        const int index = CBLeakClass->currentIndex();
        if (index < 0 || index >= iec60534::kLeakCaseCount)
            return;
        const LiveSettings settings = m_settings();
        LClass1TestMedium->setText(QString::fromStdString(mediumName(
            settings
                .editors[index <= static_cast<int>(LeakCase::GasVI) ? SettingsColumn::GasName
                                                                    : SettingsColumn::LiquidName],
            language())));
    });
    LoadValues();
    tabControl()->setCurrentIndex(Tab1Main);
}

Iec60534Window::~Iec60534Window()
{
    storeAtTheEnd();
}

void Iec60534Window::buildMainPage()
{
    QWidget *page = addPage(QStringLiteral("Tab1Main"));
    QFrame *toolBar = addToolBar(page, QStringLiteral("ToolBar1"), 48);
    // The design's first Cancel lies under BCancelMain, which is the one the user sees.
    QPushButton *hiddenCancel =
        addToolButton(toolBar, QStringLiteral("BCancel"), QStringLiteral("Cancel"));
    hiddenCancel->hide();
    BCancelMain = addToolButton(toolBar, QStringLiteral("BCancelMain"), QStringLiteral("Cancel"));
    QLabel *title =
        addToolTitle(toolBar, QStringLiteral("LeakClassTitle"), QStringLiteral("Standard 60534-4"));
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QFrame *list = addList(page);
    addRow(list, QStringLiteral("ItemLeakClass"), QStringLiteral("Select Leak Class"));
    CBLeakClass = new PopupComboBox;
    CBLeakClass->setObjectName(QStringLiteral("CBLeakClass"));
    for (const char *entry : kDesignCases)
        CBLeakClass->addItem(QString::fromLatin1(entry));
    CBLeakClass->setCurrentIndex(0);
    // The longest case name must not widen the window: the list is as wide as the row allows.
    CBLeakClass->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CBLeakClass->setMinimumContentsLength(12);
    BActivateLeakClass = new QPushButton(QStringLiteral(">"));
    BActivateLeakClass->setObjectName(QStringLiteral("BActivateLeakClass"));
    BActivateLeakClass->setFixedSize(54, 30);
    auto *selection = new QWidget;
    auto *selectionLayout = new QHBoxLayout(selection);
    selectionLayout->setContentsMargins(0, 0, 0, 0);
    selectionLayout->addWidget(CBLeakClass, 1);
    selectionLayout->addWidget(BActivateLeakClass);
    addRow(list, QStringLiteral("ItemLeakClassSelection"), QString(), selection)
        ->fillWithControl(QMargins(12, 0, 10, 0));
    static_cast<QBoxLayout *>(page->layout())->addStretch();

    // Outside tools find the case list by the row above it.
    const auto nameCaseList = [this, list] {
        const QString name = list->findChild<ListRow *>(QStringLiteral("ItemLeakClass"))->text();
        CBLeakClass->setAccessibleName(name);
    };
    nameCaseList();
    connect(list->findChild<ListRow *>(QStringLiteral("ItemLeakClass")), &ListRow::textChanged,
            this, nameCaseList);

    connect(BCancelMain, &QPushButton::clicked, this, &Iec60534Window::BCancelClick);
    connect(hiddenCancel, &QPushButton::clicked, this, &Iec60534Window::BCancelClick);
    connect(BActivateLeakClass, &QPushButton::clicked, this,
            &Iec60534Window::BActivateLeakClassClick);
    connect(CBLeakClass, &PopupComboBox::popupClosed, this,
            &Iec60534Window::BActivateLeakClassClick);
}

void Iec60534Window::buildCasePage()
{
    QWidget *page = addPage(QStringLiteral("TabLeakClass1_4"));
    QFrame *toolBar = addToolBar(page, QStringLiteral("ToolBar3"), 48);
    connect(addToolButton(toolBar, QStringLiteral("BBack1"), QStringLiteral("Back")),
            &QPushButton::clicked, this, &Iec60534Window::BBack1Click);
    QLabel *title =
        addToolTitle(toolBar, QStringLiteral("LStandardTitle"), QStringLiteral("Standard 60534-4"));
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QFrame *list = addList(page);
    m_titleRow = addRow(list, QStringLiteral("LClass1Title"), QStringLiteral("Flow Q - Gas"));
    m_titleRow->setProperty("role", "titleRow");
    m_titleRow->setTextAlignment(Qt::AlignCenter);

    const auto unitLabel = [](const QString &name, const QString &text) {
        auto *label = new QLabel(text);
        label->setObjectName(name);
        return label;
    };
    const auto comboEditor = [](const QString &name, const QStringList &entries) {
        auto *combo = new PopupComboBox;
        combo->setObjectName(name);
        combo->setNumberEditor(entries);
        combo->setFixedWidth(ListRow::kInputWidth);
        return combo;
    };
    const auto editor = [](const QString &name) {
        auto *edit = new NumberField;
        edit->setObjectName(name);
        edit->setFixedSize(ListRow::kInputWidth, 34);
        return edit;
    };
    const auto inputRow = [&](const QString &name, const QString &text, QWidget *input,
                              QLabel *unit) {
        ListRow *row = addRow(list, name, text, input);
        if (unit)
            row->setUnit(unit, ListRow::kInputUnitWidth);
        else
            row->reserveUnitColumn(ListRow::kInputUnitWidth);
        return row;
    };

    EClass1PIN = comboEditor(QStringLiteral("EClass1PIN"), presets(kPinPresets, m_separator));
    LClass1GasPINUnit = unitLabel(QStringLiteral("LClass1GasPINUnit"), QStringLiteral("bar"));
    m_pinRow = inputRow(QStringLiteral("ListClass1PIN"), QStringLiteral("P in"), EClass1PIN,
                        LClass1GasPINUnit);

    EClass1POUT = editor(QStringLiteral("EClass1POUT"));
    LClass1GasPOUTUnit = unitLabel(QStringLiteral("LClass1GasPOUTUnit"), QStringLiteral("bar"));
    m_poutRow = inputRow(QStringLiteral("ListClass1POUT"), QStringLiteral("P out"), EClass1POUT,
                         LClass1GasPOUTUnit);

    EClass1KVS = comboEditor(QStringLiteral("EClass1KVS"), presets(kKvsPresets, m_separator));
    LClass1KVSUnit = unitLabel(QStringLiteral("LClass1KVSUnit"), QStringLiteral("m³/h"));
    m_kvsRow = inputRow(QStringLiteral("ListClass1KVS"), QStringLiteral("KVS"), EClass1KVS,
                        LClass1KVSUnit);

    EClass1Seat = editor(QStringLiteral("EClass1Seat"));
    LClass1SeatUnit = unitLabel(QStringLiteral("LClass1SeatUnit"), QStringLiteral("mm"));
    m_seatRow = inputRow(QStringLiteral("ListClass1Seat"), QStringLiteral("Seat"), EClass1Seat,
                         LClass1SeatUnit);
    m_seatRow->hide();

    LClass1TestMedium = new QLabel(QStringLiteral("Test Medium"));
    LClass1TestMedium->setObjectName(QStringLiteral("LClass1TestMedium"));
    LClass1TestMedium->setProperty("role", "value");
    LClass1TestMedium->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LClass1TestMedium->setFixedWidth(ListRow::kWideWidth);
    addRow(list, QStringLiteral("ListClass1TestMediumTitle"), QStringLiteral("Test Medium"),
           LClass1TestMedium);

    CBClass1XT = comboEditor(QStringLiteral("CBClass1XT"), presets(kXtPresets, m_separator));
    m_xtRow = inputRow(QStringLiteral("ListClass1XT"), QStringLiteral("XT"), CBClass1XT, nullptr);
    m_xtRow->hide();
    CBClass1FL = comboEditor(QStringLiteral("CBClass1FL"), presets(kFlPresets, m_separator));
    m_flRow = inputRow(QStringLiteral("ListClass1FL"), QStringLiteral("FL"), CBClass1FL, nullptr);
    m_flRow->hide();

    const ResultControls results = addResultRows(
        list, {QStringLiteral("ListClass1Calculate"), QStringLiteral("BClass1Calculate"),
               QStringLiteral("ListClass1Leak"), QStringLiteral("EClass1Leak"),
               QStringLiteral("ListClass1ConvertTo"), QStringLiteral("CBClass1ConversionFactor"),
               QStringLiteral("ListClass1ConvertedResult"),
               QStringLiteral("EClass1ConvertedResult"), QMargins(9, 5, 9, 5)});
    BClass1Calculate = results.calculate;
    EClass1Leak = results.leak;
    CBClass1ConversionFactor = results.units;
    EClass1ConvertedResult = results.converted;
    static_cast<QBoxLayout *>(page->layout())->addStretch();

    for (QWidget *input :
         {static_cast<QWidget *>(EClass1PIN), static_cast<QWidget *>(EClass1POUT),
          static_cast<QWidget *>(EClass1KVS), static_cast<QWidget *>(EClass1Seat),
          static_cast<QWidget *>(CBClass1XT), static_cast<QWidget *>(CBClass1FL)}) {
        cleanWhenLeft(inputEditor(input));
        watchInput(input);
    }
    watchInput(CBLeakClass);

    connect(BClass1Calculate, &QPushButton::clicked, this, &Iec60534Window::BClass1CalculateClick);
}

void Iec60534Window::buildClassFivePage()
{
    // A page of the design that nothing opens.
    QWidget *page = addPage(QStringLiteral("TabLeakClass5Gas"));
    QFrame *toolBar = addToolBar(page, QStringLiteral("ToolBar2"), 48);
    connect(addToolButton(toolBar, QStringLiteral("Button6"), QStringLiteral("Back")),
            &QPushButton::clicked, this, &Iec60534Window::BBack1Click);
    addToolTitle(toolBar, QStringLiteral("Label1"), QStringLiteral("Standard 60534-4"));
    QFrame *list = addList(page);
    addRow(list, QStringLiteral("ListBoxItem5Title"), QStringLiteral("Leak Class 5 - Gas"));
    auto *pc = new NumberField;
    pc->setObjectName(QStringLiteral("EClass5Pc"));
    pc->setFixedSize(ListRow::kInputWidth, 34);
    addRow(list, QStringLiteral("ListBoxItem5Pc"), QStringLiteral("Pc [bar]"), pc);
    static_cast<QBoxLayout *>(page->layout())->addStretch();
}

QLineEdit *Iec60534Window::inputEditor(QWidget *control) const
{
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->lineEdit();
    return qobject_cast<QLineEdit *>(control);
}

void Iec60534Window::showFirstPage()
{
    ensureBuilt();
    tabControl()->setCurrentIndex(Tab1Main);
}

void Iec60534Window::setDefaultFactors()
{
    ensureBuilt();
    const std::string separator = m_separator.toStdString();
    CBClass1XT->setEditText(toQString(iec60534::defaultText(iec60534::kDefaultXt, separator)));
    CBClass1FL->setEditText(toQString(iec60534::defaultText(iec60534::kDefaultFl, separator)));
}

void Iec60534Window::BActivateLeakClassClick()
{
    const LiveSettings settings = m_settings();
    const bool psi = settings.usePsi;
    const bool inch = settings.useInch;
    const bool cv = settings.useCv;
    LClass1GasPINUnit->setText(psi ? QStringLiteral("PSI") : QStringLiteral("bar"));
    LClass1GasPOUTUnit->setText(psi ? QStringLiteral("PSI") : QStringLiteral("bar"));
    LClass1SeatUnit->setText(inch ? QStringLiteral("in") : QStringLiteral("mm"));
    LClass1KVSUnit->setText(cv ? QStringLiteral("gal/min") : QStringLiteral("m³/h"));
    m_kvsRow->setText(cv ? QStringLiteral("CV") : QStringLiteral("KVS"));

    const int index = CBLeakClass->currentIndex();
    if (index < 0 || index >= iec60534::kLeakCaseCount)
        return;
    const auto leakCase = static_cast<LeakCase>(index);
    m_titleRow->setText(message(QStringLiteral("MessageTitle%1").arg(index)));
    LClass1TestMedium->setText(QString::fromStdString(
        mediumName(settings.editors[leakCase <= LeakCase::GasVI ? SettingsColumn::GasName
                                                                : SettingsColumn::LiquidName],
                   language())));

    const bool gasFlow = leakCase <= LeakCase::GasIVS1;
    const bool liquidFlow = leakCase >= LeakCase::LiquidFlowQ && leakCase <= LeakCase::LiquidIVS1;
    const bool seat =
        leakCase == LeakCase::GasV || leakCase == LeakCase::GasVI || leakCase == LeakCase::LiquidV;
    // Hidden rows leave no gap: the list's layout passes over them.
    m_flRow->setVisible(liquidFlow);
    m_seatRow->setVisible(seat);
    m_xtRow->setVisible(gasFlow);
    m_kvsRow->setVisible(gasFlow || liquidFlow);
    m_pinRow->setEnabled(leakCase != LeakCase::GasV);
    m_poutRow->setEnabled(leakCase != LeakCase::GasV);

    tabControl()->slideTo(TabLeakClass1_4, SlidingPages::Direction::Forward);
}

void Iec60534Window::BBack1Click()
{
    tabControl()->slideTo(Tab1Main, SlidingPages::Direction::Back);
}

void Iec60534Window::BClass1CalculateClick()
{
    cleanFocusedEditor();
    takeSettingsFromFile();
    CalculateResults();
}

void Iec60534Window::CalculateResults()
{
    const int index = CBLeakClass->currentIndex();
    const iec60534::Inputs inputs = inputsFor(index);
    const iec60534::Result result = iec60534::compute(inputs);
    m_runSettings = settingsRead(result, inputs.configuration);
    // An empty xT or FL took its default, and the editor keeps it.
    const std::string separator = m_separator.toStdString();
    if (result.xtDefaulted)
        CBClass1XT->setEditText(toQString(iec60534::defaultText(iec60534::kDefaultXt, separator)));
    if (result.flDefaulted)
        CBClass1FL->setEditText(toQString(iec60534::defaultText(iec60534::kDefaultFl, separator)));

    if (!result.status.ok()) {
        setCalculated(std::nullopt);
        showProblem(result.status);
        return;
    }
    if (result.computed) {
        fields = result.fields;
        EClass1Leak->setText(toQString(formatLeak(result.limit(), separator)));
    }
    ConvertResults();
    setCalculated(result.computed ? std::optional(result.steps()) : std::nullopt);
}

iec60534::Inputs Iec60534Window::inputsFor(int leakCase) const
{
    const std::string separator = m_separator.toStdString();
    iec60534::Inputs inputs;
    inputs.leakCase = static_cast<LeakCase>(leakCase);
    iec60534::readInputs(
        {EClass1PIN->currentText().toStdString(), EClass1POUT->text().toStdString(),
         EClass1KVS->currentText().toStdString(), EClass1Seat->text().toStdString(),
         CBClass1XT->currentText().toStdString(), CBClass1FL->currentText().toStdString()},
        separator, inputs);
    inputs.configuration = configurationFor(leakCase == static_cast<int>(LeakCase::GasVI));
    inputs.separator = separator;
    return inputs;
}

iec60534::Configuration Iec60534Window::configurationFor(bool seatTable) const
{
    iec60534::Configuration configuration;
    const LiveSettings settings = m_settings();
    configuration.usePsi = settings.usePsi;
    configuration.useInch = settings.useInch;
    configuration.useCv = settings.useCv;
    const std::string separator = m_separator.toStdString();
    configuration.editors = iec60534::readSettings(settings.editors, separator);
    configuration.stored = iec60534::readSettings(m_data->storedSettingsTexts(), separator);
    if (seatTable)
        configuration.seatTable = m_data->seatPoints();
    return configuration;
}

std::optional<LimitsTable> Iec60534Window::limitsTable()
{
    const int index = CBLeakClass->currentIndex();
    const auto leakCase = static_cast<LeakCase>(index);
    if (leakCase != LeakCase::GasV && leakCase != LeakCase::GasVI &&
        leakCase != LeakCase::LiquidV) {
        showMessage(this,
                    language() == Language::German
                        ? QStringLiteral("Die Grenzwerttabelle gibt es für die Klassen V und VI.")
                        : QStringLiteral("The limits table is made for the classes V and VI."));
        return std::nullopt;
    }
    const iec60534::Configuration configuration = configurationFor(true);
    LimitsTable table;
    table.title = QStringLiteral("IEC 60534-4 · ") + CBLeakClass->currentText();
    table.standard = QStringLiteral("IEC 60534-4");
    table.choice = CBLeakClass->currentText();
    table.medium = LClass1TestMedium->text();
    if (leakCase != LeakCase::GasV) {
        table.title += QStringLiteral(" · %1 %2 %3, %4 %5 %3")
                           .arg(m_pinRow->text(), EClass1PIN->currentText(),
                                LClass1GasPINUnit->text(), m_poutRow->text(), EClass1POUT->text());
        table.inletPressure = EClass1PIN->currentText();
        table.outletPressure = EClass1POUT->text();
        table.pressureUnit = LClass1GasPINUnit->text();
    }
    table.title += QStringLiteral(" · ") + countVolumesText();
    table.volumes = m_settings().volumes;
    table.sizeHeading = m_seatRow->text();
    table.unit = CBClass1ConversionFactor->currentText();
    table.separator = m_separator;
    table.rows = iec60534LimitsTable(leakCase, EClass1PIN->currentText().toStdString(),
                                     EClass1POUT->text().toStdString(), configuration,
                                     CBClass1ConversionFactor->currentIndex(), table.volumes,
                                     m_separator.toStdString());
    return table;
}

QStringList Iec60534Window::inputState() const
{
    QStringList state = {QString::number(CBLeakClass->currentIndex()),
                         EClass1PIN->currentText(),
                         EClass1POUT->text(),
                         EClass1KVS->currentText(),
                         EClass1Seat->text(),
                         CBClass1XT->currentText(),
                         CBClass1FL->currentText()};
    const LiveSettings settings = m_settings();
    state << QString::number(settings.usePsi) << QString::number(settings.useInch)
          << QString::number(settings.useCv);
    for (const std::string &text : settings.editors.texts)
        state << QString::fromStdString(text);
    return state;
}

TestRecord Iec60534Window::recordOfInputs() const
{
    TestRecord record;
    record.standard = "IEC 60534-4";
    record.choice = leakCaseChoice(CBLeakClass->currentIndex());
    const LiveSettings settings = m_settings();
    const std::string separator = m_separator.toStdString();
    const auto input = [&](const std::string &key, const QString &text, const QLabel *unit) {
        const std::optional<double> number = parseNumber(text.toStdString(), separator);
        return RecordLine{key, number ? formatRoundTrip(*number, ".") : text.toStdString(),
                          unit ? unit->text().toStdString() : std::string(), ""};
    };
    const auto key = [](const ListRow *row) {
        return inputKey(Screen::Standard60534_4, row->objectName().toStdString());
    };
    // With Cv the row reads "CV", a text of its own.
    const std::string kvsKey =
        settings.useCv ? inputKey(Screen::Standard60534_4, "CV") : key(m_kvsRow);
    for (const auto &[row, name, text, unit] :
         {std::tuple{m_pinRow, key(m_pinRow), EClass1PIN->currentText(), LClass1GasPINUnit},
          std::tuple{m_poutRow, key(m_poutRow), EClass1POUT->text(), LClass1GasPOUTUnit},
          std::tuple{m_kvsRow, kvsKey, EClass1KVS->currentText(), LClass1KVSUnit},
          std::tuple{m_seatRow, key(m_seatRow), EClass1Seat->text(), LClass1SeatUnit},
          std::tuple{m_xtRow, key(m_xtRow), CBClass1XT->currentText(),
                     static_cast<QLabel *>(nullptr)},
          std::tuple{m_flRow, key(m_flRow), CBClass1FL->currentText(),
                     static_cast<QLabel *>(nullptr)}}) {
        if (!row->isHidden() && row->isEnabled())
            record.inputs.push_back(input(name, text, unit));
    }
    const int index = CBLeakClass->currentIndex();
    const bool gas = index <= static_cast<int>(LeakCase::GasVI);
    record.inputs.push_back(
        {inputKey(Screen::Standard60534_4, "ListClass1TestMediumTitle"),
         settings.editors[gas ? SettingsColumn::GasName : SettingsColumn::LiquidName], "", ""});
    record.settings = m_runSettings;
    return record;
}

void Iec60534Window::LoadValues()
{
    Table *values = m_data->TableUserValues();
    values->first();
    const auto stored = [&](UserValuesColumn column) {
        return toQString(formatStored(values->asFloat(column), m_separator.toStdString()));
    };
    EClass1PIN->setEditText(stored(UserValuesColumn::PIN));
    EClass1POUT->setText(stored(UserValuesColumn::POUT));
    EClass1KVS->setEditText(stored(UserValuesColumn::KVS));
    EClass1Seat->setText(stored(UserValuesColumn::SEAT));
    CBClass1XT->setEditText(stored(UserValuesColumn::XT));
    CBClass1FL->setEditText(stored(UserValuesColumn::FL));
}

void Iec60534Window::SaveValues()
{
    Table *values = m_data->TableUserValues();
    values->first();
    values->edit();
    const std::pair<UserValuesColumn, QString> inputs[] = {
        {UserValuesColumn::PIN, EClass1PIN->currentText()},
        {UserValuesColumn::POUT, EClass1POUT->text()},
        {UserValuesColumn::KVS, EClass1KVS->currentText()},
        {UserValuesColumn::SEAT, EClass1Seat->text()},
        {UserValuesColumn::XT, CBClass1XT->currentText()},
        {UserValuesColumn::FL, CBClass1FL->currentText()},
    };
    // A field whose editor holds no number (an emptied seat) keeps its stored value.
    for (const auto &[column, text] : inputs) {
        if (const std::optional<double> number =
                parseNumber(text.toStdString(), m_separator.toStdString()))
            values->setValue(column, *number);
    }
    if (!values->post().ok())
        values->cancel(); // the row is never left half edited
}

} // namespace kalvor
