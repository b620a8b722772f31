// A seeded monkey over every window: clicks, chosen entries, typed and pasted texts, focus
// changes, handlers, closed windows and restarts. Whatever it does, no result shows "nan", "inf"
// or a negative limit, no settings editor shows such a text unless the user typed it, no value
// held or stored is infinite, no table write fails, the rows in memory are the rows in the file,
// and the file comes out whole with its three tables and single rows.
//
// KALVOR_MONKEY_SEED and KALVOR_MONKEY_EVENTS choose another run; KALVOR_MONKEY_TRACE=1 prints
// every event as it happens (to find the last one before a crash).
#include <cmath>
#include <deque>
#include <functional>
#include <random>
#include <span>

#include <sqlite3.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTableView>
#include <QtTest>

#include "gui/windows/mainwindow.h"
#include "gui/widgets/clickablelabel.h"
#include "gui/widgets/listrow.h"
#include "gui/widgets/numberfield.h"
#include "gui/program.h"
#include "data/settingsstore.h"
#include "core/numbers/numbertext.h"
#include "data/settingsfile.h"
#include "gui/windows/en12266window.h"
#include "guitest.h"
#include "gui/windows/languagewindow.h"
#include "gui/windows/iec60534window.h"
#include "gui/windows/settingswindow.h"

using namespace kalvor;

namespace {

// Seed used when KALVOR_MONKEY_SEED is unset or is no unsigned number, so two runs without the
// variable replay exactly the same events.
constexpr quint32 kDefaultSeed = 1266;
// Number of loop passes when KALVOR_MONKEY_EVENTS is unset or unreadable; each pass draws one
// event and then runs every check in problems().
constexpr int kDefaultEvents = 6000;

// Reads an environment variable as an unsigned number and falls back on any failure: unset, empty,
// "abc" or "-5" all fail toUInt and give the fallback, while "42" gives 42.
quint32 environmentNumber(const char *name, quint32 fallback)
{
    bool ok = false;
    const quint32 value = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? value : fallback;
}

// The offscreen platform says so for every raise() and popup; thousands of lines of it would
// bury a real message.
QtMessageHandler g_previousHandler = nullptr;
// Forwards every message except those starting with the plugin notice; g_previousHandler is filled
// in initTestCase when this handler goes in, and is put back in cleanupTestCase.
void dropPlatformNoise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.startsWith(QLatin1String("This plugin does not support")))
        g_previousHandler(type, context, message);
}

// Built once on first use and shared by every check; matches "nan" or "inf" anywhere in a text in
// any letter case, so "NaN", "-Inf" and a text such as "Info" all match.
const QRegularExpression &notANumberText()
{
    static const QRegularExpression pattern(QStringLiteral("nan|inf"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// The column name is converted with its explicit size, so the bytes need no terminating zero.
QString columnName(const ColumnInfo &column)
{
    return QString::fromUtf8(column.name.data(), static_cast<qsizetype>(column.name.size()));
}

} // namespace

// Answers every modal message box as soon as it shows, with a button (or Escape) drawn from the
// monkey's generator: no run hangs, and none depends on a polling timer's timing.
class BoxAnswerer : public QObject
{
    Q_OBJECT

public:
    // Installed on the whole application, so it also sees the Show event of every box created
    // later. Answers draw from the monkey's own generator, so a seed replays the answers as well
    // as the events.
    explicit BoxAnswerer(std::mt19937 &random) : m_random(random)
    {
        qApp->installEventFilter(this);
    }
    // The filter lives exactly as long as this object; the test keeps it as a local for the whole
    // run.
    ~BoxAnswerer() override { qApp->removeEventFilter(this); }

    // Text of every box that appeared; after the run none may start with "The settings file".
    QStringList seen;

protected:
    // Always returns false, so the box still shows and runs normally; only the answer is added.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = event->type() == QEvent::Show ? qobject_cast<QMessageBox *>(watched) : nullptr;
        if (!box)
            return false;
        seen << box->text();
        // One value more than there are buttons: with two buttons, 0 and 1 click a button and 2
        // rejects the box as Escape would.
        const int choice =
            static_cast<int>(m_random() % static_cast<quint32>(box->buttons().size() + 1));
        // The answer is deferred to a zero timer with the box as context, so it runs inside the
        // box's own modal loop once it has started, and is dropped if the box is destroyed first.
        QTimer::singleShot(0, box, [box, choice] {
            const QList<QAbstractButton *> buttons = box->buttons();
            if (choice < buttons.size())
                buttons[choice]->click();
            else
                box->reject();
        });
        return false;
    }

private:
    // Reference to the test's generator; the test must outlive this object.
    std::mt19937 &m_random;
};

// The maker's site must not open a browser; the monkey clicks the logo too.
class UrlSink : public QObject
{
    Q_OBJECT

public slots:
    // Registered for https by initTestCase under the slot name "open", so that name must stay; the
    // URL is ignored.
    void open(const QUrl &) {}
};

// Drives one long seeded session over the program's five windows, drawing one kind of event per
// pass and failing on the first broken rule, with the last forty events printed for replay.
class MonkeyTest : public QObject
{
    Q_OBJECT

private:
    using Action = std::function<void()>;

    // Count must be positive; every caller passes a constant or has already returned on an empty
    // list or zero count. Example: pick(10) gives 0 to 9.
    int pick(int count) { return static_cast<int>(m_random() % static_cast<quint32>(count)); }
    // Each call consumes a generator number, so adding or removing any call changes every later
    // event for the same seed.
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }
    template <typename T> T &pickFrom(QList<T> &list)
    {
        return list[pick(static_cast<int>(list.size()))];
    }

    // Keeps only the last 40 lines, each event text cut to 120 characters; with tracing the line
    // is printed at once, so the last line before a crash is on screen.
    void note(const QString &event)
    {
        const QString line = QStringLiteral("#%1 %2").arg(m_eventIndex).arg(event.left(120));
        if (m_trace)
            qInfo().noquote() << line;
        m_log.push_back(line);
        if (m_log.size() > 40)
            m_log.pop_front();
    }
    // Seed and event index are printed so a failing run can be replayed with KALVOR_MONKEY_SEED
    // and KALVOR_MONKEY_EVENTS set to the event index plus one.
    QString history() const
    {
        QStringList lines(m_log.begin(), m_log.end());
        return QStringLiteral("seed %1, event %2; last events:\n  %3")
            .arg(m_seed)
            .arg(m_eventIndex)
            .arg(lines.join(QStringLiteral("\n  ")));
    }

    // Every editor's text when a check fails, long texts shortened.
    QString editorTexts() const
    {
        // Covers every editor of all five windows, shown or hidden, as name="first 40 characters"
        // plus the full length when longer; the separator is printed because the results are
        // parsed with it.
        QStringList texts;
        for (QWidget *window : windows()) {
            for (const QLineEdit *editor : window->findChildren<QLineEdit *>()) {
                const QString text = editor->text();
                const QString more =
                    text.size() > 40 ? QStringLiteral("...(%1 chars)").arg(text.size()) : QString();
                texts << QStringLiteral("%1=\"%2\"%3").arg(nameOf(editor), text.left(40), more);
            }
        }
        return QStringLiteral("separator \"%1\", editors: %2")
            .arg(m_separator, texts.join(QStringLiteral(", ")));
    }

    // Fixed order: reachable() lists widgets in this order and pick() indexes into that list, so
    // changing it changes what a seed replays.
    QList<QWidget *> windows() const
    {
        return {m_program->mainWindow(), m_program->languageWindow(), m_program->settingsWindow(),
                m_program->en12266Window(), m_program->iec60534Window()};
    }
    // The widgets of type T a user can reach now: shown on a shown window and enabled.
    template <typename T> QList<T *> reachable() const
    {
        // A child's isVisible() is true only when it and every ancestor up to its window are
        // shown, so widgets on a page that is not in front are left out.
        QList<T *> found;
        for (QWidget *window : windows()) {
            if (!window->isVisible())
                continue;
            for (T *widget : window->findChildren<T *>()) {
                if (widget->isVisible() && widget->isEnabled())
                    found << widget;
            }
        }
        return found;
    }
    // Object name first; an unnamed child of a combo box, its line edit, is named after the combo,
    // for example "CBLanguage (its editor)"; anything else gets its class name.
    static QString nameOf(const QObject *object)
    {
        if (!object->objectName().isEmpty())
            return object->objectName();
        if (qobject_cast<const QComboBox *>(object->parent()))
            return object->parent()->objectName() + QStringLiteral(" (its editor)");
        return QString::fromLatin1(object->metaObject()->className());
    }

    // Every start draws a new decimal separator, so one run covers both "." and "," and the same
    // file is read under either.
    void start()
    {
        m_separator = chance(0.5) ? QStringLiteral(".") : QStringLiteral(",");
        m_program = std::make_unique<Program>(m_folder->path(), m_separator);
        // The flag is recomputed after the first event from this program's editors and settings
        // table.
        m_negativeSettingSeen = false;
        // Failures of the three tables are collected here and reported by problems() after every
        // event; the list is never cleared, so a failure before a restart still fails the run.
        for (Table *table :
             {m_program->settingsStore()->settingsTable(), m_program->settingsStore()->seatTable(),
              m_program->settingsStore()->userValuesTable()})
            connect(table, &Table::failed, this,
                    [this](const DataResult &failure) { m_tableFailures << failure.error(); });
        // Only the main window is shown; the others are reached through it.
        m_program->mainWindow()->show();
    }

    QString drawText()
    {
        static const QStringList fixed = {
            QString(),
            QStringLiteral("1e400"),
            QStringLiteral("nan"),
            QStringLiteral("-0"),
            QStringLiteral("inf"),
            QStringLiteral("1,5"),
            QStringLiteral("1.5"),
            QStringLiteral("١٢٣"),
            QStringLiteral("0"),
            QStringLiteral("999999999999999999999"),
            QStringLiteral("-inf"),
            QStringLiteral("NaN"),
            QStringLiteral("1e-400"),
            QStringLiteral("1e308"),
            QStringLiteral("-3.5"),
            QStringLiteral("0,0000001"),
            QStringLiteral(" 7 "),
            QStringLiteral("."),
            QStringLiteral(","),
            QStringLiteral("4"),
            QStringLiteral("10"),
            QStringLiteral("50"),
        };
        // Kinds 0 to 4 (half the draws) take a fixed text, kind 5 (one in ten) a
        // ten-thousand-character text, kinds 6 to 9 a short random one.
        const int kind = pick(10);
        if (kind < 5)
            return fixed[pick(static_cast<int>(fixed.size()))];
        if (kind == 5) {
            // Ten thousand characters: digits only, or digits mixed with separators and letters.
            QString text;
            text.reserve(10000);
            const bool digitsOnly = chance(0.5);
            while (text.size() < 10000)
                text += digitsOnly ? QChar(u'0' + pick(10)) : QChar(u' ' + pick(95));
            return text;
        }
        static const QString unusual = QStringLiteral("äß€−٫١٢·\u00a0");
        QString text;
        // One to twelve characters; each is from the unusual set with chance 0.1, otherwise a
        // digit or a printable ASCII character with 0.45 each.
        const int length = 1 + pick(12);
        for (int i = 0; i < length; ++i) {
            if (chance(0.1))
                text += unusual[pick(static_cast<int>(unusual.size()))];
            else if (chance(0.5))
                text += QChar(u'0' + pick(10));
            else
                text += QChar(u' ' + pick(95));
        }
        return text;
    }

    // Typed key by key (short texts) or pasted at the cursor.
    void enterText(QLineEdit *editor, const QString &text)
    {
        // Texts of up to 24 characters are typed key by key 60% of the time; each key event
        // carries the character as its text, so the editor sees every keystroke. Longer texts are
        // always inserted, which replaces any selection.
        if (text.size() <= 24 && chance(0.6)) {
            for (const QChar c : text) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(editor, &press);
                QApplication::sendEvent(editor, &release);
            }
        } else {
            editor->insert(text);
        }
    }

    // The user works in one window at a time: the one touched becomes the active window, so
    // that the focus moves, and editors say their edit is finished, as on a desktop.
    static void activate(QWidget *widget)
    {
        // Switches only when another window is active, so a repeated touch in the same window
        // sends no new activation.
        if (QApplication::activeWindow() != widget->window())
            QApplication::setActiveWindow(widget->window());
    }

    // Gathers every reachable button, row, label and frame into one list, so a kind with more
    // widgets is clicked more often; the click lands on the widget's centre.
    void clickSomething()
    {
        QList<QWidget *> targets;
        for (QAbstractButton *button : reachable<QAbstractButton>())
            targets << button;
        for (ListRow *row : reachable<ListRow>())
            targets << row;
        for (ClickableLabel *label : reachable<ClickableLabel>())
            targets << label;
        for (ClickableFrame *frame : reachable<ClickableFrame>())
            targets << frame;
        if (targets.isEmpty())
            return;
        QWidget *target = pickFrom(targets);
        note(QStringLiteral("click %1").arg(nameOf(target)));
        activate(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }

    // Clicks column 1 of a random row; scrollTo comes first so the row's visual rectangle lies
    // inside the viewport before the click.
    void clickGridRow()
    {
        QList<QTableView *> grids = reachable<QTableView>();
        if (grids.isEmpty())
            return;
        QTableView *grid = pickFrom(grids);
        const int rows = grid->model()->rowCount();
        if (rows == 0)
            return;
        const int row = pick(rows);
        note(QStringLiteral("grid %1 row %2").arg(nameOf(grid)).arg(row));
        const QModelIndex index = grid->model()->index(row, 1);
        activate(grid);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }

    // One time in five the entry is chosen with the popup open and events processed after it
    // closes; otherwise the index is set and activated is emitted, which setCurrentIndex alone
    // never does, even when the index is unchanged.
    void chooseEntry()
    {
        QList<QComboBox *> combos = reachable<QComboBox>();
        if (combos.isEmpty())
            return;
        QComboBox *combo = pickFrom(combos);
        if (combo->count() == 0)
            return;
        const int index = pick(combo->count());
        activate(combo);
        combo->setFocus(Qt::MouseFocusReason);
        if (chance(0.2)) {
            note(QStringLiteral("popup %1 -> %2").arg(nameOf(combo)).arg(index));
            combo->showPopup();
            combo->setCurrentIndex(index);
            combo->hidePopup();
            QCoreApplication::processEvents();
            return;
        }
        note(QStringLiteral("choose %1 -> %2").arg(nameOf(combo)).arg(index));
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    void typeSomething()
    {
        QList<QLineEdit *> editors;
        for (QLineEdit *editor : reachable<QLineEdit>()) {
            if (!editor->isReadOnly())
                editors << editor;
        }
        if (editors.isEmpty())
            return;
        QLineEdit *editor = pickFrom(editors);
        const QString text = drawText();
        // Seven times in ten the whole text is selected and replaced; otherwise the cursor moves
        // to the end without selecting and the text is appended.
        const bool replace = chance(0.7);
        // One pass of arg(): the typed text may hold "%1" itself.
        note(QStringLiteral("%1 %2 (%3 chars): \"%4\"")
                 .arg(replace ? QStringLiteral("type into") : QStringLiteral("append to"),
                      nameOf(editor), QString::number(text.size()), text.left(24)));
        activate(editor);
        editor->setFocus(Qt::MouseFocusReason);
        if (replace)
            editor->selectAll();
        else
            editor->end(false);
        enterText(editor, text);
        // Recorded before the editor is left, because leaving may clean or reformat the text.
        rememberTyped(editor);

        // 0 to 2 clear the focus, 3 and 4 emit editingFinished directly, 5 and 6 press Tab, 7
        // presses Return, and 8 and 9 leave the editor focused with its text.
        const int leave = pick(10);
        if (leave < 3) {
            note(QStringLiteral("leave %1").arg(nameOf(editor)));
            editor->clearFocus();
        } else if (leave < 5) {
            note(QStringLiteral("editingFinished from %1").arg(nameOf(editor)));
            emit editor->editingFinished();
        } else if (leave < 7) {
            note(QStringLiteral("Tab in %1").arg(nameOf(editor)));
            QTest::keyClick(editor, Qt::Key_Tab);
        } else if (leave < 8) {
            note(QStringLiteral("Return in %1").arg(nameOf(editor)));
            QTest::keyClick(editor, Qt::Key_Return);
        }
    }

    // Typed text that looks like "nan" or "inf" is the user's own; a settings editor may show it.
    void rememberTyped(QLineEdit *editor)
    {
        // The whole text is stored per editor name: typing "nan" into an editor allows that editor
        // to show "nan" later, but not "nan1" unless that was typed too.
        if (editor->text().contains(notANumberText()))
            m_typedNanTexts[editor->objectName()].insert(editor->text());
    }

    void leaveSomeEditor()
    {
        // Read-only editors are included here, unlike in typeSomething; half the time
        // editingFinished is emitted before the focus is cleared.
        QList<QLineEdit *> editors = reachable<QLineEdit>();
        if (editors.isEmpty())
            return;
        QLineEdit *editor = pickFrom(editors);
        note(QStringLiteral("focus to and away from %1").arg(nameOf(editor)));
        activate(editor);
        editor->setFocus(Qt::MouseFocusReason);
        if (chance(0.5))
            emit editor->editingFinished();
        editor->clearFocus();
    }

    void pressKey()
    {
        static const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
            {Qt::Key_Return, {}},
            {Qt::Key_Enter, {}},
            {Qt::Key_Escape, {}},
            {Qt::Key_Tab, {}},
            {Qt::Key_Backtab, {}},
            {Qt::Key_Space, {}},
            {Qt::Key_Backspace, {}},
            {Qt::Key_Delete, {}},
            {Qt::Key_Up, {}},
            {Qt::Key_Down, {}},
            {Qt::Key_Home, {}},
            {Qt::Key_End, {}},
            {Qt::Key_PageDown, {}},
            {Qt::Key_5, {}},
            {Qt::Key_A, Qt::ControlModifier},
            {Qt::Key_Z, Qt::ControlModifier},
            {Qt::Key_Y, Qt::ControlModifier},
            {Qt::Key_V, Qt::ControlModifier},
        };
        // Any reachable widget that takes focus in some way is a target, not only editors.
        QList<QWidget *> targets;
        for (QWidget *widget : reachable<QWidget>()) {
            if (widget->focusPolicy() != Qt::NoFocus)
                targets << widget;
        }
        if (targets.isEmpty())
            return;
        QWidget *target = pickFrom(targets);
        const auto &[key, modifiers] = keys[pick(static_cast<int>(std::size(keys)))];
        note(QStringLiteral("key %1 (modifiers %2) on %3")
                 .arg(QKeySequence(key).toString())
                 .arg(int(modifiers))
                 .arg(nameOf(target)));
        activate(target);
        target->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(target, key, modifiers);
        // A key such as Key_5, Backspace or Ctrl+Z can change an editor's text, so a nan-like
        // result is recorded as the user's own.
        if (auto *editor = qobject_cast<QLineEdit *>(target))
            rememberTyped(editor);
    }

    // What a user reaches through the windows' own controls, named by their handlers, pressed
    // wherever they are (also on a page that is not in front).
    void callHandler()
    {
        MainWindow *main = m_program->mainWindow();
        LanguageWindow *chooser = m_program->languageWindow();
        SettingsWindow *settings = m_program->settingsWindow();
        En12266Window *en = m_program->en12266Window();
        Iec60534Window *iec = m_program->iec60534Window();
        // The list is rebuilt on every call from the windows shown now, so a hidden window's
        // controls are never pressed.
        QList<std::pair<QString, Action>> actions;
        // Each control is pressed in the window it is on.
        const auto add = [&](QWidget *window, const char *name, Action action) {
            // Only shown windows contribute actions; activate runs first inside each action so the
            // pressed window becomes active, as on a desktop.
            if (window->isVisible())
                actions.push_back({QString::fromLatin1(name), [window, action = std::move(action)] {
                                       activate(window);
                                       action();
                                   }});
        };
        const auto press = [](QWidget *window, const char *name) {
            // Looked up by object name on every press, so a control recreated after a restart is
            // still found.
            QWidget *control = window->findChild<QWidget *>(QLatin1String(name));
            if (auto *button = qobject_cast<QAbstractButton *>(control))
                button->click();
            else // a row or a picture
                QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
        };
        const auto pressIn = [&](QWidget *window, const char *name, const char *control) {
            // The control name is captured as a pointer to a string literal, which lives for the
            // whole program.
            add(window, name, [window, control, press] { press(window, control); });
        };
        pressIn(main, "BStandard60534_4Click", "BStandard60534_4");
        pressIn(main, "BStandard12266Click", "BStandard12266");
        pressIn(main, "BSettingsClick", "BSettings");
        // The window system's word that the menu is in front again.
        add(main, "FormActivate", [main] {
            // Sends the activation event straight to the main window instead of switching windows,
            // so its activation handler runs even when it is already active.
            QEvent activation(QEvent::WindowActivate);
            QApplication::sendEvent(main, &activation);
        });
        pressIn(chooser, "ListBoxItemDeutschClick", "ListBoxItemDeutsch");
        pressIn(chooser, "ListBoxItemEnglishClick", "ListBoxItemEnglish");
        pressIn(en, "BCalculateClick", "BCalculate");
        pressIn(en, "12266 BBackClick", "BBack");
        pressIn(iec, "BActivateLeakClassClick", "BActivateLeakClass");
        pressIn(iec, "BClass1CalculateClick", "BClass1Calculate");
        pressIn(iec, "BBack1Click", "BBack1");
        pressIn(iec, "60534 BCancelClick", "BCancelMain");
        pressIn(settings, "ListDefaultValuesClick", "ListDefaultValues");
        // Its row is never shown: the window's own way in.
        add(settings, "ListSeatClick", [settings] { settings->openSeatTable(); });
        pressIn(settings, "BSaveClick", "BSave");
        pressIn(settings, "settings BCancelClick", "BCancel");
        pressIn(settings, "settings BBackClick", "BBack");
        pressIn(settings, "ListLiquidClick", "ListLiquid");
        pressIn(settings, "ListGasClick", "ListGas");
        pressIn(settings, "ListOtherClick", "ListOther");
        // Sets the index directly, so only currentIndexChanged fires, not activated.
        add(settings, "CBLanguage DE", [settings] {
            kalvortest::control<QComboBox>(settings, QStringLiteral("CBLanguage"))
                ->setCurrentIndex(0);
        });
        add(settings, "CBLanguage EN", [settings] {
            kalvortest::control<QComboBox>(settings, QStringLiteral("CBLanguage"))
                ->setCurrentIndex(1);
        });
        // Any shown window but the main one can be closed this way; closing the main window
        // happens only through its own controls or keys and leads to a restart in the loop.
        for (QWidget *window : windows()) {
            if (window != main)
                add(window, "close a window", [window] { window->close(); });
        }
        if (actions.isEmpty())
            return;
        // Every action is equally likely, whatever its window.
        auto &[name, action] = pickFrom(actions);
        note(name);
        action();
    }

    void restart()
    {
        note(QStringLiteral("restart"));
        // The old program is destroyed before the new one is made, so the new start reads the file
        // exactly as the old one left it in the same folder.
        m_program.reset();
        start();
    }

    // The rows the program holds as stored must be the rows in the file: a save that failed, or
    // a row removed or inserted in one place only, shows up here.
    QString fileDiffersFromMemory() const
    {
        // The file is opened a second time, read-only, beside the program's own connection.
        const QString path = m_program->settingsStore()->databasePath();
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK) {
            // sqlite3_open_v2 may allocate a handle even when it fails, so it is closed on that
            // path too.
            sqlite3_close(db);
            return QStringLiteral("the settings file cannot be opened");
        }
        QString difference;
        SettingsStore *data = m_program->settingsStore();
        for (const Table *table :
             {data->settingsTable(), data->seatTable(), data->userValuesTable()}) {
            QStringList columns;
            for (int c = 0; c < table->columnCount(); ++c)
                columns << u'"' + columnName(table->column(c)) + u'"';
            // The columns are selected in the table's own order, so result column c matches table
            // column c on both sides.
            const QByteArray sql = QStringLiteral("SELECT %1 FROM \"%2\"")
                                       .arg(columns.join(u','), table->name())
                                       .toUtf8();
            QStringList inFile, inMemory;
            sqlite3_stmt *statement = nullptr;
            // If preparing fails the statement stays null, the loop is skipped and the file side
            // stays empty, so any table with rows in memory then differs.
            sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
            while (statement && sqlite3_step(statement) == SQLITE_ROW) {
                QStringList row;
                for (int c = 0; c < table->columnCount(); ++c) {
                    const int type = sqlite3_column_type(statement, c);
                    // NULL, text, or any other type read as a double with 17 significant digits,
                    // which round-trips a double exactly: 0.1 becomes "0.10000000000000001" on
                    // both sides.
                    row << (type == SQLITE_NULL ? QStringLiteral("NULL")
                            : type == SQLITE_TEXT
                                ? QString::fromUtf8(reinterpret_cast<const char *>(
                                      sqlite3_column_text(statement, c)))
                                : QString::number(sqlite3_column_double(statement, c), 'g', 17));
                }
                inFile << row.join(u'|');
            }
            sqlite3_finalize(statement);
            for (int r = 0; r < table->recordCount(); ++r) {
                QStringList row;
                for (int c = 0; c < table->columnCount(); ++c) {
                    // Memory values use the same rendering as the file, so an integer stored in
                    // the file and a double in memory compare equal when their values match.
                    const QVariant value = table->rowValue(r, c);
                    row << (value.isNull() ? QStringLiteral("NULL")
                            : value.typeId() == QMetaType::QString
                                ? value.toString()
                                : QString::number(value.toDouble(), 'g', 17));
                }
                inMemory << row.join(u'|');
            }
            // Both sides are sorted, so row order is not compared, only which rows exist and how
            // often.
            inFile.sort();
            inMemory.sort();
            // Only the first differing table is reported, each side cut to 300 characters.
            if (inFile != inMemory) {
                difference = QStringLiteral("%1 in the file: [%2], in the program: [%3]")
                                 .arg(table->name(), inFile.join(QStringLiteral("; ")).left(300),
                                      inMemory.join(QStringLiteral("; ")).left(300));
                break;
            }
        }
        sqlite3_close(db);
        return difference;
    }

    // A limit comes out negative only from a negative constant in the settings, which the
    // settings editors take as typed (the calculator inputs lose their sign when left). Until
    // the next start a result shown may stem from such a constant.
    bool negativeSetting() const
    {
        // A minus that is only typed in a settings editor counts too, because a calculation may
        // already use it before it is saved.
        for (const QLineEdit *editor : m_program->settingsWindow()->findChildren<QLineEdit *>()) {
            if (editor->text().trimmed().startsWith(u'-'))
                return true;
        }
        const Table *settings = m_program->settingsStore()->settingsTable();
        for (int c = 0; c < settings->columnCount(); ++c) {
            // Only Float columns are checked, through the value floatAt gives for each column.
            if (settings->column(c).type == ColumnType::Float && settings->floatAt(c) < 0)
                return true;
        }
        return false;
    }

    // What must hold after every event.
    QString problems() const
    {
        // The four result fields of the two calculators; each must be empty, a number in the
        // current separator, negative only after a negative setting, and free of nan or inf.
        const QList<QLineEdit *> results = {
            kalvortest::control<NumberField>(m_program->en12266Window(), QStringLiteral("ELeak")),
            kalvortest::control<NumberField>(m_program->en12266Window(),
                                             QStringLiteral("EConvertedResult")),
            kalvortest::control<NumberField>(m_program->iec60534Window(),
                                             QStringLiteral("EClass1Leak")),
            kalvortest::control<NumberField>(m_program->iec60534Window(),
                                             QStringLiteral("EClass1ConvertedResult"))};
        for (const QLineEdit *result : results) {
            const QString text = result->text();
            if (text.startsWith(u'-') && !m_negativeSettingSeen)
                return QStringLiteral("%1 shows a negative limit \"%2\"")
                    .arg(result->objectName(), text.left(60));
            if (text.contains(notANumberText()))
                return QStringLiteral("%1 shows \"%2\"").arg(result->objectName(), text.left(60));
            // A result, or a result cleaned when the focus left it, is a plain number.
            if (!text.isEmpty() &&
                !parseNumber(text.toStdString(), m_separator.toStdString()).has_value())
                return QStringLiteral("%1 shows \"%2\", which is no number")
                    .arg(result->objectName(), text.left(60));
        }
        // Every settings editor, shown or not, may show a nan-like text only if exactly that text
        // was typed into it.
        for (const QLineEdit *editor : m_program->settingsWindow()->findChildren<QLineEdit *>()) {
            const QString text = editor->text();
            if (text.contains(notANumberText()) &&
                !m_typedNanTexts.value(editor->objectName()).contains(text))
                return QStringLiteral("settings editor %1 shows \"%2\", which was never typed")
                    .arg(editor->objectName(), text.left(60));
        }
        SettingsStore *data = m_program->settingsStore();
        for (const Table *table :
             {data->settingsTable(), data->seatTable(), data->userValuesTable()}) {
            for (int c = 0; c < table->columnCount(); ++c) {
                if (table->column(c).type != ColumnType::Float)
                    continue;
                const QString column = columnName(table->column(c));
                // Both the value floatAt gives and every row value must be finite; NULL row values
                // are skipped.
                if (!std::isfinite(table->floatAt(c)))
                    return QStringLiteral("%1.%2 holds %3")
                        .arg(table->name(), column)
                        .arg(table->floatAt(c));
                for (int r = 0; r < table->recordCount(); ++r) {
                    const QVariant value = table->rowValue(r, c);
                    if (!value.isNull() && !std::isfinite(value.toDouble()))
                        return QStringLiteral("%1.%2 row %3 holds %4")
                            .arg(table->name(), column)
                            .arg(r)
                            .arg(value.toDouble());
                }
            }
        }
        // Settings and uservalues must hold exactly one row each; the seat table may hold any
        // number.
        if (data->settingsTable()->recordCount() != 1 ||
            data->userValuesTable()->recordCount() != 1)
            return QStringLiteral("Settings holds %1 rows, uservalues %2")
                .arg(data->settingsTable()->recordCount())
                .arg(data->userValuesTable()->recordCount());
        // Checked after every event, so a fallback during a restart fails the run at once.
        if (data->usesFactoryFallback())
            return QStringLiteral("the program fell back to the factory settings");
        if (!m_tableFailures.isEmpty())
            return QStringLiteral("a table reported: %1")
                .arg(m_tableFailures.join(QStringLiteral(" | ")));
        // The file comparison opens and reads the whole file, so it runs only on events 0, 10, 20
        // and so on.
        if (m_eventIndex % 10 == 0)
            return fileDiffersFromMemory();
        return {};
    }

    // The one generator behind every draw, including the message box answers; seeded at the start
    // of the test slot.
    std::mt19937 m_random;
    quint32 m_seed = kDefaultSeed;
    bool m_trace = false;
    // Current pass of the main loop; note(), history() and the sampling in problems() all read it.
    int m_eventIndex = 0;
    // Bounded to 40 lines by note().
    std::deque<QString> m_log;
    // "." or ",", drawn anew at every start and used to parse the results.
    QString m_separator;
    // Once set it stays set until the next start.
    bool m_negativeSettingSeen = false;
    // Editor object name to every nan-like text typed into it; kept across restarts.
    QHash<QString, QSet<QString>> m_typedNanTexts;
    // Messages of every table failure since the run began, across restarts.
    QStringList m_tableFailures;
    // Holds the settings file across every restart; the folder is removed when the test object is
    // destroyed.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Program> m_program;

    // Must stay alive while it is registered as the https handler; cleanupTestCase removes the
    // registration.
    UrlSink m_urls;

private slots:
    void initTestCase()
    {
        // Installed before any program exists, so every message of the run passes through the
        // filter.
        g_previousHandler = qInstallMessageHandler(dropPlatformNoise);
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_urls, "open");
    }
    void cleanupTestCase()
    {
        // The program is destroyed before the old handler is restored, so its shutdown messages
        // are still filtered.
        m_program.reset();
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        qInstallMessageHandler(g_previousHandler);
    }

    void thousandsOfRandomEventsLeaveNoNanAndAWholeFile()
    {
        m_seed = environmentNumber("KALVOR_MONKEY_SEED", kDefaultSeed);
        const int events =
            static_cast<int>(environmentNumber("KALVOR_MONKEY_EVENTS", kDefaultEvents));
        // Any non-zero integer turns tracing on; an unset or unreadable variable gives 0.
        m_trace = qEnvironmentVariableIntValue("KALVOR_MONKEY_TRACE") != 0;
        m_random.seed(m_seed);
        qInfo("monkey seed %u, %d events", m_seed, events);

        // Every save syncs the file; on a memory file system thousands of them stay cheap.
        const QFileInfo memory(QStringLiteral("/dev/shm"));
        // /dev/shm is used only when it exists and is writable; otherwise the system's usual
        // temporary folder.
        m_folder =
            memory.isDir() && memory.isWritable()
                ? std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/kalvor-monkey-XXXXXX"))
                : std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        // The path is taken once here because m_program is replaced at every restart while the
        // folder stays.
        const QString path = m_folder->filePath(QString::fromLatin1(kDatabaseFileName));
        // Made before start() so any box the first start shows is answered; it stays until the end
        // of the test, past the file checks.
        BoxAnswerer boxes(m_random);
        start();

        for (m_eventIndex = 0; m_eventIndex < events; ++m_eventIndex) {
            // 26% clicks, 3% grid rows, 10% combo entries, 25% typing, 5% leaving editors, 8%
            // keys, 22% handlers, and the last 1% restarts with chance 0.3, so 0.3% of events.
            const int kind = pick(100);
            if (kind < 26)
                clickSomething();
            else if (kind < 29)
                clickGridRow();
            else if (kind < 39)
                chooseEntry();
            else if (kind < 64)
                typeSomething();
            else if (kind < 69)
                leaveSomeEditor();
            else if (kind < 77)
                pressKey();
            else if (kind < 99)
                callHandler();
            else if (chance(0.3))
                restart();
            // Closing the main menu ends the program; the user starts it again.
            if (!m_program->mainWindow()->isVisible())
                restart();
            // Every eighth event (0, 8, 16 and so on) runs pending timers and queued calls, so
            // deferred work inside the program gets to run before the checks.
            if (m_eventIndex % 8 == 0)
                QCoreApplication::processEvents();
            // Sticky: once a negative setting has appeared, negative results stay allowed until
            // start() clears the flag.
            m_negativeSettingSeen = m_negativeSettingSeen || negativeSetting();
            if (const QString problem = problems(); !problem.isEmpty()) {
                // The failure message is cut short; the events leading here go out whole first.
                qInfo().noquote() << history();
                qInfo().noquote() << editorTexts();
                QFAIL(qPrintable(problem));
            }
        }
        // The program is destroyed first, so the file is checked as the program leaves it and any
        // failure during shutdown is also counted below.
        m_program.reset();
        QVERIFY2(m_tableFailures.isEmpty(), qPrintable(m_tableFailures.join(u'\n')));
        // A box about the settings file, with whichever button it was answered, fails the run.
        for (const QString &text : std::as_const(boxes.seen))
            QVERIFY2(!text.startsWith(QStringLiteral("The settings file")), qPrintable(text));

        using kalvortest::fileValue;
        // SQLite's own full consistency check of the file after all the closes and restarts.
        QCOMPARE(fileValue(path, QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
        // ORDER BY name uses binary comparison, so the three names come out as "Settings" (capital
        // S), then "seat", then "uservalues".
        QCOMPARE(
            fileValue(path, QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM "
                                           "sqlite_master WHERE type = 'table' AND name IN "
                                           "('Settings', 'seat', 'uservalues') ORDER BY name)"))
                .toString(),
            QStringLiteral("Settings,seat,uservalues"));
        // Exactly one row each in Settings and uservalues, now read from the file itself.
        QCOMPARE(fileValue(path, QStringLiteral("SELECT count(*) FROM Settings")).toInt(), 1);
        QCOMPARE(fileValue(path, QStringLiteral("SELECT count(*) FROM uservalues")).toInt(), 1);
        // SQLite keeps an infinity as a REAL; a NaN would have become NULL on the way in.
        for (const auto &[table, columns] :
             {std::pair{QStringLiteral("Settings"), std::span<const ColumnInfo>(kSettingsColumns)},
              std::pair{QStringLiteral("uservalues"),
                        std::span<const ColumnInfo>(kUserValuesColumns)},
              std::pair{QStringLiteral("seat"), std::span<const ColumnInfo>(kSeatColumns)}}) {
            for (const ColumnInfo &column : columns) {
                if (column.type != ColumnType::Float)
                    continue;
                // The largest finite double is 1.7976931348623157e308, so only an infinity is
                // larger in absolute value; each Float column of the three column lists is
                // checked.
                const QString sql =
                    QStringLiteral("SELECT count(*) FROM \"%1\" WHERE typeof(\"%2\") = 'real' "
                                   "AND abs(\"%2\") > 1.7976931348623157e308")
                        .arg(table, columnName(column));
                QVERIFY2(fileValue(path, sql).toInt() == 0, qPrintable(sql));
            }
        }
        // The program itself still takes the file.
        QStringList reported;
        {
            // A fresh store opened on the same folder with "." must load the file without falling
            // back and report no problem; the inner block closes it before the list is checked.
            SettingsStore data(m_folder->path(), QStringLiteral("."),
                               [&reported](const kalvor::DataProblem &problem) {
                                   reported << problem.text(kalvor::Language::English);
                               });
            QVERIFY(!data.usesFactoryFallback());
        }
        QVERIFY2(reported.isEmpty(), qPrintable(reported.join(u'\n')));
    }
};

// Creates the application and runs the private slots in order: initTestCase, the test,
// cleanupTestCase; the moc include is needed because the Q_OBJECT classes are declared in this
// file.
QTEST_MAIN(MonkeyTest)
#include "test_monkey.moc"
