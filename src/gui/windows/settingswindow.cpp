/*
 * Edits the program's settings held in a SettingsModel, on a sliding form of five pages. The main
 * page holds switches, the language and links; three editor pages hold liquid, gas and other
 * values; a seat-table page is reached only through a hidden row. A SettingsBinding ties each
 * switch, combo and line edit to a model column. The window itself moves between pages, reports
 * texts the model refuses, and decides when to save or cancel. showEvent begins an edit session
 * and starts a one-second timer that shows a note while the model says it is older than its file.
 * SeatGridModel mirrors the model's seat rows and resets whenever seatChanged fires.
 */
#include "settingswindow.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/widgets/dialogs.h"
#include "gui/widgets/listrow.h"
#include "gui/widgets/popupcombobox.h"
#include "gui/widgets/slidingpages.h"
#include "gui/widgets/switch.h"
#include "gui/models/binding.h"
#include "gui/models/settingsmodel.h"
#include "core/settings/schema.h"

namespace kalvor {

namespace {

// The order pages are added in: the main page, then the three editor pages in table order, then
// the seat page. slideTo uses these as indices.
enum Page { TabMain, TabLiquid, TabGas, TabOther, TabSeat };

} // namespace

// The seat rows for the grid, in the table's current order.
class SeatGridModel : public QAbstractTableModel
{
public:
    // The grid keeps no rows of its own; counts and texts are asked of the settings model on each
    // call. Every seatChanged resets the whole grid, which drops its selection, and buildSeatPage
    // selects the current seat again afterwards.
    SeatGridModel(SettingsModel *model, const QStringList &headers, QObject *parent)
        : QAbstractTableModel(parent), m_model(model), m_headers(headers)
    {
        connect(m_model, &SettingsModel::seatChanged, this, [this] {
            beginResetModel();
            endResetModel();
        });
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_model->seatCount();
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_model->seatColumnCount();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The same text serves display and screen readers.
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
            return {};
        return m_model->seatText(index.row(), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // QStringList::value gives an empty string for a section beyond the headers passed in.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_headers.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // Any role is accepted; only orientation and range are checked.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role) override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= m_headers.size())
            return false;
        m_headers[section] = value.toString();
        emit headerDataChanged(orientation, section, section);
        Q_UNUSED(role);
        return true;
    }

private:
    SettingsModel *m_model;
    QStringList m_headers;
};

// The pages are not built here but in buildContents.
SettingsWindow::SettingsWindow(SettingsModel *model, QWidget *parent)
    : ScrollableForm(QStringLiteral("FormSettings"), QStringLiteral("TCSettings"), parent),
      m_model(model)
{
    setScreen(Screen::Settings);
}

SettingsWindow::~SettingsWindow()
{
    // What an editor hands over as the window goes is neither told (there is no window to tell
    // it) nor shown again in controls that are going.
    disconnect(m_model, nullptr, this, nullptr);
    // Deleted explicitly before QObject's destructor removes the remaining children, so the
    // binding goes while its controls still exist.
    delete m_binding;
}

void SettingsWindow::buildContents()
{
    ScrollableForm::buildContents();
    // The binding must exist before the page builders run, because they register their controls
    // with it.
    m_binding = new SettingsBinding(m_model, this);
    // Each refusal by the model is shown at once and counted in tellRejected.
    connect(m_model, &SettingsModel::refused, this,
            [this](const SettingsField &, const QString &text) { tellRejected(text); });
    QStringList headers;
    // One header per seat column, read from the screen texts by column number.
    for (int column = 0; column < int(kSeatColumns.size()); ++column)
        headers << screenText("SeatGrid", column);
    m_seatModel = new SeatGridModel(m_model, headers, this);
    buildMainPage();
    buildEditorPages();
    buildSeatPage();
    // Opening on the main page, with the other pages in place behind it.
    tabControl()->setCurrentIndex(TabMain);
}

void SettingsWindow::buildMainPage()
{
    QWidget *page = addPage(QStringLiteral("TabMain"));
    QFrame *toolBar = addToolBar(page, QStringLiteral("ToolBar1"));
    QPushButton *cancel = addToolButton(toolBar, QStringLiteral("BCancel"), screenText("BCancel"));
    QPushButton *save = addToolButton(toolBar, QStringLiteral("BSave"), screenText("BSave"), true);

    // Hidden until showWhetherOlderThanFile finds the model older than its file.
    m_olderThanFile = new QLabel(screenText("LOlderThanFile"));
    m_olderThanFile->setObjectName(QStringLiteral("LOlderThanFile"));
    m_olderThanFile->setProperty("role", "note");
    m_olderThanFile->setWordWrap(true);
    m_olderThanFile->setContentsMargins(15, 8, 15, 0);
    m_olderThanFile->hide();
    page->layout()->addWidget(m_olderThanFile);
    // The timer runs only while the window is shown, since showEvent starts it and hideEvent stops
    // it.
    m_fileWatch = new QTimer(this);
    m_fileWatch->setInterval(1000);
    connect(m_fileWatch, &QTimer::timeout, this, &SettingsWindow::showWhetherOlderThanFile);

    QFrame *switches = addList(page);
    // Each switch gets a row with its screen text and is bound to its settings column.
    const auto addSwitch = [&](const char *row, const QString &name, SettingsColumn column) {
        auto *control = new Switch;
        control->setObjectName(name);
        addRow(switches, QString::fromLatin1(row), screenText(row), control);
        m_binding->addSwitch(control, column);
        return control;
    };
    SwitchPSI = addSwitch("ListUsePSI", QStringLiteral("SwitchPSI"), SettingsColumn::USEPSI);
    SwitchInch = addSwitch("ListUseINCH", QStringLiteral("SwitchInch"), SettingsColumn::USEINCH);
    SwitchCv = addSwitch("ListUseCV", QStringLiteral("SwitchCv"), SettingsColumn::USECV);

    QFrame *pages = addList(page);
    const auto addPageRow = [&](QFrame *list, const char *row) {
        ListRow *item = addRow(list, QString::fromLatin1(row), screenText(row));
        item->setChevron(true);
        return item;
    };
    connect(addPageRow(pages, "ListLiquid"), &ListRow::clicked, this,
            &SettingsWindow::ListLiquidClick);
    connect(addPageRow(pages, "ListGas"), &ListRow::clicked, this, &SettingsWindow::ListGasClick);
    connect(addPageRow(pages, "ListOther"), &ListRow::clicked, this,
            &SettingsWindow::ListOtherClick);

    QFrame *more = addList(page);
    CBLanguage = new PopupComboBox;
    CBLanguage->setObjectName(QStringLiteral("CBLanguage"));
    // The items are DE then EN, and index 1 selects EN before the binding is attached.
    CBLanguage->addItems({QStringLiteral("DE"), QStringLiteral("EN")});
    CBLanguage->setCurrentIndex(1);
    addRow(more, QStringLiteral("ListLanguage"), screenText("ListLanguage"), CBLanguage);
    m_binding->addCombo(CBLanguage, SettingsColumn::LanguageID);
    ListRow *defaults =
        addRow(more, QStringLiteral("ListDefaultValues"), screenText("ListDefaultValues"));
    defaults->setClickable(true);
    defaults->setProperty("action", true); // drawn as an action, not as a plain label
    ListSeat = addPageRow(more, "ListSeat");
    ListSeat->hide(); // an expert page; nothing in the program shows its row
    defaults->setProperty("last", true);
    static_cast<QBoxLayout *>(page->layout())->addStretch();

    connect(save, &QPushButton::clicked, this, &SettingsWindow::BSaveClick);
    connect(cancel, &QPushButton::clicked, this, &SettingsWindow::BCancelClick);
    connect(defaults, &ListRow::clicked, this, &SettingsWindow::ListDefaultValuesClick);
    connect(ListSeat, &ListRow::clicked, this, &SettingsWindow::openSeatTable);
    // Each change of the combo's text is announced at once, before any save, so the texts can
    // follow the choice.
    connect(CBLanguage, &QComboBox::currentTextChanged, this, &SettingsWindow::CBLanguageChange);
}

// A page whose toolbar holds only a back button. The stretch keeps the button at the left.
QWidget *SettingsWindow::addBackPage(const QString &page, const QString &toolBar, const char *back)
{
    QWidget *widget = addPage(page);
    QFrame *bar = addToolBar(widget, toolBar);
    connect(addToolButton(bar, QString::fromLatin1(back), screenText(back)), &QPushButton::clicked,
            this, &SettingsWindow::BBackClick);
    static_cast<QBoxLayout *>(bar->layout())->addStretch();
    return widget;
}

void SettingsWindow::buildEditorPages()
{
    struct Editor
    {
        // A pointer to member, so one table can fill each named editor field of the window.
        QLineEdit *SettingsWindow::*control;
        const char *row;
        const char *name;
        SettingsColumn column;
    };
    struct Page
    {
        const char *name;
        const char *toolBar;
        const char *back;
        std::vector<Editor> editors;
    };
    // The order must match TabLiquid, TabGas and TabOther, because the order of addPage calls
    // gives the page indices.
    const Page pages[] = {
        {"TabLiquid",
         "ToolBar2",
         "BBack",
         {{&SettingsWindow::ELiquidName, "ListLiquidName", "ELiquidName",
           SettingsColumn::LiquidName},
          {&SettingsWindow::ELiquidPc, "ListPC", "ELiquidPc", SettingsColumn::LiquidPc},
          {&SettingsWindow::ELiquidPv, "ListPV", "ELiquidPv", SettingsColumn::LiquidPv},
          {&SettingsWindow::ELiquidP0, "ListP0", "ELiquidP0", SettingsColumn::LiquidP0},
          {&SettingsWindow::ELiquidP1, "ListP1", "ELiquidP1", SettingsColumn::LiquidP1}}},
        {"TabGas",
         "ToolBar3",
         "BBack2",
         {{&SettingsWindow::EGasName, "ListGasName", "EGasName", SettingsColumn::GasName},
          {&SettingsWindow::EGasT1, "ListT1", "EGasT1", SettingsColumn::GasT1},
          {&SettingsWindow::EGasM, "ListM", "EGasM", SettingsColumn::GasM},
          {&SettingsWindow::EGasZ1, "ListZ1", "EGasZ1", SettingsColumn::GasZ1}}},
        {"TabOther",
         "ToolBar4",
         "BBack3",
         {{&SettingsWindow::EOtherPamb, "ListPamb", "EOtherPamb", SettingsColumn::OtherPamb},
          {&SettingsWindow::EOtherN1, "ListN1", "EOtherN1", SettingsColumn::OtherN1},
          {&SettingsWindow::EOtherN9, "ListN9", "EOtherN9", SettingsColumn::OtherN9},
          {&SettingsWindow::EOtherFP, "ListFP", "EOtherFP", SettingsColumn::OtherFp}}},
    };
    for (const Page &page : pages) {
        QWidget *widget = addBackPage(QString::fromLatin1(page.name),
                                      QString::fromLatin1(page.toolBar), page.back);
        QFrame *list = addList(widget);
        for (const Editor &editor : page.editors) {
            auto *control = new QLineEdit;
            control->setObjectName(QString::fromLatin1(editor.name));
            control->setFixedSize(148, 34);
            addRow(list, QString::fromLatin1(editor.row), screenText(editor.row), control);
            m_binding->addEditor(control, editor.column);
            // Stores the new editor in its field; for example, the first entry fills ELiquidName.
            this->*editor.control = control;
        }
        // Only the other-values page gets the two volume rows, placed after its four editors.
        if (qstrcmp(page.name, "TabOther") == 0) {
            // What a counted bubble and drop hold, for the measured leak.
            const auto addVolume = [&](const char *row, const QString &name,
                                       CountVolumeColumn column) {
                auto *control = new QLineEdit;
                control->setObjectName(name);
                control->setFixedSize(148, 34);
                addRow(list, QString::fromLatin1(row), screenText(row), control);
                m_binding->addEditor(control, column);
                return control;
            };
            EBubbleMl =
                addVolume("ListBubbleMl", QStringLiteral("EBubbleMl"), CountVolumeColumn::BubbleMl);
            EDropMl = addVolume("ListDropMl", QStringLiteral("EDropMl"), CountVolumeColumn::DropMl);
        }
        static_cast<QBoxLayout *>(widget->layout())->addStretch();
    }
}

void SettingsWindow::buildSeatPage()
{
    QWidget *page = addBackPage(QStringLiteral("TabSeat"), QStringLiteral("ToolBar5"), "BBack4");
    auto *navigator = new QWidget(page);
    navigator->setObjectName(QStringLiteral("NavigatorBindSourceDB2"));
    navigator->setFixedHeight(41);
    auto *buttons = new QHBoxLayout(navigator);
    buttons->setContentsMargins(5, 5, 5, 5);
    buttons->setSpacing(2);
    // A symbol on the button; its name, said and shown as a tip, in the current language.
    const auto addButton = [&](const QString &symbol, const QString &name, TextId spoken,
                               auto action) {
        auto *button = new QPushButton(symbol, navigator);
        button->setObjectName(QStringLiteral("Nav") + name);
        button->setProperty("role", "navigator");
        // Naming runs now and again on each language change. The button is the connection's
        // context, so the connection ends with the button.
        const auto nameButton = [this, button, spoken] {
            button->setAccessibleName(ownText(spoken));
            button->setToolTip(ownText(spoken));
        };
        nameButton();
        connect(this, &PhoneForm::languageChanged, button, nameButton);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, action);
    };
    using Step = SettingsModel::SeatStep;
    const auto addStep = [&](const QString &symbol, const QString &name, TextId spoken, Step step) {
        // Each step button hands its step to the model. The grid follows through seatChanged.
        addButton(symbol, name, spoken, [this, step] { m_model->stepSeat(step); });
    };
    addStep(QStringLiteral("«"), QStringLiteral("First"), TextId::SeatFirst, Step::First);
    addStep(QStringLiteral("‹"), QStringLiteral("Prior"), TextId::SeatPrior, Step::Prior);
    addStep(QStringLiteral("›"), QStringLiteral("Next"), TextId::SeatNext, Step::Next);
    addStep(QStringLiteral("»"), QStringLiteral("Last"), TextId::SeatLast, Step::Last);
    addStep(QStringLiteral("+"), QStringLiteral("Insert"), TextId::SeatInsert, Step::Insert);
    // Deletion asks first, and only when there is a seat. It reuses the record-deletion question.
    addButton(QStringLiteral("−"), QStringLiteral("Delete"), TextId::SeatDelete, [this] {
        if (m_model->seatCount() > 0 &&
            confirm(this, QString::fromStdString(messageText(MessageId::DeleteRecord, language()))))
            m_model->removeSeat();
    });
    addStep(QStringLiteral("✎"), QStringLiteral("Edit"), TextId::SeatEdit, Step::Edit);
    addStep(QStringLiteral("✔"), QStringLiteral("Post"), TextId::SeatPost, Step::Post);
    addStep(QStringLiteral("✖"), QStringLiteral("Cancel"), TextId::SeatCancel, Step::Cancel);
    addStep(QStringLiteral("↻"), QStringLiteral("Refresh"), TextId::SeatRefresh, Step::Reload);
    static_cast<QBoxLayout *>(page->layout())->addWidget(navigator);

    QFrame *list = addList(page);
    ListID = addRow(list, QStringLiteral("ListID"), QStringLiteral("ID"));
    ListID->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The ID row shows the current seat's id, or "ID" while the id is empty.
    m_binding->addView(SeatColumn::ID, [this](const QString &id) {
        ListID->setText(id.isEmpty() ? QStringLiteral("ID") : id);
    });
    const auto addSeatEditor = [&](const char *row, const QString &name, SeatColumn column) {
        auto *control = new QLineEdit;
        control->setObjectName(name);
        control->setFixedSize(148, 34);
        addRow(list, QString::fromLatin1(row), screenText(row), control);
        m_binding->addEditor(control, column);
        return control;
    };
    ESeatDia = addSeatEditor("ListSeatDia", QStringLiteral("ESeatDia"), SeatColumn::SeatDia);
    ESeatFactor = addSeatEditor("ListFactor", QStringLiteral("ESeatFactor"), SeatColumn::Factor);

    SeatGrid = new QTableView(page);
    SeatGrid->setObjectName(QStringLiteral("SeatGrid"));
    SeatGrid->setModel(m_seatModel);
    SeatGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SeatGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    SeatGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    SeatGrid->verticalHeader()->setDefaultSectionSize(21);
    SeatGrid->verticalHeader()->hide();
    SeatGrid->horizontalHeader()->setSectionsMovable(true);
    // A fixed height of 225 pixels.
    SeatGrid->setFixedHeight(245 - 20);
    auto *gridMargins = new QVBoxLayout;
    gridMargins->setContentsMargins(20, 10, 20, 10);
    gridMargins->addWidget(SeatGrid);
    static_cast<QBoxLayout *>(page->layout())->addLayout(gridMargins);
    static_cast<QBoxLayout *>(page->layout())->addStretch();

    // The filter lets the window react to the grid's own resizes; see eventFilter.
    SeatGrid->installEventFilter(this);
    // A click makes that row the model's current seat.
    connect(SeatGrid, &QTableView::clicked, this,
            [this](const QModelIndex &index) { m_model->moveToSeat(index.row()); });
    // Connected after SeatGridModel's own seatChanged handler, made earlier in buildContents. The
    // reset therefore runs first, and this selection is not lost to it.
    connect(m_model, &SettingsModel::seatChanged, this,
            [this] { SeatGrid->selectRow(m_model->seatIndex()); });
}

void SettingsWindow::showEvent(QShowEvent *event)
{
    ScrollableForm::showEvent(event);
    FormResize();
    // Only Save stores: what was being edited (the window was minimised, or closed by its
    // frame) stays as it is.
    m_model->beginEdit();
    // Checks at once, then each second through the timer.
    showWhetherOlderThanFile();
    m_fileWatch->start();
}

void SettingsWindow::hideEvent(QHideEvent *event)
{
    ScrollableForm::hideEvent(event);
    m_fileWatch->stop();
}

void SettingsWindow::changeEvent(QEvent *event)
{
    ScrollableForm::changeEvent(event);
    // Becoming the active window checks again without waiting for the timer.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        showWhetherOlderThanFile();
}

void SettingsWindow::showWhetherOlderThanFile()
{
    m_olderThanFile->setVisible(m_model->isOlderThanFile());
}

void SettingsWindow::resizeEvent(QResizeEvent *event)
{
    ScrollableForm::resizeEvent(event);
    FormResize();
}

bool SettingsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The grid gets its width from the layout after the window's own resize.
    if (watched == SeatGrid && event->type() == QEvent::Resize)
        FormResize();
    return ScrollableForm::eventFilter(watched, event);
}

void SettingsWindow::FormResize()
{
    // Before buildSeatPage there is no grid to size.
    if (!SeatGrid)
        return;
    // Columns 1 and 2 each take half the grid's width less 10. A 400-pixel grid gives each one
    // 190.
    const int width = SeatGrid->width() / 2 - 10;
    SeatGrid->setColumnWidth(1, width);
    SeatGrid->setColumnWidth(2, width);
}

void SettingsWindow::tellRejected(const QString &text)
{
    // The counter lets BSaveClick tell whether clearing focus already produced a message.
    ++m_rejectionsTold;
    showMessage(this, quotingMessage(MessageId::InvalidNumber, language(), text.toStdString()));
}

void SettingsWindow::BSaveClick()
{
    // An editor being typed into hands its text over first.
    const int toldBefore = m_rejectionsTold;
    // Losing focus makes an editor hand its text over. A refusal at that point already reaches
    // tellRejected and raises the counter.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    // A text that is no number is never stored: the window stays, on the editor that holds it.
    if (QLineEdit *editor = m_binding->firstRefusedEditor()) {
        // A message is given only if none came from the focus change, so the user sees one, not
        // two.
        if (m_rejectionsTold == toldBefore)
            tellRejected(editor->text());
        // Walks up from the editor to the widget that is a page of the tab control, and jumps
        // there without sliding.
        for (QWidget *page = editor; page; page = page->parentWidget()) {
            if (const int index = tabControl()->indexOf(page); index >= 0) {
                tabControl()->setCurrentIndexWithoutTransition(index);
                break;
            }
        }
        editor->setFocus();
        return;
    }
    // The window hides only when the model reports a successful save; otherwise it stays open.
    if (m_model->save())
        hide();
}

void SettingsWindow::BCancelClick()
{
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    // Cancelled: the file's values, also those another copy of the program saved meanwhile.
    m_model->cancel();
    // The texts follow the stored language again, as everything else does.
    emit languageChosen(CBLanguage->currentText());
    hide();
}

void SettingsWindow::BBackClick()
{
    // Every editor page and the seat page come back to the main page.
    tabControl()->slideTo(TabMain, SlidingPages::Direction::Back);
}

void SettingsWindow::ListLiquidClick()
{
    tabControl()->slideTo(TabLiquid, SlidingPages::Direction::Forward);
}

void SettingsWindow::ListGasClick()
{
    tabControl()->slideTo(TabGas, SlidingPages::Direction::Forward);
}

void SettingsWindow::ListOtherClick()
{
    tabControl()->slideTo(TabOther, SlidingPages::Direction::Forward);
}

void SettingsWindow::openSeatTable()
{
    // The seat page opens only after confirmation. Column 0 is hidden at each opening, and the
    // widths of columns 1 and 2 are set again.
    if (!confirm(this, message(QStringLiteral("Message_ListSeatClick"))))
        return;
    tabControl()->slideTo(TabSeat, SlidingPages::Direction::Forward);
    SeatGrid->setColumnHidden(0, true);
    FormResize();
}

void SettingsWindow::ListDefaultValuesClick()
{
    // Into the values being edited: Save keeps them, Cancel drops them.
    if (confirm(this, message(QStringLiteral("Message_ListSetDefaultValues"))))
        m_model->loadDefaults();
    // Sent whether or not the defaults were loaded, so the texts follow whatever language the
    // combo shows now.
    emit languageChosen(CBLanguage->currentText());
}

void SettingsWindow::CBLanguageChange()
{
    emit languageChosen(CBLanguage->currentText());
}

} // namespace kalvor
