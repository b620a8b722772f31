/*
 * Builds the EN 12266 calculator page (a leakage-rate list, a nominal-size editor with preset
 * sizes, a test-medium list and the shared results block) and binds each control to the
 * En12266Model. Typed and chosen values go to the model as they change, and the model's
 * inputsChanged brings its values back through showInputs. buildContents wires everything before
 * calling model->load(), so the loaded inputs reach the controls. Each show refills the medium
 * names and the size unit from the current settings. The limits table is built from the model's
 * limit rows and the texts the controls show.
 */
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

// The sizes offered in the DN list; the list has a line editor, so other sizes can still be typed.
const char *const kNominalSizes[] = {"10",  "15",  "20",  "25",  "32",  "40",  "50",  "65",  "80",
                                     "100", "125", "150", "200", "250", "300", "350", "400", "450",
                                     "500", "600", "650", "700", "800", "900", "1000"};

} // namespace

En12266Window::En12266Window(SettingsStore *data, LiveSettingsSource settings,
                             const QString &decimalSeparator, QWidget *parent)
    : CalculatorWindow(QStringLiteral("FormStandard12266"), Screen::Standard12266,
                       QStringLiteral("TabControl1"), data,
                       new En12266Model(data, std::move(settings), decimalSeparator),
                       decimalSeparator, parent)
{
}

void En12266Window::buildContents()
{
    ScrollableForm::buildContents();
    QWidget *page = addPage(QStringLiteral("TabMain"));
    // Page indices follow the order of addPage calls, and addResultPages puts the working and
    // record pages after these two.
    addPage(QStringLiteral("TabItem2")); // an empty page of the design, never shown
    QFrame *toolBar = addToolBar(page, QStringLiteral("ToolBar1"), 48);
    BBack = addToolButton(toolBar, QStringLiteral("BBack"), screenText("BBack"));
    QLabel *title =
        addToolTitle(toolBar, QStringLiteral("LStandardTitle"), screenText("LStandardTitle"));
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QFrame *list = addList(page);
    CBLeakClass = new PopupComboBox;
    CBLeakClass->setObjectName(QStringLiteral("CBLeakClass"));
    // The list index is handed to setRate as it stands and set back from model()->rate(), so this
    // order must match the model's rate numbering.
    CBLeakClass->addItems(En12266Model::rates());
    CBLeakClass->setFixedWidth(ListRow::kWideWidth);
    addRow(list, QStringLiteral("ListClass"), screenText("ListClass"), CBLeakClass);

    EDN = new PopupComboBox;
    EDN->setObjectName(QStringLiteral("EDN"));
    QStringList sizes;
    for (const char *size : kNominalSizes)
        sizes << QString::fromLatin1(size);
    EDN->setNumberEditor(sizes);
    EDN->setFixedWidth(ListRow::kInputWidth);
    // Asks the input method for a number keyboard that includes a decimal separator and a sign.
    EDN->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    ListRow *dnRow = addRow(list, QStringLiteral("ListDN"), screenText("ListDN"), EDN);
    LDNUnit = new QLabel(QStringLiteral("mm"));
    LDNUnit->setObjectName(QStringLiteral("LDNUnit"));
    dnRow->setUnit(LDNUnit, ListRow::kInputUnitWidth);

    CBTestMedium = new PopupComboBox;
    CBTestMedium->setObjectName(QStringLiteral("CBTestMedium"));
    CBTestMedium->setFixedWidth(ListRow::kWideWidth);
    addRow(list, QStringLiteral("ListMedium"), screenText("ListMedium"), CBTestMedium);

    const ResultControls results = addResultRows(
        list, {QStringLiteral("ListCalcResults"), QStringLiteral("BCalculate"),
               QStringLiteral("ListLeak"), QStringLiteral("ELeak"), QStringLiteral("ListConvertTo"),
               QStringLiteral("CBConversionFactor"), QStringLiteral("ListConverted"),
               QStringLiteral("EConvertedResult"), QMargins(9, 7, 9, 5)});
    BCalculate = results.calculate;
    ELeak = results.leak;
    CBConversionFactor = results.units;
    EConvertedResult = results.converted;
    // The stretch keeps the rows at the top of the page instead of spread over its height.
    static_cast<QBoxLayout *>(page->layout())->addStretch();

    // Registered so the DN text is cleaned when the user leaves it and before Calculate runs.
    cleanWhenLeft(EDN->lineEdit());
    En12266Model *model = this->model();
    connect(CBLeakClass, &QComboBox::currentIndexChanged, model, &En12266Model::setRate);
    bindText(EDN, [model](const QString &text) { model->setDn(text); });
    connect(CBTestMedium, &QComboBox::currentIndexChanged, model, &En12266Model::setMedium);
    // Changes made inside the model, such as those from load(), come back into the rate list and
    // the DN editor.
    connect(model, &CalculatorModel::inputsChanged, this, &En12266Window::showInputs);
    // Back from the working and record pages returns to page 0, which holds the results block.
    addResultPages(0);
    connect(BBack, &QPushButton::clicked, this, &QWidget::hide);
    connect(BCalculate, &QPushButton::clicked, this, &En12266Window::calculate);

    // The factory medium names follow the language.
    connect(this, &PhoneForm::languageChanged, this, [this] {
        // Before the first show the medium list is still empty, and FormShow runs on that show
        // anyway.
        if (m_mediaFilled)
            FormShow();
    });
    tabControl()->setCurrentIndex(0);
    // Loaded last, once every connection exists, so the loaded inputs reach showInputs and the
    // controls.
    model->load();
}

void En12266Window::showInputs()
{
    CBLeakClass->setCurrentIndex(model()->rate());
    // showText leaves the editor alone when it already holds this text, so the cursor does not
    // jump while the user types.
    showText(EDN, model()->dn());
}

En12266Window::~En12266Window()
{
    // Called here rather than left to the base so that the controls still exist when a focused
    // editor hands over its cleaned text.
    storeAtTheEnd();
}

void En12266Window::showEvent(QShowEvent *event)
{
    CalculatorWindow::showEvent(event);
    // The base handles the show first; the media and the size unit are then refreshed on every
    // show, since the settings may have changed while the window was hidden.
    FormShow();
}

void En12266Window::FormShow()
{
    // The medium names come from the settings editor as they stand now; the choice stays.
    const int medium = model()->medium();
    // The index is read before clear() resets it, and the blocker keeps clear() and the refill
    // from reaching setMedium, so the model keeps its medium.
    const QSignalBlocker blocker(CBTestMedium);
    CBTestMedium->clear();
    const LiveSettings settings = model()->settings();
    // The factory names read in the language; a name of the user's own as typed.
    CBTestMedium->addItem(QString::fromStdString(
        mediumName(settings.editors[SettingsColumn::LiquidName], language())));
    CBTestMedium->addItem(
        QString::fromStdString(mediumName(settings.editors[SettingsColumn::GasName], language())));
    // A stored index that names no entry leaves the list with no selection: medium 1 selects the
    // gas name, while -1 or 2 gives -1.
    CBTestMedium->setCurrentIndex(medium >= 0 && medium < CBTestMedium->count() ? medium : -1);
    m_mediaFilled = true;

    // The size unit may have changed in the settings; the label next to DN follows it.
    model()->takeSizeUnitFromSettings();
    LDNUnit->setText(model()->sizeUnit());
}

std::optional<LimitsTable> En12266Window::limitsTable()
{
    // Without a rate or a medium no size has a limit: the model tells why.
    CalculatorModel::LimitRows rows = model()->limitRows();
    if (!rows.status.ok())
        return std::nullopt;
    LimitsTable table;
    // For example "EN 12266 · <class row label> <rate> · <medium>", with the count volumes added
    // after a further " · ".
    table.title = QStringLiteral("EN 12266 · %1 %2 · %3")
                      .arg(findChild<ListRow *>(QStringLiteral("ListClass"))->text(),
                           CBLeakClass->currentText(), CBTestMedium->currentText());
    table.title += QStringLiteral(" · ") + countVolumesText(rows.volumes);
    table.standard = QStringLiteral("EN 12266");
    table.choice = CBLeakClass->currentText();
    table.medium = CBTestMedium->currentText();
    table.volumes = rows.volumes;
    // The size column is headed "DN" when sizes are in millimetres and "NPS" otherwise.
    table.sizeHeading = model()->usesMillimetres() ? QStringLiteral("DN") : QStringLiteral("NPS");
    table.unit = CBConversionFactor->currentText();
    table.separator = m_separator;
    table.rows = std::move(rows.rows);
    return table;
}

} // namespace kalvor
