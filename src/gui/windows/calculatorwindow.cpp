/*
 * Builds one calculator's result rows, its working page and its record page inside the sliding
 * pages of a ScrollableForm, and keeps them in step with a CalculatorModel that the window takes
 * as its child. Edits flow from the fields to the model through signal connections, and the
 * model's resultsChanged, inputsChanged and problem signals flow back into showResults, showForm
 * and showProblem. addResultRows makes the verdict field, and addResultPages makes the record
 * editors and the page indices that the rows' clicks slide to. Until each has run, the show
 * methods that need its widgets return early. Inputs are stored whenever the window hides, and the
 * model is refreshed whenever it is shown or activated again.
 */
#include "calculatorwindow.h"

#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/widgets/dialogs.h"
#include "gui/widgets/listrow.h"
#include "gui/widgets/numberfield.h"
#include "gui/widgets/popupcombobox.h"
#include "gui/widgets/slidingpages.h"
#include "data/settingsstore.h"
#include "gui/models/binding.h"
#include "core/numbers/numbertext.h"
#include "core/records/recordformat.h"
#include "data/recordstore.h"
#include "core/units/leakrate.h"
#include "core/verdict/measurement.h"
#include "core/verdict/shownpercent.h"
#include "core/standards/sizestandard.h"

namespace kalvor {

namespace {

// Converts UTF-8 text to a QString, passing the length explicitly so that the view need not end in
// a null character.
QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// The decimal separator is kept for every number this window formats itself: bubble and drop
// volumes, working steps, formulas and the verdict note.
CalculatorWindow::CalculatorWindow(const QString &objectName, Screen screen,
                                   const QString &tabControlName, SettingsStore *data,
                                   CalculatorModel *model, const QString &decimalSeparator,
                                   QWidget *parent)
    : ScrollableForm(objectName, tabControlName, parent), m_data(data),
      m_separator(decimalSeparator), m_model(model)
{
    setScreen(screen);
    // Parented to the window, the model is deleted with it.
    m_model->setParent(this);
}

// Called once the record has been stored. showResults hides the note whenever the model reports no
// saved record, so the model is told before the note is shown.
void CalculatorWindow::recordSaved()
{
    m_model->recordSaved();
    m_recordSaved->setText(ownText(TextId::RecordSaved));
    m_recordSaved->show();
    bringIntoView(m_recordSaved);
}

// Adds the rows in a fixed order: calculate, limit, the no-leakage note, units, converted value,
// measured-in, measured, seconds, verdict and its note, working, limits table, then save record
// with its note. It returns the calculate button, the limit field, the units box and the converted
// field so that the caller can wire them further.
CalculatorWindow::ResultControls CalculatorWindow::addResultRows(QFrame *list,
                                                                 const ResultNames &names)
{
    // The names differ between the calculators, the texts do not.
    const auto text = [this](const QString &target) { return screenText(target.toStdString()); };
    // The same name serves as the button's object name and as the key of its text.
    auto *calculate = new QPushButton(text(names.calculate));
    calculate->setObjectName(names.calculate);
    addRow(list, names.calculateRow, QString(), calculate)->fillWithControl(names.calculateMargins);

    m_leak = NumberField::result(names.leak, ListRow::kLimitWidth);
    ListRow *leakRow = addRow(list, names.leakRow, text(names.leakRow), m_leak);
    auto *leakUnit = new QLabel(QStringLiteral("m³/h"));
    leakUnit->setObjectName(QStringLiteral("LLeakLimitUnit"));
    leakRow->setUnit(leakUnit, ListRow::kLimitUnitWidth);

    // Rate A allows nothing: the 0 is "no visible leakage for the duration of the test".
    m_noVisibleLeakage = new QLabel(screenText("LNoVisibleLeakage"));
    m_noVisibleLeakage->setObjectName(QStringLiteral("LNoVisibleLeakage"));
    m_noVisibleLeakage->setProperty("role", "note");
    m_noVisibleLeakage->setWordWrap(true);
    m_noVisibleLeakage->setContentsMargins(15, 4, 15, 6);
    m_noVisibleLeakage->hide();
    list->layout()->addWidget(m_noVisibleLeakage);

    m_units = new PopupComboBox;
    m_units->setObjectName(names.units);
    // Added in the order of kLeakUnits, so each box index is the unit's index there, and that
    // index is what setUnit receives.
    for (const LeakUnit &unit : kLeakUnits)
        m_units->addItem(toQString(unit.text));
    m_units->setFixedWidth(ListRow::kWideWidth);
    addRow(list, names.unitsRow, text(names.unitsRow), m_units);

    m_converted = NumberField::result(names.converted, ListRow::kWideWidth);
    addRow(list, names.convertedRow, text(names.convertedRow), m_converted);
    for (QLineEdit *editor :
         {static_cast<QLineEdit *>(m_leak), static_cast<QLineEdit *>(m_converted)})
        cleanWhenLeft(editor);
    connect(m_units, &QComboBox::currentIndexChanged, m_model, &CalculatorModel::setUnit);
    // The unit updates as the selection moves, but the conversion runs only once the popup has
    // closed.
    connect(m_units, &PopupComboBox::popupClosed, m_model, &CalculatorModel::convert);

    // The measured leak: a rate in one of the units, or a count over a time.
    m_measuredIn = new PopupComboBox;
    m_measuredIn->setObjectName(QStringLiteral("CBMeasuredIn"));
    for (const LeakUnit &unit : kLeakUnits)
        m_measuredIn->addItem(toQString(unit.text));
    // After the units: bubbles and drops counted, ml collected.
    for (int index = kLeakUnitCount; index < kLeakUnitCount + 3; ++index)
        m_measuredIn->addItem(screenText("CBMeasuredIn", index));
    // Set before the connection further down, so the initial selection does not call back into the
    // model.
    m_measuredIn->setCurrentIndex(m_model->measuredIn());
    m_measuredIn->setFixedWidth(ListRow::kWideWidth);
    addRow(list, QStringLiteral("ListMeasuredIn"), screenText("ListMeasuredIn"), m_measuredIn);

    m_measured = new NumberField;
    m_measured->setObjectName(QStringLiteral("EMeasured"));
    m_measured->setFixedWidth(ListRow::kInputWidth);
    m_measured->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    addRow(list, QStringLiteral("ListMeasured"), screenText("ListMeasured"), m_measured);

    m_seconds = new NumberField;
    m_seconds->setObjectName(QStringLiteral("ESeconds"));
    m_seconds->setFixedWidth(ListRow::kInputWidth);
    m_seconds->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Filled before its textChanged is connected, so the model is not told its own value back.
    m_seconds->setText(m_model->seconds());
    // Kept so that showResults can hide the row whenever the model needs no time.
    m_secondsRow =
        addRow(list, QStringLiteral("ListSeconds"), screenText("ListSeconds"), m_seconds);

    // Read, not typed into: Tab passes it by, and a long German verdict is drawn smaller to fit.
    m_verdict = NumberField::result(QStringLiteral("EVerdict"), 212);
    m_verdict->setFocusPolicy(Qt::ClickFocus);
    ListRow *verdictRow =
        addRow(list, QStringLiteral("ListVerdict"), screenText("ListVerdict"), m_verdict);
    // The translator writes the row texts: the verdict follows in the same language.
    connect(verdictRow, &ListRow::textChanged, this, &CalculatorWindow::showVerdict);
    // What the verdict rests on besides the measurement: a bubble's or a drop's volume.
    m_verdictNote = new QLabel;
    m_verdictNote->setObjectName(QStringLiteral("LVerdictNote"));
    m_verdictNote->setProperty("role", "note");
    m_verdictNote->setWordWrap(true);
    m_verdictNote->setContentsMargins(15, 4, 15, 6);
    m_verdictNote->hide();
    list->layout()->addWidget(m_verdictNote);

    ListRow *working = addRow(list, QStringLiteral("ListWorking"), screenText("ListWorking"));
    working->setChevron(true);
    connect(working, &ListRow::clicked, this, &CalculatorWindow::showWorking);
    ListRow *limits =
        addRow(list, QStringLiteral("ListLimitsTable"), screenText("ListLimitsTable"));
    limits->setChevron(true);
    connect(limits, &ListRow::clicked, this, [this] {
        // The settings are read again first, and a table is requested only when limitsTable
        // returns one.
        m_model->takeSettingsFromFile();
        if (std::optional<LimitsTable> table = limitsTable())
            emit limitsTableRequested(*table);
    });
    ListRow *record = addRow(list, QStringLiteral("ListSaveRecord"), screenText("ListSaveRecord"));
    record->setChevron(true);
    m_recordSaved = new QLabel;
    m_recordSaved->setObjectName(QStringLiteral("LRecordSaved"));
    m_recordSaved->setProperty("role", "note");
    m_recordSaved->setContentsMargins(15, 4, 15, 6);
    m_recordSaved->hide();
    list->layout()->addWidget(m_recordSaved);
    connect(record, &ListRow::clicked, this, [this] {
        // A record needs a result of the current inputs; otherwise a message is shown and the page
        // stays.
        if (!m_model->isCurrent()) {
            showMessage(this, ownText(TextId::CalculateFirstNoLimit));
            return;
        }
        tabControl()->slideTo(m_recordPage, SlidingPages::Direction::Forward);
        // Typing goes into the tag at once, not to the Back button.
        m_valveTag->setFocus(Qt::OtherFocusReason);
    });

    // These input connections come after the fields were filled from the model.
    connect(m_measuredIn, &QComboBox::currentIndexChanged, m_model,
            &CalculatorModel::setMeasuredIn);
    connect(m_measured, &QLineEdit::textChanged, m_model, &CalculatorModel::setMeasured);
    connect(m_seconds, &QLineEdit::textChanged, m_model, &CalculatorModel::setSeconds);
    // The note is of the language it was said in.
    connect(this, &PhoneForm::languageChanged, m_model, &CalculatorModel::forgetSavedRecord);
    connect(m_model, &CalculatorModel::resultsChanged, this, &CalculatorWindow::showResults);
    connect(m_model, &CalculatorModel::inputsChanged, this, &CalculatorWindow::showForm);
    connect(m_model, &CalculatorModel::problem, this, &CalculatorWindow::showProblem);
    // Fills the new rows from the model's current state. The verdict field exists by now, so the
    // guard in showResults lets this through.
    showResults();
    return {calculate, m_leak, m_units, m_converted};
}

// Adds the working page and the record page after whatever pages are already there, and remembers
// their indices and the index of the results page, which both Back buttons slide to.
void CalculatorWindow::addResultPages(int resultsPage)
{
    m_resultsPage = resultsPage;
    const auto back = [this] {
        tabControl()->slideTo(m_resultsPage, SlidingPages::Direction::Back);
    };

    QWidget *working = addPage(QStringLiteral("TabWorking"));
    m_workingPage = tabControl()->indexOf(working);
    QFrame *toolBar = addToolBar(working, QStringLiteral("ToolBarWorking"), 48);
    connect(addToolButton(toolBar, QStringLiteral("BWorkingBack"), screenText("BWorkingBack")),
            &QPushButton::clicked, this, back);
    addToolTitle(toolBar, QStringLiteral("LWorkingTitle"), screenText("LWorkingTitle"));
    m_workingList = addList(working);
    // The stretch keeps the rows at the top of a page taller than its list.
    static_cast<QBoxLayout *>(working->layout())->addStretch();

    QWidget *record = addPage(QStringLiteral("TabRecord"));
    m_recordPage = tabControl()->indexOf(record);
    toolBar = addToolBar(record, QStringLiteral("ToolBarRecord"), 48);
    connect(addToolButton(toolBar, QStringLiteral("BRecordBack"), screenText("BRecordBack")),
            &QPushButton::clicked, this, back);
    connect(addToolButton(toolBar, QStringLiteral("BSaveRecord"), screenText("BSaveRecord"), true),
            &QPushButton::clicked, this, &CalculatorWindow::saveRecord);
    QFrame *list = addList(record);
    // Each of the three record fields is a wide editor that holds at most 200 characters.
    const auto addText = [&](const char *row, const QString &name) {
        // Left, a long tag or name reads from its start, drawn smaller where that makes it fit.
        auto *editor = new NumberField;
        editor->setShrinkToFit(11);
        editor->setObjectName(name);
        editor->setFixedWidth(ListRow::kWideWidth);
        editor->setMaxLength(200);
        addRow(list, QString::fromLatin1(row), screenText(row), editor);
        return editor;
    };
    m_valveTag = addText("ListValveTag", QStringLiteral("EValveTag"));
    m_serialNumber = addText("ListSerialNumber", QStringLiteral("ESerialNumber"));
    m_operator = addText("ListOperator", QStringLiteral("EOperator"));
    // The record texts reach the model on every keystroke, not only when saved.
    connect(m_valveTag, &QLineEdit::textChanged, m_model, &CalculatorModel::setValveTag);
    connect(m_serialNumber, &QLineEdit::textChanged, m_model, &CalculatorModel::setSerialNumber);
    connect(m_operator, &QLineEdit::textChanged, m_model, &CalculatorModel::setOperatorName);
    static_cast<QBoxLayout *>(record->layout())->addStretch();
}

void CalculatorWindow::storeValues()
{
    m_model->store();
}

// Pushes the model's inputs into the fields. It returns until addResultPages has made the record
// editors.
void CalculatorWindow::showForm()
{
    if (!m_valveTag)
        return;
    showText(m_valveTag, m_model->valveTag());
    showText(m_serialNumber, m_model->serialNumber());
    showText(m_operator, m_model->operatorName());
    // A combo box emits currentIndexChanged only when the index actually moves, so an unchanged
    // choice does not reach setMeasuredIn again.
    m_measuredIn->setCurrentIndex(m_model->measuredIn());
    showText(m_measured, m_model->measured());
    showText(m_seconds, m_model->seconds());
}

// Chooses the signal by widget kind: edit text for a combo box, text for a line edit. Any other
// widget is left unbound.
void CalculatorWindow::bindText(QWidget *input, const std::function<void(const QString &)> &set)
{
    if (auto *combo = qobject_cast<QComboBox *>(input))
        connect(combo, &QComboBox::currentTextChanged, m_model, set);
    else if (auto *editor = qobject_cast<QLineEdit *>(input))
        connect(editor, &QLineEdit::textChanged, m_model, set);
}

// Writes only text that differs, so a field showing the model's own value is left alone, with its
// cursor where it was.
void CalculatorWindow::showText(QWidget *input, const QString &text)
{
    if (auto *combo = qobject_cast<QComboBox *>(input)) {
        if (combo->currentText() != text)
            combo->setEditText(text);
    } else if (auto *editor = qobject_cast<QLineEdit *>(input)) {
        if (editor->text() != text)
            editor->setText(text);
    }
}

QString CalculatorWindow::countVolumesText(const CountVolumes &volumes) const
{
    const std::string separator = m_separator.toStdString();
    // Both volumes are written with formatRoundTrip and the window's separator, then put into the
    // catalogue text in the order bubble, drop.
    return ownText(TextId::CountVolumes)
        .arg(QString::fromStdString(formatRoundTrip(volumes.bubbleMl, separator)),
             QString::fromStdString(formatRoundTrip(volumes.dropMl, separator)));
}

// The stale property is what the style sheet matches, and it is matched only at polish time, hence
// the unpolish and polish. Widgets already in the wanted state are skipped.
void CalculatorWindow::showStale(bool stale)
{
    // What the last run showed stays readable, but no longer looks like the answer.
    const QString description = stale ? ownText(TextId::ForPreviousInputs) : QString();
    for (QWidget *shown : {static_cast<QWidget *>(m_leak), static_cast<QWidget *>(m_converted),
                           static_cast<QWidget *>(m_noVisibleLeakage)}) {
        const auto *field = qobject_cast<QLineEdit *>(shown);
        // An empty result field has nothing to dim, so it is never marked. The note label is
        // always marked while the results are stale.
        const bool dimmed = stale && (!field || !field->text().isEmpty());
        if (shown->property("stale").toBool() == dimmed &&
            shown->accessibleDescription() == (dimmed ? description : QString()))
            continue;
        shown->setProperty("stale", dimmed);
        shown->setAccessibleDescription(dimmed ? description : QString());
        shown->style()->unpolish(shown);
        shown->style()->polish(shown);
        shown->update();
    }
}

// It returns until addResultRows has made the verdict field.
void CalculatorWindow::showResults()
{
    if (!m_verdict)
        return;
    showText(m_leak, m_model->limitText());
    showText(m_converted, m_model->convertedText());
    m_noVisibleLeakage->setVisible(m_model->meansNoVisibleLeakage());
    m_secondsRow->setVisible(m_model->needsSeconds());
    // Only hidden here, never shown; recordSaved is what shows the note.
    if (!m_model->isRecordSaved())
        m_recordSaved->hide();
    showVerdict();
}

// Also runs when the verdict row's text changes, so the verdict is redrawn in the new language.
void CalculatorWindow::showVerdict()
{
    if (!m_verdict)
        return;
    const auto show = [this](const QString &text, const char *state) {
        m_verdict->setText(text);
        m_verdict->setProperty("verdict", state);
        m_verdict->style()->unpolish(m_verdict);
        m_verdict->style()->polish(m_verdict);
    };
    showStale(!m_model->isCurrent());
    using Kind = CalculatorModel::VerdictState::Kind;
    const CalculatorModel::VerdictState state = m_model->verdict();
    // Only a judged verdict has a note, giving the assumed bubble and drop volumes. For every
    // other kind the note is emptied and hidden.
    const QString note =
        state.kind == Kind::Judged
            ? QString::fromStdString(sizestd::assumptionText(
                  state.assumedBubbleMl, state.assumedDropMl, state.conventionDropsPerMl,
                  language(), m_separator.toStdString()))
            : QString();
    m_verdictNote->setText(note);
    m_verdictNote->setAccessibleName(note);
    m_verdictNote->setVisible(!note.isEmpty());
    switch (state.kind) {
    case Kind::CalculateFirst:
        show(ownText(TextId::CalculateFirst), "none");
        return;
    case Kind::Nothing:
        show(QString(), "none");
        return;
    case Kind::Refused:
        show(QString::fromStdString(messageText(state.status.message, language(),
                                                state.status.subject, state.status.detail)),
             "none");
        return;
    case Kind::Judged:
        break;
    }
    const Verdict &verdict = state.verdict;
    QString text = verdict.pass ? ownText(TextId::VerdictPass) : ownText(TextId::VerdictFail);
    // With a percent, the text is the pass or fail word followed by it, for example " · 40 %" when
    // state.percent is "40". Without one, a no-leak or leak-seen phrase follows instead.
    if (verdict.percent)
        text += QStringLiteral(" · %1 %").arg(QString::fromStdString(state.percent));
    else
        text += verdict.pass ? ownText(TextId::NoLeak) : ownText(TextId::LeakSeen);
    // The verdict property is "pass", "fail" or "none" and selects the colouring in the style
    // sheet.
    show(text, verdict.pass ? "pass" : "fail");
}

// Deletes every row of the previous showing, widgets included, before building the new ones, then
// slides the working page in.
void CalculatorWindow::showWorking()
{
    // Rows of the last run, made again each time: a run's steps depend on its case.
    while (QLayoutItem *item = m_workingList->layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Without a current result there is a single calculate-first row and no notes. The model's
    // steps are still listed below it either way.
    if (!m_model->isCurrent()) {
        addRow(m_workingList, QStringLiteral("ListWorkingNone"), ownText(TextId::CalculateFirst));
    }
    if (m_model->isCurrent()) {
        for (const std::string &line : m_model->workingNotes(language())) {
            auto *note = new QLabel(QString::fromStdString(line));
            note->setObjectName(QStringLiteral("LWorkingNote"));
            note->setProperty("role", "note");
            note->setWordWrap(true);
            note->setContentsMargins(15, 6, 15, 6);
            m_workingList->layout()->addWidget(note);
        }
    }
    for (const WorkingStep &step : m_model->steps()) {
        const QString name = toQString(m_model->stepName(step, language()));
        auto *value = NumberField::result(QString(), ListRow::kWideWidth);
        // Read, not typed into: Tab goes from Back straight on, a click still selects.
        value->setFocusPolicy(Qt::ClickFocus);
        QString text =
            step.yesNo ? (step.value != 0 ? ownText(TextId::Yes) : ownText(TextId::No))
                       : QString::fromStdString(formatLeak(step.value, m_separator.toStdString()));
        if (const std::string_view unit = m_model->stepUnit(step, language()); !unit.empty())
            text += u' ' + toQString(unit);
        value->setText(text);
        addRow(m_workingList, QString(), name, value)->setTextWraps();
        // The formula under its step, the whole width and as many lines as it needs, so that
        // each value can be worked out by hand.
        if (!step.formula.empty()) {
            auto *formula = new QLabel(QString::fromStdString(
                formulaText(step.formula, language(), m_separator.toStdString())));
            formula->setObjectName(QStringLiteral("LWorkingFormula"));
            formula->setProperty("role", "note");
            formula->setWordWrap(true);
            formula->setContentsMargins(15, 0, 15, 6);
            m_workingList->layout()->addWidget(formula);
        }
    }
    tabControl()->slideTo(m_workingPage, SlidingPages::Direction::Forward);
}

void CalculatorWindow::saveRecord()
{
    // The field being typed into hands its text over; the focus stays where it was, so that it
    // goes back with the page to the row that opened the form.
    if (QWidget *focused = focusWidget()) {
        focused->clearFocus();
        focused->setFocus(Qt::OtherFocusReason);
    }
    // When no record can be made, the same message as the record row shows appears, and the form
    // stays open.
    const std::optional<TestRecord> record = m_model->record();
    if (!record) {
        showMessage(this, ownText(TextId::CalculateFirstNoLimit));
        return;
    }
    // A record that names no valve, or judges nothing, is most often a slip: asked first.
    const bool noTag = m_model->valveTag().trimmed().isEmpty();
    const bool noMeasurement = record->measurement.empty();
    // The message chosen names both omissions when both apply, otherwise whichever one does.
    if ((noTag || noMeasurement) &&
        !confirm(this, noTag && noMeasurement ? ownText(TextId::SaveWithoutTagAndMeasurement)
                       : noTag                ? ownText(TextId::SaveWithoutTag)
                                              : ownText(TextId::SaveWithoutMeasurement)))
        return;
    // Back on the results first, so that the note of the saved record shows where it was asked.
    tabControl()->slideTo(m_resultsPage, SlidingPages::Direction::Back);
    emit recordRequested(*record);
}

// Remembered so that calculate can clean an editor that still has the focus, since leaving it is
// what normally triggers the cleaning.
void CalculatorWindow::cleanWhenLeft(QLineEdit *editor)
{
    m_cleanedEditors << editor;
    kalvor::cleanWhenLeft(editor, m_data);
}

void CalculatorWindow::calculate()
{
    // The focused editor has not been left yet, so its text is cleaned here before the model reads
    // it.
    for (QLineEdit *editor : std::as_const(m_cleanedEditors)) {
        if (editor->hasFocus())
            editor->setText(m_data->cleanNumberText(editor->text()));
    }
    m_model->calculate();
}

void CalculatorWindow::showProblem(const CalcStatus &status)
{
    // A message tied to a field is shown through that field's name. Any other message is quoted
    // with its subject and detail.
    const std::string_view field = messageField(status.message);
    if (field.empty()) {
        showMessage(this,
                    quotingMessage(status.message, language(), status.subject, status.detail));
        return;
    }
    showMessage(this,
                message(QString::fromUtf8(field.data(), static_cast<qsizetype>(field.size()))));
}

// Stores the inputs once at shutdown. A visible window is hidden, and hideEvent does the storing;
// a hidden one stores directly.
void CalculatorWindow::storeAtTheEnd()
{
    if (!isBuilt())
        return; // never opened: the stored inputs stand as they are
    if (isVisible())
        hide();
    else
        storeValues();
}

void CalculatorWindow::hideEvent(QHideEvent *event)
{
    ScrollableForm::hideEvent(event);
    // Every hide stores the inputs, not only the last one.
    storeValues();
}

void CalculatorWindow::showEvent(QShowEvent *event)
{
    ScrollableForm::showEvent(event);
    // The settings may have changed while the window was away.
    m_model->refresh();
}

void CalculatorWindow::changeEvent(QEvent *event)
{
    ScrollableForm::changeEvent(event);
    // Back from the settings window, whose edits count at once.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_model->refresh();
}

} // namespace kalvor
