#include "en12266window.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/widgets/listrow.h"
#include "gui/widgets/numberfield.h"
#include "gui/widgets/slidingpages.h"
#include "data/settingsstore.h"
#include "core/numbers/numbertext.h"
#include "core/records/recordformat.h"
#include "core/units/leakrate.h"

namespace kalvor {

namespace {

const char *const kNominalSizes[] = {"10",  "15",  "20",  "25",  "32",  "40",  "50",  "65",  "80",
                                     "100", "125", "150", "200", "250", "300", "350", "400", "450",
                                     "500", "600", "650", "700", "800", "900", "1000"};

constexpr UserValuesColumn kRateIndex = UserValuesColumn::LeakClassIndex;
constexpr UserValuesColumn kDn = UserValuesColumn::DN;
constexpr UserValuesColumn kMediumIndex = UserValuesColumn::TestMediumIndex;

} // namespace

En12266Window::En12266Window(SettingsStore *data, LiveSettingsSource settings,
                             const QString &decimalSeparator, QWidget *parent)
    : CalculatorWindow(QStringLiteral("FormStandard12266"),
                       QStringLiteral("Kalvor GmbH Leak Calulator - Standard 12266"),
                       QStringLiteral("TabControl1"), data, std::move(settings), decimalSeparator,
                       parent)
{
}

void En12266Window::buildContents()
{
    ScrollableForm::buildContents();
    QWidget *page = addPage(QStringLiteral("TabMain"));
    addPage(QStringLiteral("TabItem2")); // an empty page of the design, never shown
    QFrame *toolBar = addToolBar(page, QStringLiteral("ToolBar1"), 48);
    BBack = addToolButton(toolBar, QStringLiteral("BBack"), QStringLiteral("Back"));
    QLabel *title =
        addToolTitle(toolBar, QStringLiteral("LStandardTitle"), QStringLiteral("Standard 12266"));
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QFrame *list = addList(page);
    CBLeakClass = new PopupComboBox;
    CBLeakClass->setObjectName(QStringLiteral("CBLeakClass"));
    CBLeakClass->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                           QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F"),
                           QStringLiteral("G")});
    CBLeakClass->setFixedWidth(ListRow::kWideWidth);
    addRow(list, QStringLiteral("ListClass"), QStringLiteral("Leak Class"), CBLeakClass);

    EDN = new PopupComboBox;
    EDN->setObjectName(QStringLiteral("EDN"));
    QStringList sizes;
    for (const char *size : kNominalSizes)
        sizes << QString::fromLatin1(size);
    EDN->setNumberEditor(sizes);
    EDN->setFixedWidth(ListRow::kInputWidth);
    EDN->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    ListRow *dnRow = addRow(list, QStringLiteral("ListDN"), QStringLiteral("DN"), EDN);
    LDNUnit = new QLabel(QStringLiteral("mm"));
    LDNUnit->setObjectName(QStringLiteral("LDNUnit"));
    dnRow->setUnit(LDNUnit, ListRow::kInputUnitWidth);

    CBTestMedium = new PopupComboBox;
    CBTestMedium->setObjectName(QStringLiteral("CBTestMedium"));
    CBTestMedium->setFixedWidth(ListRow::kWideWidth);
    addRow(list, QStringLiteral("ListMedium"), QStringLiteral("Test Medium"), CBTestMedium);

    const ResultControls results = addResultRows(
        list, {QStringLiteral("ListCalcResults"), QStringLiteral("BCalculate"),
               QStringLiteral("ListLeak"), QStringLiteral("ELeak"), QStringLiteral("ListConvertTo"),
               QStringLiteral("CBConversionFactor"), QStringLiteral("ListConverted"),
               QStringLiteral("EConvertedResult"), QMargins(9, 7, 9, 5)});
    BCalculate = results.calculate;
    ELeak = results.leak;
    CBConversionFactor = results.units;
    EConvertedResult = results.converted;
    static_cast<QBoxLayout *>(page->layout())->addStretch();

    cleanWhenLeft(EDN->lineEdit());
    for (QWidget *input : {static_cast<QWidget *>(CBLeakClass), static_cast<QWidget *>(EDN),
                           static_cast<QWidget *>(CBTestMedium)})
        watchInput(input);
    addResultPages(0);
    connect(BBack, &QPushButton::clicked, this, &En12266Window::BBackClick);
    connect(BCalculate, &QPushButton::clicked, this, &En12266Window::BCalculateClick);

    // The factory medium names follow the language.
    connect(this, &PhoneForm::languageChanged, this, [this] {
        if (m_mediaFilled)
            FormShow();
    });
    tabControl()->setCurrentIndex(0);
    LoadValues();
}

En12266Window::~En12266Window()
{
    storeAtTheEnd();
}

void En12266Window::showEvent(QShowEvent *event)
{
    CalculatorWindow::showEvent(event);
    FormShow();
}

void En12266Window::FormShow()
{
    // The medium names come from the settings editor as they stand now; the choice stays.
    const int medium = m_mediaFilled ? CBTestMedium->currentIndex() : m_storedMedium;
    const QSignalBlocker blocker(CBTestMedium);
    CBTestMedium->clear();
    const LiveSettings settings = m_settings();
    // The factory names read in the language; a name of the user's own as typed.
    CBTestMedium->addItem(QString::fromStdString(
        mediumName(settings.editors[SettingsColumn::LiquidName], language())));
    CBTestMedium->addItem(
        QString::fromStdString(mediumName(settings.editors[SettingsColumn::GasName], language())));
    CBTestMedium->setCurrentIndex(medium >= 0 && medium < CBTestMedium->count() ? medium : -1);
    m_mediaFilled = true;

    m_useMm = !settings.useInch;
    LDNUnit->setText(m_useMm ? QStringLiteral("mm") : QStringLiteral("inch"));
    updateVerdict();
}

void En12266Window::BCalculateClick()
{
    cleanFocusedEditor();
    takeSettingsFromFile();
    CalculateResults();
}

void En12266Window::CalculateResults()
{
    const std::string separator = m_separator.toStdString();
    const en12266::Result result =
        en12266::compute({en12266::rateOfIndex(CBLeakClass->currentIndex()),
                          en12266::mediumOfIndex(CBTestMedium->currentIndex()),
                          readNumber(EDN->currentText().toStdString(), separator), !m_useMm});
    if (!result.status.ok()) {
        setCalculated(std::nullopt);
        showProblem(result.status);
        return;
    }
    m_limit = result.leak;
    ELeak->setText(QString::fromStdString(formatLeak(m_limit, separator)));
    ConvertResults();
    setCalculated(result.steps(), CBLeakClass->currentIndex() == 0);
}

std::optional<LimitsTable> En12266Window::limitsTable()
{
    const int rate = CBLeakClass->currentIndex();
    const int medium = CBTestMedium->currentIndex();
    // Without a rate or a medium no size has a limit: said as Calculate says it.
    if (const en12266::Result probe =
            en12266::compute({en12266::rateOfIndex(rate), en12266::mediumOfIndex(medium),
                              readNumber("1", "."), !m_useMm});
        !probe.status.ok()) {
        showProblem(probe.status);
        return std::nullopt;
    }
    LimitsTable table;
    table.title = QStringLiteral("EN 12266 · %1 %2 · %3")
                      .arg(findChild<ListRow *>(QStringLiteral("ListClass"))->text(),
                           CBLeakClass->currentText(), CBTestMedium->currentText());
    table.title += QStringLiteral(" · ") + countVolumesText();
    table.standard = QStringLiteral("EN 12266");
    table.choice = CBLeakClass->currentText();
    table.medium = CBTestMedium->currentText();
    table.volumes = m_settings().volumes;
    table.sizeHeading = m_useMm ? QStringLiteral("DN") : QStringLiteral("NPS");
    table.unit = CBConversionFactor->currentText();
    table.separator = m_separator;
    table.rows = en12266LimitsTable(rate, medium, !m_useMm, CBConversionFactor->currentIndex(),
                                    table.volumes, m_separator.toStdString());
    return table;
}

QStringList En12266Window::inputState() const
{
    return {QString::number(CBLeakClass->currentIndex()), EDN->currentText(),
            QString::number(CBTestMedium->currentIndex()), QString::number(m_useMm)};
}

TestRecord En12266Window::recordOfInputs() const
{
    TestRecord record;
    record.standard = "EN 12266";
    // The medium as the settings name it, read in the reader's language where it is the
    // factory name.
    const LiveSettings settings = m_settings();
    const int medium = CBTestMedium->currentIndex();
    const std::string mediumName =
        medium == 0 ? settings.editors[SettingsColumn::LiquidName]
                    : (medium == 1 ? settings.editors[SettingsColumn::GasName] : std::string());
    const std::string rate = CBLeakClass->currentText().toStdString();
    record.choice = rate + ", " + mediumName;
    const std::string separator = m_separator.toStdString();
    const auto key = [](const char *row) { return inputKey(Screen::Standard12266, row); };
    record.inputs = {
        {key("ListClass"), rate, "", ""},
        {key("ListDN"),
         formatRoundTrip(parseNumber(EDN->currentText().toStdString(), separator).value_or(0), "."),
         LDNUnit->text().toStdString(), ""},
        {key("ListMedium"), mediumName, "", ""},
    };
    record.settings = {{settingKey(SettingsColumn::USEINCH), m_useMm ? "no" : "yes", "", ""}};
    return record;
}

void En12266Window::LoadValues()
{
    Table *values = m_data->TableUserValues();
    values->first();
    const qint64 rate = values->asInteger(kRateIndex);
    CBLeakClass->setCurrentIndex(rate >= 0 && rate < en12266::kRateCount ? int(rate) : -1);
    EDN->setEditText(
        QString::fromStdString(formatStored(values->asFloat(kDn), m_separator.toStdString())));
    const qint64 medium = values->asInteger(kMediumIndex);
    m_storedMedium = medium >= 0 && medium <= 1 ? int(medium) : -1;
}

void En12266Window::SaveValues()
{
    Table *values = m_data->TableUserValues();
    values->first();
    values->edit();
    values->setValue(kRateIndex, CBLeakClass->currentIndex());
    // An emptied DN keeps the stored one.
    if (const std::optional<double> dn =
            parseNumber(EDN->currentText().toStdString(), m_separator.toStdString()))
        values->setValue(kDn, *dn);
    values->setValue(kMediumIndex, m_mediaFilled ? CBTestMedium->currentIndex() : m_storedMedium);
    if (!values->post().ok())
        values->cancel(); // the row is never left half edited
}

} // namespace kalvor
