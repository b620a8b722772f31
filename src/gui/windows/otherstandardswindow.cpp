/*
 * A calculator window for the sized standards. Lists for standard, choice, size and medium feed
 * SizedStandardModel's setters directly. The model's inputsChanged and resultsChanged redraw the
 * lists and the printed limits. Refills go through fill with signals blocked, so a redraw never
 * echoes back into the model. Medium names come from the current settings and are refilled on each
 * show and on a language change. limitsTable turns the model's limit rows into a LimitsTable for
 * the table window.
 */
#include "otherstandardswindow.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/records/recordformat.h"
#include "gui/widgets/listrow.h"
#include "gui/widgets/numberfield.h"
#include "gui/widgets/popupcombobox.h"
#include "gui/widgets/slidingpages.h"

namespace kalvor {

namespace {

// A list's entries, the choice kept, without telling the model of the refill.
void fill(PopupComboBox *combo, const QStringList &items, int current)
{
    // Without the blocker, clear and setCurrentIndex would emit currentIndexChanged into the
    // model's setters and turn a refill into a new choice.
    const QSignalBlocker blocker(combo);
    // With the same count the entries are renamed in place, so a language change only changes
    // texts; a different count rebuilds the list.
    if (combo->count() != items.size()) {
        combo->clear();
        combo->addItems(items);
    } else {
        for (int i = 0; i < items.size(); ++i)
            combo->setItemText(i, items[i]);
    }
    // An index outside the list, negative ones included, leaves no entry selected: index 5 in a
    // list of three shows a blank box.
    combo->setCurrentIndex(current >= 0 && current < combo->count() ? current : -1);
}

} // namespace

OtherStandardsWindow::OtherStandardsWindow(SettingsStore *data, LiveSettingsSource settings,
                                           const QString &decimalSeparator, QWidget *parent)
    // Its results block and messages are EN 12266's.
    : CalculatorWindow(QStringLiteral("FormOtherStandards"), Screen::Standard12266,
                       QStringLiteral("TabControl1"), data,
                       new SizedStandardModel(data, std::move(settings), decimalSeparator),
                       decimalSeparator, parent)
{
}

OtherStandardsWindow::~OtherStandardsWindow()
{
    storeAtTheEnd();
}

void OtherStandardsWindow::buildContents()
{
    ScrollableForm::buildContents();
    QWidget *page = addPage(QStringLiteral("TabMain"));
    QFrame *toolBar = addToolBar(page, QStringLiteral("ToolBar1"), 48);
    QPushButton *back = addToolButton(toolBar, QStringLiteral("BBack"), screenText("BBack"));
    // The title and the row labels start empty; showTexts sets them in the current language.
    m_title = addToolTitle(toolBar, QStringLiteral("LOtherTitle"), QString());
    m_title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QFrame *list = addList(page);
    const auto combo = [](const QString &name, int width) {
        auto *box = new PopupComboBox;
        box->setObjectName(name);
        box->setFixedWidth(width);
        return box;
    };
    m_standard = combo(QStringLiteral("CBStandard"), ListRow::kWideWidth);
    m_standard->addItems(SizedStandardModel::standards());
    m_standardRow = addRow(list, QStringLiteral("ListStandard"), QString(), m_standard);
    // The edition the limits are of, under the standard.
    m_edition = new QLabel;
    m_edition->setObjectName(QStringLiteral("LEdition"));
    m_edition->setProperty("role", "note");
    m_edition->setWordWrap(true);
    m_edition->setContentsMargins(15, 4, 15, 6);
    list->layout()->addWidget(m_edition);

    // A little wider than the other lists, for "Resilient-seated" on one line and "Metallisch
    // dichtende Rückschlagarmatur" on two, with "Leakage Rate" whole beside it.
    m_choice = combo(QStringLiteral("CBSizedChoice"), ListRow::kWideWidth + 12);
    m_choiceRow = addRow(list, QStringLiteral("ListSizedChoice"), QString(), m_choice);
    // Narrower than a number editor, for the other size beside it: "DN 1200" fits.
    m_size = combo(QStringLiteral("CBSize"), ListRow::kInputWidth - 16);
    m_sizeRow = addRow(list, QStringLiteral("ListSize"), QString(), m_size);
    // The same valve in the other basis: "NPS 4" beside DN 100.
    m_otherSize = new QLabel;
    m_otherSize->setObjectName(QStringLiteral("LOtherSize"));
    m_sizeRow->setUnit(m_otherSize, ListRow::kInputUnitWidth + 16);
    m_medium = combo(QStringLiteral("CBTestMedium"), ListRow::kWideWidth);
    addRow(list, QStringLiteral("ListMedium"), screenText("ListMedium"), m_medium);

    const ResultControls results = addResultRows(
        list, {QStringLiteral("ListCalcResults"), QStringLiteral("BCalculate"),
               QStringLiteral("ListLeak"), QStringLiteral("ELeak"), QStringLiteral("ListConvertTo"),
               QStringLiteral("CBConversionFactor"), QStringLiteral("ListConverted"),
               QStringLiteral("EConvertedResult"), QMargins(9, 7, 9, 5)});
    // The limit as the standard prints it, under the limit in m³/h.
    auto *layout = static_cast<QBoxLayout *>(list->layout());
    // addRow appends each row at the end, so it is moved to just below the leak row. at++ puts the
    // volume row first and the count row under it.
    int at = layout->indexOf(findChild<ListRow *>(QStringLiteral("ListLeak"))) + 1;
    for (auto [row, field, name, rowName] :
         {std::tuple{&m_volumeRow, &m_volume, "EVolumeLimit", "ListVolumeLimit"},
          std::tuple{&m_countRow, &m_count, "ECountLimit", "ListCountLimit"}}) {
        *field = NumberField::result(QString::fromLatin1(name), ListRow::kWideWidth);
        (*field)->setFocusPolicy(Qt::ClickFocus);
        *row = addRow(list, QString::fromLatin1(rowName), QString(), *field);
        layout->removeWidget(*row);
        layout->insertWidget(at++, *row);
    }
    static_cast<QBoxLayout *>(page->layout())->addStretch();

    SizedStandardModel *model = this->model();
    // Each list's index goes straight to its setter; fill's blocker keeps refills from doing the
    // same.
    connect(m_standard, &QComboBox::currentIndexChanged, model, &SizedStandardModel::setStandard);
    connect(m_choice, &QComboBox::currentIndexChanged, model, &SizedStandardModel::setChoice);
    connect(m_size, &QComboBox::currentIndexChanged, model, &SizedStandardModel::setSize);
    connect(m_medium, &QComboBox::currentIndexChanged, model, &SizedStandardModel::setMedium);
    connect(model, &CalculatorModel::inputsChanged, this, &OtherStandardsWindow::showInputs);
    connect(model, &CalculatorModel::resultsChanged, this, &OtherStandardsWindow::showPrinted);
    addResultPages(0);
    connect(back, &QPushButton::clicked, this, &QWidget::hide);
    connect(results.calculate, &QPushButton::clicked, this, &OtherStandardsWindow::calculate);
    connect(this, &PhoneForm::languageChanged, this, [this] {
        showInputs();
        showMedia();
    });
    tabControl()->setCurrentIndex(0);
    // load comes after the connections, so that whatever it signals is already shown on the lists.
    model->load();
    showMedia();
}

void OtherStandardsWindow::showInputs()
{
    // Before the form is built there are no lists to fill.
    if (!m_standard)
        return;
    SizedStandardModel *model = this->model();
    fill(m_standard, SizedStandardModel::standards(), model->standard());
    fill(m_choice, model->choices(language()), model->choice());
    fill(m_size, model->sizes(), model->size());
    showTexts();
}

void OtherStandardsWindow::showTexts()
{
    SizedStandardModel *model = this->model();
    m_title->setText(ownText(TextId::OtherStandardsTitle));
    m_standardRow->setText(ownText(TextId::OtherStandard));
    m_edition->setText(model->edition(language()));
    m_edition->setAccessibleName(m_edition->text());
    const std::string_view key =
        sizestd::sizeStandards()[static_cast<size_t>(model->standard())].choiceKey;
    // The choice row's label follows the standard's choiceKey: "rate" gives OtherRate, "seat_type"
    // gives OtherSeatType, and any other key gives OtherValves.
    m_choiceRow->setText(ownText(key == "rate"        ? TextId::OtherRate
                                 : key == "seat_type" ? TextId::OtherSeatType
                                                      : TextId::OtherValves));
    m_sizeRow->setText(ownText(TextId::OtherSize));
    m_volumeRow->setText(ownText(TextId::OtherVolumeLimit));
    m_countRow->setText(ownText(TextId::OtherCountLimit));
    // Called last, so that a language change also renews the size's other name and the printed
    // limits.
    showPrinted();
}

void OtherStandardsWindow::showPrinted()
{
    // Before the form is built there are no result fields.
    if (!m_volume)
        return;
    // Named as it reads, whenever the size changes.
    m_otherSize->setText(model()->otherSize());
    m_otherSize->setAccessibleName(m_otherSize->text());
    const SizedStandardModel::Printed printed = model()->printedLimit(language());
    m_volume->setText(printed.volume);
    m_count->setText(printed.count);
    // A row is hidden whenever the model gives no text for it, so a standard without a printed
    // count shows no count row.
    m_volumeRow->setVisible(!printed.volume.isEmpty());
    m_countRow->setVisible(!printed.count.isEmpty());
}

void OtherStandardsWindow::showMedia()
{
    // The medium names come from the settings as they stand now; the choice stays.
    if (!m_medium)
        return;
    const LiveSettings settings = model()->settings();
    // Entry 0 is the liquid's name and entry 1 the gas's; the model's medium index picks among
    // them in that order.
    fill(
        m_medium,
        {QString::fromStdString(
             mediumName(settings.editors[SettingsColumn::LiquidName], language())),
         QString::fromStdString(mediumName(settings.editors[SettingsColumn::GasName], language()))},
        model()->medium());
}

void OtherStandardsWindow::showEvent(QShowEvent *event)
{
    CalculatorWindow::showEvent(event);
    // The settings may have changed while the window was hidden, so the medium names are renewed
    // on each show.
    showMedia();
}

std::optional<LimitsTable> OtherStandardsWindow::limitsTable()
{
    // Without a medium no size has a limit: the model tells why.
    CalculatorModel::LimitRows rows = model()->limitRows();
    if (!rows.status.ok())
        return std::nullopt;
    LimitsTable table;
    table.standard = model()->edition(language());
    table.choice = m_choice->currentText();
    table.medium = m_medium->currentText();
    // The title joins edition, choice and medium with " · ", followed by the model's assumption
    // whenever there is one.
    table.title = QStringLiteral("%1 · %2 · %3").arg(table.standard, table.choice, table.medium);
    // The counts are the standard's own; a limit that rests on a settings volume says which.
    if (const QString assumption = model()->tableAssumption(language()); !assumption.isEmpty())
        table.title += QStringLiteral(" · ") + assumption;
    table.volumes = rows.volumes;
    table.sizeHeading = sizestd::sizeStandards()[static_cast<size_t>(model()->standard())].basis ==
                                sizestd::SizeBasis::Dn
                            ? QStringLiteral("DN")
                            : QStringLiteral("NPS");
    // The unit heading is the conversion list's current text, so the table names the unit chosen
    // at that moment.
    table.unit = findChild<PopupComboBox *>(QStringLiteral("CBConversionFactor"))->currentText();
    table.separator = m_separator;
    table.rows = std::move(rows.rows);
    return table;
}

} // namespace kalvor
