/*
 * Builds the IEC 60534-4 calculator from three pages: one where a leak case is chosen, one with
 * the case's inputs and the shared results block, and one that nothing opens. A change of case
 * index only tells the model. The case page opens when the list's popup closes or ">" is pressed,
 * and only if the model's openCase agrees. openCase then relabels units and title and sets each
 * input row's visibility and enabled state as the model decides. m_inputs ties each model Input to
 * its control and row: bindText sends typed text to setInput, and inputsChanged sends the model's
 * values back through showInputs. A limits table is offered only when the model has one for the
 * current case.
 */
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

// The values match the order in which buildContents adds the pages, so they serve as page indices
// for setCurrentIndex and slideTo.
enum Page { Tab1Main, TabLeakClass1_4, TabLeakClass5Gas };

using iec60534::LeakCase;

// Preset entries: integer part and two-digit fraction, joined by the locale's separator.
constexpr const char *kPinPresets[] = {"3.50", "6.00"};
constexpr const char *kKvsPresets[] = {
    "1.60",   "2.50",   "4.00",    "6.30",    "10.00",   "16.00",   "25.00",  "35.00",
    "40.00",  "63.00",  "80.00",   "100.00",  "140.00",  "160.00",  "200.00", "250.00",
    "360.00", "630.00", "1000.00", "1500.00", "2000.00", "2500.00", "4000.00"};
// The list shows the entries in the order given here, not sorted.
constexpr const char *kXtPresets[] = {"0.70", "0.84", "0.75", "0.72",
                                      "0.68", "0.65", "0.60", "0.55"};
constexpr const char *kFlPresets[] = {"0.90", "0.98", "0.95", "0.85", "0.80",
                                      "0.79", "0.77", "0.74", "0.72", "0.70"};

// N is deduced from the array, so every preset table fits; with "," as separator, "3.50" becomes
// "3,50".
template <size_t N> QStringList presets(const char *const (&entries)[N], const QString &separator)
{
    QStringList list;
    for (const char *entry : entries)
        list << QString::fromLatin1(entry).replace(u'.', separator);
    return list;
}

} // namespace

// The model is created here and handed to the base, which takes it as its child.
Iec60534Window::Iec60534Window(SettingsStore *data, LiveSettingsSource settings,
                               const QString &decimalSeparator, QWidget *parent)
    : CalculatorWindow(QStringLiteral("FormStandard60534_4"), Screen::Standard60534_4,
                       QStringLiteral("TCStandard60534_4"), data,
                       new Iec60534Model(data, std::move(settings), decimalSeparator),
                       decimalSeparator, parent)
{
}

void Iec60534Window::buildContents()
{
    ScrollableForm::buildContents();
    buildMainPage();
    buildCasePage();
    buildClassFivePage();
    // The case page holds the results block, so back from the working and record pages lands
    // there; it must come after the calculator's own three pages.
    addResultPages(TabLeakClass1_4);
    // The factory medium names follow the language.
    connect(this, &PhoneForm::languageChanged, this, [this] {
        const int index = model()->leakCase();
        // With no case chosen, or an index past the case count, there is no medium name to
        // translate.
        if (index >= 0 && index < iec60534::kLeakCaseCount)
            showMediumName();
    });
    connect(model(), &CalculatorModel::inputsChanged, this, &Iec60534Window::showInputs);
    // Loaded once the connections exist, so showInputs fills the controls; the first page is then
    // made current.
    model()->load();
    tabControl()->setCurrentIndex(Tab1Main);
}

void Iec60534Window::showMediumName()
{
    LClass1TestMedium->setText(
        QString::fromStdString(mediumName(model()->mediumText(), language())));
}

void Iec60534Window::showInputs()
{
    CBLeakClass->setCurrentIndex(model()->leakCase());
    // Each control shows the model's text for its input; showText skips controls that already show
    // it.
    for (const InputControl &input : m_inputs)
        showText(input.control, model()->input(input.input));
}

Iec60534Window::~Iec60534Window()
{
    // Called while the controls still exist, so a focused editor can hand its cleaned text over.
    storeAtTheEnd();
}

void Iec60534Window::buildMainPage()
{
    QWidget *page = addPage(QStringLiteral("Tab1Main"));
    QFrame *toolBar = addToolBar(page, QStringLiteral("ToolBar1"), 48);
    // The design's first Cancel lies under BCancelMain, which is the one the user sees.
    QPushButton *hiddenCancel =
        addToolButton(toolBar, QStringLiteral("BCancel"), QStringLiteral("Cancel"));
    // Hidden but still connected, so a click on it also hides the window.
    hiddenCancel->hide();
    BCancelMain = addToolButton(toolBar, QStringLiteral("BCancelMain"), screenText("BCancelMain"));
    QLabel *title =
        addToolTitle(toolBar, QStringLiteral("LeakClassTitle"), screenText("LeakClassTitle"));
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QFrame *list = addList(page);
    // A row without a control that serves as the heading of the case list below; its text also
    // names that list for accessibility.
    addRow(list, QStringLiteral("ItemLeakClass"), screenText("ItemLeakClass"));
    CBLeakClass = new PopupComboBox;
    CBLeakClass->setObjectName(QStringLiteral("CBLeakClass"));
    // One entry per case; the entry's index is the case number sent to setLeakCase.
    for (int index = 0; index < iec60534::kLeakCaseCount; ++index)
        CBLeakClass->addItem(screenText("CBLeakClass", index));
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
    // The row has no text; the list and the ">" button fill it, inside the given margins.
    addRow(list, QStringLiteral("ItemLeakClassSelection"), QString(), selection)
        ->fillWithControl(QMargins(12, 0, 10, 0));
    static_cast<QBoxLayout *>(page->layout())->addStretch();

    // Outside tools find the case list by the row above it.
    const auto nameCaseList = [this, list] {
        const QString name = list->findChild<ListRow *>(QStringLiteral("ItemLeakClass"))->text();
        CBLeakClass->setAccessibleName(name);
    };
    // Applied now and again each time the heading row's text changes, so the accessible name
    // follows it.
    nameCaseList();
    connect(list->findChild<ListRow *>(QStringLiteral("ItemLeakClass")), &ListRow::textChanged,
            this, nameCaseList);

    connect(BCancelMain, &QPushButton::clicked, this, &QWidget::hide);
    connect(hiddenCancel, &QPushButton::clicked, this, &QWidget::hide);
    // Changing the index only records the case in the model; the page opens on the two signals
    // below.
    connect(CBLeakClass, &QComboBox::currentIndexChanged, model(), &Iec60534Model::setLeakCase);
    connect(BActivateLeakClass, &QPushButton::clicked, this, &Iec60534Window::openCase);
    // Closing the popup opens the case as well, so picking an entry leads straight to its page.
    connect(CBLeakClass, &PopupComboBox::popupClosed, this, &Iec60534Window::openCase);
}

void Iec60534Window::buildCasePage()
{
    QWidget *page = addPage(QStringLiteral("TabLeakClass1_4"));
    QFrame *toolBar = addToolBar(page, QStringLiteral("ToolBar3"), 48);
    connect(addToolButton(toolBar, QStringLiteral("BBack1"), screenText("BBack1")),
            &QPushButton::clicked, this, &Iec60534Window::backToCases);
    QLabel *title =
        addToolTitle(toolBar, QStringLiteral("LStandardTitle"), screenText("LStandardTitle"));
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QFrame *list = addList(page);
    m_titleRow = addRow(list, QStringLiteral("LClass1Title"), screenText("LClass1Title"));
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
    const auto inputRow = [&](const char *name, QWidget *input, QLabel *unit) {
        ListRow *row = addRow(list, QString::fromLatin1(name), screenText(name), input);
        if (unit)
            row->setUnit(unit, ListRow::kInputUnitWidth);
        else
            row->reserveUnitColumn(ListRow::kInputUnitWidth);
        return row;
    };

    // Presets take the window's decimal separator, matching what the model is given.
    EClass1PIN = comboEditor(QStringLiteral("EClass1PIN"), presets(kPinPresets, m_separator));
    LClass1GasPINUnit = unitLabel(QStringLiteral("LClass1GasPINUnit"), QStringLiteral("bar"));
    m_pinRow = inputRow("ListClass1PIN", EClass1PIN, LClass1GasPINUnit);

    EClass1POUT = editor(QStringLiteral("EClass1POUT"));
    LClass1GasPOUTUnit = unitLabel(QStringLiteral("LClass1GasPOUTUnit"), QStringLiteral("bar"));
    m_poutRow = inputRow("ListClass1POUT", EClass1POUT, LClass1GasPOUTUnit);

    EClass1KVS = comboEditor(QStringLiteral("EClass1KVS"), presets(kKvsPresets, m_separator));
    LClass1KVSUnit = unitLabel(QStringLiteral("LClass1KVSUnit"), QStringLiteral("m³/h"));
    m_kvsRow = inputRow("ListClass1KVS", EClass1KVS, LClass1KVSUnit);

    EClass1Seat = editor(QStringLiteral("EClass1Seat"));
    LClass1SeatUnit = unitLabel(QStringLiteral("LClass1SeatUnit"), QStringLiteral("mm"));
    m_seatRow = inputRow("ListClass1Seat", EClass1Seat, LClass1SeatUnit);
    // Hidden at the start; openCase shows or hides each input row as the chosen case needs.
    m_seatRow->hide();

    // Placeholder text that showMediumName replaces when a case opens or the language changes.
    LClass1TestMedium = new QLabel(QStringLiteral("Test Medium"));
    LClass1TestMedium->setObjectName(QStringLiteral("LClass1TestMedium"));
    LClass1TestMedium->setProperty("role", "value");
    LClass1TestMedium->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LClass1TestMedium->setFixedWidth(ListRow::kWideWidth);
    addRow(list, QStringLiteral("ListClass1TestMediumTitle"),
           screenText("ListClass1TestMediumTitle"), LClass1TestMedium);

    CBClass1XT = comboEditor(QStringLiteral("CBClass1XT"), presets(kXtPresets, m_separator));
    m_xtRow = inputRow("ListClass1XT", CBClass1XT, nullptr);
    m_xtRow->hide();
    CBClass1FL = comboEditor(QStringLiteral("CBClass1FL"), presets(kFlPresets, m_separator));
    m_flRow = inputRow("ListClass1FL", CBClass1FL, nullptr);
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

    using Input = Iec60534Model::Input;
    // showInputs, openCase and the binding loop below all go through this table, so an input
    // missing here is neither shown nor sent to the model.
    m_inputs = {{Input::Pin, EClass1PIN, m_pinRow}, {Input::Pout, EClass1POUT, m_poutRow},
                {Input::Kvs, EClass1KVS, m_kvsRow}, {Input::Seat, EClass1Seat, m_seatRow},
                {Input::Xt, CBClass1XT, m_xtRow},   {Input::Fl, CBClass1FL, m_flRow}};
    for (const InputControl &input : m_inputs) {
        cleanWhenLeft(inputEditor(input.control));
        // The model and the input are captured by value, so each lambda keeps its own input after
        // the loop ends.
        bindText(input.control, [model = model(), which = input.input](const QString &text) {
            model->setInput(which, text);
        });
    }

    connect(BClass1Calculate, &QPushButton::clicked, this, &Iec60534Window::calculate);
}

void Iec60534Window::buildClassFivePage()
{
    // A page of the design that nothing opens.
    QWidget *page = addPage(QStringLiteral("TabLeakClass5Gas"));
    QFrame *toolBar = addToolBar(page, QStringLiteral("ToolBar2"), 48);
    // Its Back goes to the case list like the case page's.
    connect(addToolButton(toolBar, QStringLiteral("Button6"), QStringLiteral("Back")),
            &QPushButton::clicked, this, &Iec60534Window::backToCases);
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
    // An editable list gives its line editor; otherwise the cast returns the control itself, or
    // null when it is not a QLineEdit.
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->lineEdit();
    return qobject_cast<QLineEdit *>(control);
}

void Iec60534Window::showFirstPage()
{
    // These two are called from outside, so the pages are built first if they are not yet.
    ensureBuilt();
    tabControl()->setCurrentIndex(Tab1Main);
}

void Iec60534Window::setDefaultFactors()
{
    ensureBuilt();
    model()->setDefaultFactors();
}

void Iec60534Window::openCase()
{
    Iec60534Model *model = this->model();
    // The units and the KVS/CV label are updated even when the model refuses to open the case.
    const bool opened = model->openCase();
    LClass1GasPINUnit->setText(model->pressureUnit());
    LClass1GasPOUTUnit->setText(model->pressureUnit());
    LClass1SeatUnit->setText(model->seatUnit());
    LClass1KVSUnit->setText(model->kvsUnit());
    // The row reads "CV" or "KVS" depending on which flow coefficient the model uses.
    m_kvsRow->setText(model->kvsIsCv() ? QStringLiteral("CV") : QStringLiteral("KVS"));
    if (!opened)
        return;
    // The title comes from the message named after the case index: case 2 reads "MessageTitle2".
    m_titleRow->setText(message(QStringLiteral("MessageTitle%1").arg(model->leakCase())));
    showMediumName();
    // Hidden rows leave no gap: the list's layout passes over them.
    for (const InputControl &input : m_inputs) {
        input.row->setVisible(model->isShown(input.input));
        // Whether a row is shown and whether it accepts input are decided per input by the model.
        input.row->setEnabled(model->isEnabled(input.input));
    }
    tabControl()->slideTo(TabLeakClass1_4, SlidingPages::Direction::Forward);
}

void Iec60534Window::backToCases()
{
    tabControl()->slideTo(Tab1Main, SlidingPages::Direction::Back);
}

std::optional<LimitsTable> Iec60534Window::limitsTable()
{
    // For a case without a table a message is shown and nothing is returned.
    if (!model()->hasLimitsTable()) {
        showMessage(this, ownText(TextId::LimitsOnlyClassesVAndVI));
        return std::nullopt;
    }
    CalculatorModel::LimitRows rows = model()->limitRows();
    LimitsTable table;
    table.title = QStringLiteral("IEC 60534-4 · ") + CBLeakClass->currentText();
    table.standard = QStringLiteral("IEC 60534-4");
    table.choice = CBLeakClass->currentText();
    table.medium = LClass1TestMedium->text();
    // Pressures enter the title only for cases other than GasV; %3, the inlet pressure's unit
    // label, is used after both values.
    if (model()->leakCase() != static_cast<int>(LeakCase::GasV)) {
        table.title += QStringLiteral(" · %1 %2 %3, %4 %5 %3")
                           .arg(m_pinRow->text(), EClass1PIN->currentText(),
                                LClass1GasPINUnit->text(), m_poutRow->text(), EClass1POUT->text());
        table.inletPressure = EClass1PIN->currentText();
        table.outletPressure = EClass1POUT->text();
        table.pressureUnit = LClass1GasPINUnit->text();
    }
    table.title += QStringLiteral(" · ") + countVolumesText(rows.volumes);
    table.volumes = rows.volumes;
    // The size column takes its heading from the seat row's label.
    table.sizeHeading = m_seatRow->text();
    table.unit = CBClass1ConversionFactor->currentText();
    table.separator = m_separator;
    table.rows = std::move(rows.rows);
    return table;
}

} // namespace kalvor
