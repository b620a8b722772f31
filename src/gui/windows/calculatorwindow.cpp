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

namespace kalvor {

namespace {

// The entries of the "Measured In" list after the eleven units: what was counted.
constexpr CountedThing kCounted[] = {CountedThing::Bubbles, CountedThing::Drops,
                                     CountedThing::Millilitres};

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A record keeps its numbers with a point, whatever the window shows, and exactly.
std::string machineNumber(double value)
{
    return formatRoundTrip(value, ".");
}

} // namespace

CalculatorWindow::CalculatorWindow(const QString &objectName, const QString &caption,
                                   const QString &tabControlName, SettingsStore *data,
                                   LiveSettingsSource settings, const QString &decimalSeparator,
                                   QWidget *parent)
    : ScrollableForm(objectName, caption, tabControlName, parent), m_data(data),
      m_settings(std::move(settings)), m_separator(decimalSeparator)
{
}

void CalculatorWindow::ConvertResults()
{
    const std::optional<std::string> text =
        convertedLeakText(leak(), m_units->currentIndex(), m_separator.toStdString());
    if (text)
        m_converted->setText(QString::fromStdString(*text));
    showStale(!limitIsCurrent());
}

void CalculatorWindow::recordSaved()
{
    m_recordSaved->setText(added("Test record saved.", "Prüfprotokoll gespeichert."));
    m_recordSaved->show();
    bringIntoView(m_recordSaved);
    // The next valve gets its own tag and serial number; the operator stays at the bench.
    m_valveTag->clear();
    m_serialNumber->clear();
}

void CalculatorWindow::forgetSavedRecord()
{
    if (m_recordSaved)
        m_recordSaved->hide();
}

CalculatorWindow::ResultControls CalculatorWindow::addResultRows(QFrame *list,
                                                                 const ResultNames &names)
{
    auto *calculate = new QPushButton(QStringLiteral("Calculate Results"));
    calculate->setObjectName(names.calculate);
    addRow(list, names.calculateRow, QString(), calculate)->fillWithControl(names.calculateMargins);

    m_leak = NumberField::result(names.leak, ListRow::kLimitWidth);
    ListRow *leakRow = addRow(list, names.leakRow, QStringLiteral("Leak Limit"), m_leak);
    auto *leakUnit = new QLabel(QStringLiteral("m³/h"));
    leakUnit->setObjectName(QStringLiteral("LLeakLimitUnit"));
    leakRow->setUnit(leakUnit, ListRow::kLimitUnitWidth);

    // Rate A allows nothing: the 0 is "no visible leakage for the duration of the test".
    m_noVisibleLeakage = new QLabel(QStringLiteral("No visible leakage for the duration of the "
                                                   "test"));
    m_noVisibleLeakage->setObjectName(QStringLiteral("LNoVisibleLeakage"));
    m_noVisibleLeakage->setProperty("role", "note");
    m_noVisibleLeakage->setWordWrap(true);
    m_noVisibleLeakage->setContentsMargins(15, 4, 15, 6);
    m_noVisibleLeakage->hide();
    list->layout()->addWidget(m_noVisibleLeakage);

    m_units = new PopupComboBox;
    m_units->setObjectName(names.units);
    for (const LeakUnit &unit : kLeakUnits)
        m_units->addItem(toQString(unit.text));
    m_units->setFixedWidth(ListRow::kWideWidth);
    addRow(list, names.unitsRow, QStringLiteral("Convert To"), m_units);

    m_converted = NumberField::result(names.converted, ListRow::kWideWidth);
    addRow(list, names.convertedRow, QStringLiteral("Converted Leak"), m_converted);
    for (QLineEdit *editor :
         {static_cast<QLineEdit *>(m_leak), static_cast<QLineEdit *>(m_converted)})
        cleanWhenLeft(editor);
    connect(m_units, &QComboBox::currentIndexChanged, this, &CalculatorWindow::ConvertResults);
    // The record said saved keeps its limit in this unit.
    connect(m_units, &QComboBox::currentIndexChanged, this, &CalculatorWindow::forgetSavedRecord);
    connect(m_units, &PopupComboBox::popupClosed, this, &CalculatorWindow::ConvertResults);

    // The measured leak: a rate in one of the units, or a count over a time.
    m_measuredIn = new PopupComboBox;
    m_measuredIn->setObjectName(QStringLiteral("CBMeasuredIn"));
    for (const LeakUnit &unit : kLeakUnits)
        m_measuredIn->addItem(toQString(unit.text));
    m_measuredIn->addItems({QStringLiteral("Bubbles counted"), QStringLiteral("Drops counted"),
                            QStringLiteral("ml collected")});
    m_measuredIn->setCurrentIndex(findLeakUnit("ml/min"));
    m_measuredIn->setFixedWidth(ListRow::kWideWidth);
    addRow(list, QStringLiteral("ListMeasuredIn"), QStringLiteral("Measured In"), m_measuredIn);

    m_measured = new NumberField;
    m_measured->setObjectName(QStringLiteral("EMeasured"));
    m_measured->setFixedWidth(ListRow::kInputWidth);
    m_measured->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    addRow(list, QStringLiteral("ListMeasured"), QStringLiteral("Measured Leak"), m_measured);

    m_seconds = new NumberField;
    m_seconds->setObjectName(QStringLiteral("ESeconds"));
    m_seconds->setFixedWidth(ListRow::kInputWidth);
    m_seconds->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_seconds->setText(QStringLiteral("60"));
    m_secondsRow =
        addRow(list, QStringLiteral("ListSeconds"), QStringLiteral("Time [s]"), m_seconds);

    // Read, not typed into: Tab passes it by, and a long German verdict is drawn smaller to fit.
    m_verdict = NumberField::result(QStringLiteral("EVerdict"), 212);
    m_verdict->setFocusPolicy(Qt::ClickFocus);
    ListRow *verdictRow =
        addRow(list, QStringLiteral("ListVerdict"), QStringLiteral("Verdict"), m_verdict);
    // The translator writes the row texts: the verdict follows in the same language.
    connect(verdictRow, &ListRow::textChanged, this, &CalculatorWindow::updateVerdict);

    ListRow *working = addRow(list, QStringLiteral("ListWorking"), QStringLiteral("Working"));
    working->setChevron(true);
    connect(working, &ListRow::clicked, this, &CalculatorWindow::showWorking);
    ListRow *limits =
        addRow(list, QStringLiteral("ListLimitsTable"), QStringLiteral("Limits Table"));
    limits->setChevron(true);
    connect(limits, &ListRow::clicked, this, [this] {
        takeSettingsFromFile();
        if (std::optional<LimitsTable> table = limitsTable())
            emit limitsTableRequested(*table);
    });
    ListRow *record = addRow(list, QStringLiteral("ListSaveRecord"), QStringLiteral("Save Record"));
    record->setChevron(true);
    m_recordSaved = new QLabel;
    m_recordSaved->setObjectName(QStringLiteral("LRecordSaved"));
    m_recordSaved->setProperty("role", "note");
    m_recordSaved->setContentsMargins(15, 4, 15, 6);
    m_recordSaved->hide();
    list->layout()->addWidget(m_recordSaved);
    connect(record, &ListRow::clicked, this, [this] {
        if (!limitIsCurrent()) {
            showMessage(this, added("Calculate first: the inputs have no limit yet.",
                                    "Bitte zuerst berechnen: zu diesen Eingaben gibt es noch "
                                    "keinen Grenzwert."));
            return;
        }
        tabControl()->slideTo(m_recordPage, SlidingPages::Direction::Forward);
        // Typing goes into the tag at once, not to the Back button.
        m_valveTag->setFocus(Qt::OtherFocusReason);
    });

    connect(m_measuredIn, &QComboBox::currentIndexChanged, this, [this] {
        forgetSavedRecord();
        updateMeasurementRows();
        updateVerdict();
    });
    for (QLineEdit *editor :
         {static_cast<QLineEdit *>(m_measured), static_cast<QLineEdit *>(m_seconds)}) {
        connect(editor, &QLineEdit::textChanged, this, &CalculatorWindow::updateVerdict);
        connect(editor, &QLineEdit::textChanged, this, &CalculatorWindow::forgetSavedRecord);
    }
    // The note is of the language it was said in.
    connect(this, &PhoneForm::languageChanged, this, &CalculatorWindow::forgetSavedRecord);
    updateMeasurementRows();
    updateVerdict();
    return {calculate, m_leak, m_units, m_converted};
}

void CalculatorWindow::addResultPages(int resultsPage)
{
    m_resultsPage = resultsPage;
    const auto back = [this] {
        tabControl()->slideTo(m_resultsPage, SlidingPages::Direction::Back);
    };

    QWidget *working = addPage(QStringLiteral("TabWorking"));
    m_workingPage = tabControl()->indexOf(working);
    QFrame *toolBar = addToolBar(working, QStringLiteral("ToolBarWorking"), 48);
    connect(addToolButton(toolBar, QStringLiteral("BWorkingBack"), QStringLiteral("Back")),
            &QPushButton::clicked, this, back);
    addToolTitle(toolBar, QStringLiteral("LWorkingTitle"), QStringLiteral("Working"));
    m_workingList = addList(working);
    static_cast<QBoxLayout *>(working->layout())->addStretch();

    QWidget *record = addPage(QStringLiteral("TabRecord"));
    m_recordPage = tabControl()->indexOf(record);
    toolBar = addToolBar(record, QStringLiteral("ToolBarRecord"), 48);
    connect(addToolButton(toolBar, QStringLiteral("BRecordBack"), QStringLiteral("Back")),
            &QPushButton::clicked, this, back);
    connect(addToolButton(toolBar, QStringLiteral("BSaveRecord"), QStringLiteral("Save"), true),
            &QPushButton::clicked, this, &CalculatorWindow::saveRecord);
    QFrame *list = addList(record);
    const auto addText = [&](const QString &row, const QString &name, const QString &text) {
        auto *editor = new QLineEdit;
        editor->setObjectName(name);
        editor->setFixedWidth(ListRow::kWideWidth);
        editor->setMaxLength(200);
        addRow(list, row, text, editor);
        return editor;
    };
    m_valveTag = addText(QStringLiteral("ListValveTag"), QStringLiteral("EValveTag"),
                         QStringLiteral("Valve Tag"));
    m_serialNumber = addText(QStringLiteral("ListSerialNumber"), QStringLiteral("ESerialNumber"),
                             QStringLiteral("Serial No."));
    m_operator = addText(QStringLiteral("ListOperator"), QStringLiteral("EOperator"),
                         QStringLiteral("Operator"));
    static_cast<QBoxLayout *>(record->layout())->addStretch();
    loadRecordForm();
}

void CalculatorWindow::storeValues()
{
    SaveValues();
    storeRecordForm();
}

void CalculatorWindow::storeRecordForm()
{
    if (!m_valveTag)
        return;
    const std::string separator = m_separator.toStdString();
    // As typed, a number's decimal mark a "." (so that a window with another mark reads it);
    // never rewritten into a form the editor would not take ("1e-05").
    const auto typed = [&](const QLineEdit *editor) {
        std::string text = editor->text().toStdString();
        if (parseNumber(text, separator) && separator != ".") {
            if (const size_t mark = text.find(separator); mark != std::string::npos)
                text.replace(mark, separator.size(), ".");
        }
        return text;
    };
    const RecordForm form{m_valveTag->text().toStdString(),
                          m_serialNumber->text().toStdString(),
                          m_operator->text().toStdString(),
                          m_measuredIn->currentIndex(),
                          typed(m_measured),
                          typed(m_seconds)};
    // Nothing changed, nothing written.
    if (form != m_keptForm && m_data->records()->saveForm(objectName(), form).ok())
        m_keptForm = form;
}

void CalculatorWindow::loadRecordForm()
{
    const RecordForm form = m_data->records()->form(objectName());
    const std::string separator = m_separator.toStdString();
    if (form.measuredIn < 0) {
        // Nothing kept: the form as made.
        m_keptForm = {
            {}, {}, {}, m_measuredIn->currentIndex(), {}, m_seconds->text().toStdString()};
        return;
    }
    m_keptForm = form;
    m_valveTag->setText(QString::fromStdString(form.valveTag));
    m_serialNumber->setText(QString::fromStdString(form.serialNumber));
    m_operator->setText(QString::fromStdString(form.operatorName));
    if (form.measuredIn < m_measuredIn->count())
        m_measuredIn->setCurrentIndex(form.measuredIn);
    m_measured->setText(QString::fromStdString(localNumber(form.measured, separator)));
    m_seconds->setText(QString::fromStdString(localNumber(form.seconds, separator)));
}

void CalculatorWindow::watchInput(QWidget *input)
{
    // A changed input is no longer that of the record said saved, even when changed back.
    if (auto *combo = qobject_cast<QComboBox *>(input)) {
        connect(combo, &QComboBox::currentTextChanged, this, &CalculatorWindow::updateVerdict);
        connect(combo, &QComboBox::currentIndexChanged, this, &CalculatorWindow::updateVerdict);
        connect(combo, &QComboBox::currentTextChanged, this, &CalculatorWindow::forgetSavedRecord);
    } else if (auto *editor = qobject_cast<QLineEdit *>(input)) {
        connect(editor, &QLineEdit::textChanged, this, &CalculatorWindow::updateVerdict);
        connect(editor, &QLineEdit::textChanged, this, &CalculatorWindow::forgetSavedRecord);
    }
}

void CalculatorWindow::setCalculated(std::optional<std::vector<WorkingStep>> steps,
                                     bool noVisibleLeakage)
{
    m_calculated = steps.has_value();
    m_steps = steps ? std::move(*steps) : std::vector<WorkingStep>();
    m_limitMeansNoVisibleLeakage = m_calculated && noVisibleLeakage;
    m_calculatedInputs = m_calculated ? inputState() : QStringList();
    m_noVisibleLeakage->setVisible(m_limitMeansNoVisibleLeakage);
    updateVerdict();
}

bool CalculatorWindow::limitIsCurrent() const
{
    return m_calculated && inputState() == m_calculatedInputs;
}

QString CalculatorWindow::added(const char *english, const char *german) const
{
    return QString::fromUtf8(language() == Language::German ? german : english);
}

QString CalculatorWindow::countVolumesText() const
{
    const CountVolumes volumes = m_settings().volumes;
    const std::string separator = m_separator.toStdString();
    return added("1 bubble = %1 ml, 1 drop = %2 ml", "1 Blase = %1 ml, 1 Tropfen = %2 ml")
        .arg(QString::fromStdString(formatRoundTrip(volumes.bubbleMl, separator)),
             QString::fromStdString(formatRoundTrip(volumes.dropMl, separator)));
}

QString CalculatorWindow::shown(double value) const
{
    return QString::fromStdString(formatLeak(value, m_separator.toStdString()));
}

void CalculatorWindow::showStale(bool stale)
{
    // What the last run showed stays readable, but no longer looks like the answer.
    const QString description =
        stale ? added("for the previous inputs", "für die vorigen Eingaben") : QString();
    for (QWidget *shown : {static_cast<QWidget *>(m_leak), static_cast<QWidget *>(m_converted),
                           static_cast<QWidget *>(m_noVisibleLeakage)}) {
        const auto *field = qobject_cast<QLineEdit *>(shown);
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

void CalculatorWindow::updateMeasurementRows()
{
    m_secondsRow->setVisible(m_measuredIn->currentIndex() >= kLeakUnitCount);
}

void CalculatorWindow::updateVerdict()
{
    if (!m_verdict)
        return;
    const auto show = [this](const QString &text, const char *state) {
        m_verdict->setText(text);
        m_verdict->setProperty("verdict", state);
        m_verdict->style()->unpolish(m_verdict);
        m_verdict->style()->polish(m_verdict);
    };
    showStale(!limitIsCurrent());
    if (!limitIsCurrent()) {
        m_recordSaved->hide();
        show(added("Calculate first", "Erst berechnen"), "none");
        return;
    }
    const std::optional<TypedMeasurement> measured = typedMeasurement();
    if (!measured) {
        show(QString(), "none");
        return;
    }
    if (const CalcStatus &status = measured->leak.status; !status.ok()) {
        show(QString::fromStdString(
                 messageText(status.message, language(), status.subject, status.detail)),
             "none");
        return;
    }
    const Verdict verdict = judgeLeak(measured->leak.cubicMetresPerHour, leak());
    QString text = verdict.pass ? added("Pass", "Bestanden") : added("Fail", "Nicht bestanden");
    if (verdict.percent)
        text += QStringLiteral(" · %1 %").arg(QString::fromStdString(
            shownPercent(*verdict.percent, verdict.pass, m_separator.toStdString())));
    else
        text +=
            verdict.pass ? added(" · no leak", " · dicht") : added(" · leak seen", " · undicht");
    show(text, verdict.pass ? "pass" : "fail");
}

std::optional<CalculatorWindow::TypedMeasurement> CalculatorWindow::typedMeasurement() const
{
    const QString measuredText = m_measured->text().trimmed();
    if (measuredText.isEmpty())
        return std::nullopt;
    const std::string separator = m_separator.toStdString();
    const auto refused = [](const std::string &text) {
        return TypedMeasurement{{{MessageId::InvalidNumber, text, {}}, 0}, {}, std::nullopt};
    };
    const std::optional<double> value = parseNumber(measuredText.toStdString(), separator);
    if (!value)
        return refused(measuredText.toStdString());
    const int index = m_measuredIn->currentIndex();
    if (index < kLeakUnitCount) {
        const std::string unit(kLeakUnits[static_cast<size_t>(std::max(index, 0))].text);
        return TypedMeasurement{measuredLeak(*value, index), machineNumber(*value) + " " + unit,
                                std::nullopt};
    }
    const QString secondsText = m_seconds->text().trimmed();
    const std::optional<double> seconds = parseNumber(secondsText.toStdString(), separator);
    if (!seconds)
        return refused(secondsText.toStdString());
    const CountedThing thing = kCounted[index - kLeakUnitCount];
    const CountVolumes volumes = m_settings().volumes;
    // A bubble's or a drop's volume is a setting the count was read with.
    std::optional<RecordLine> volume;
    if (thing != CountedThing::Millilitres)
        volume = RecordLine{
            countVolumeKey(thing),
            machineNumber(thing == CountedThing::Bubbles ? volumes.bubbleMl : volumes.dropMl), "ml",
            ""};
    return TypedMeasurement{
        countedLeak(*value, thing, *seconds, volumes),
        countedMeasurement(machineNumber(*value), thing, machineNumber(*seconds)), volume};
}

void CalculatorWindow::showWorking()
{
    // Rows of the last run, made again each time: a run's steps depend on its case.
    while (QLayoutItem *item = m_workingList->layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!limitIsCurrent()) {
        addRow(m_workingList, QStringLiteral("ListWorkingNone"),
               added("Calculate first", "Erst berechnen"));
    }
    for (const WorkingStep &step : limitIsCurrent() ? m_steps : std::vector<WorkingStep>()) {
        const QString name = toQString(step.name(language()));
        auto *value = NumberField::result(QString(), ListRow::kWideWidth);
        // Read, not typed into: Tab goes from Back straight on, a click still selects.
        value->setFocusPolicy(Qt::ClickFocus);
        QString text = step.yesNo ? (step.value != 0 ? added("yes", "ja") : added("no", "nein"))
                                  : shown(step.value);
        if (!step.unit.empty())
            text += u' ' + toQString(step.unit);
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
    if (!limitIsCurrent()) {
        showMessage(this, added("Calculate first: the inputs have no limit yet.",
                                "Bitte zuerst berechnen: zu diesen Eingaben gibt es noch "
                                "keinen Grenzwert."));
        return;
    }
    TestRecord record = recordOfInputs();
    record.createdAt =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    record.programVersion = std::string(programVersion());
    for (const WorkingStep &step : m_steps)
        record.steps.push_back(
            {std::string(step.key),
             step.yesNo ? (step.value != 0 ? "yes" : "no") : machineNumber(step.value),
             std::string(step.unit), step.formula});
    record.limitCubicMetresPerHour = machineNumber(leak());
    const int unit = m_units->currentIndex() >= 0 ? m_units->currentIndex() : 0;
    if (const std::optional<std::string> converted = convertedLeakText(leak(), unit, "."))
        record.limit = *converted;
    record.unit = std::string(kLeakUnits[static_cast<size_t>(unit)].text);

    // The measurement as it was given, and the verdict as the window shows it.
    if (const std::optional<TypedMeasurement> measured = typedMeasurement();
        measured && measured->leak.status.ok()) {
        const Verdict verdict = judgeLeak(measured->leak.cubicMetresPerHour, leak());
        record.measurement = measured->given;
        if (measured->volume)
            record.settings.push_back(*measured->volume);
        record.measuredCubicMetresPerHour = machineNumber(measured->leak.cubicMetresPerHour);
        record.verdict = verdict.pass ? Judgement::Pass : Judgement::Fail;
        if (verdict.percent)
            record.percent = formatPercent(*verdict.percent, verdict.pass, ".");
    }
    record.valveTag = m_valveTag->text().toStdString();
    record.serialNumber = m_serialNumber->text().toStdString();
    record.operatorName = m_operator->text().toStdString();
    // A record that names no valve, or judges nothing, is most often a slip: asked first.
    const bool noTag = m_valveTag->text().trimmed().isEmpty();
    const bool noMeasurement = record.measurement.empty();
    if ((noTag || noMeasurement) &&
        !confirm(this, noTag && noMeasurement
                           ? added("Save without a valve tag and without a measurement?",
                                   "Ohne Armaturen-Nr. und ohne Messwert speichern?")
                       : noTag ? added("Save without a valve tag?", "Ohne Armaturen-Nr. speichern?")
                               : added("Save without a measurement?", "Ohne Messwert speichern?")))
        return;
    // Back on the results first, so that the note of the saved record shows where it was asked.
    tabControl()->slideTo(m_resultsPage, SlidingPages::Direction::Back);
    emit recordRequested(record);
}

void CalculatorWindow::cleanWhenLeft(QLineEdit *editor)
{
    m_cleanedEditors << editor;
    kalvor::cleanWhenLeft(editor, m_data);
}

void CalculatorWindow::cleanFocusedEditor()
{
    for (QLineEdit *editor : std::as_const(m_cleanedEditors)) {
        if (editor->hasFocus())
            editor->setText(m_data->ClearChars(editor->text()));
    }
}

void CalculatorWindow::showProblem(const CalcStatus &status)
{
    const std::string_view field = messageField(status.message);
    if (field.empty()) {
        showMessage(this,
                    quotingMessage(status.message, language(), status.subject, status.detail));
        return;
    }
    showMessage(this,
                message(QString::fromUtf8(field.data(), static_cast<qsizetype>(field.size()))));
    ConvertResults();
}

void CalculatorWindow::takeSettingsFromFile()
{
    m_data->refreshFromFile(false);
}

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
    storeValues();
}

void CalculatorWindow::showEvent(QShowEvent *event)
{
    ScrollableForm::showEvent(event);
    takeSettingsFromFile();
    // The settings may have changed while the window was away.
    updateVerdict();
}

void CalculatorWindow::changeEvent(QEvent *event)
{
    ScrollableForm::changeEvent(event);
    // Back from the settings window, whose edits count at once.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        takeSettingsFromFile();
        updateVerdict();
    }
}

} // namespace kalvor
