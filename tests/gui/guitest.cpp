/*
 * Provides the helpers that the window tests share: fixtures that put a program or a settings
 * store on a fresh temporary folder, input helpers that drive real controls with the mouse and
 * keys, and readers that look at the settings database, an exported workbook and a folder
 * directly. DialogAnswerer polls for modal message boxes on a timer from the moment it is
 * constructed. That is why ProgramFixture::begin() must run before start(), and end() must tear
 * down in a fixed order. The input helpers report a control they cannot use through QTest::qFail
 * and then return, often with a null pointer that the next helper tolerates.
 */
#include "guitest.h"

#include <signal.h>
#include <sys/resource.h>

#include <sqlite3.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtTest>

#include "core/settings/schema.h"
#include "data/settingsstore.h"
#include "gui/widgets/numberfield.h"
#include "gui/widgets/phoneform.h"
#include "gui/windows/mainwindow.h"
#include "gui/windows/languagewindow.h"

namespace kalvortest {

DialogAnswerer::DialogAnswerer()
{
    // Polling is used because a modal box runs its own event loop; a QTimer still fires inside
    // that nested loop, so every 10 ms the answerer gets a look at whatever box is up.
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &DialogAnswerer::poll);
    m_timer.start();
}

void DialogAnswerer::poll()
{
    // Only QMessageBox modals are handled. A box that is not yet visible is skipped and looked at
    // again on the next tick.
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    // The text and width are recorded before answering, while the box is still as the user saw it.
    m_seen << box->text();
    m_widths << box->width();
    QStringList texts;
    for (QAbstractButton *button : box->buttons())
        texts << button->text();
    // In the order the box lays them out: Yes before No.
    std::sort(texts.begin(), texts.end(), [box](const QString &a, const QString &b) {
        const auto x = [box](const QString &text) {
            for (QAbstractButton *button : box->buttons())
                if (button->text() == text)
                    return button->x();
            return 0;
        };
        return x(a) < x(b);
    });
    m_buttons << texts;
    // With no answer queued, the box is counted as unexpected and rejected, which is its escape
    // button, so the test never blocks. ProgramFixture::end() then fails the test.
    if (m_answers.isEmpty()) {
        ++m_unexpected;
        box->reject();
        return;
    }
    // Answers are used first in, first out. A queued button that this box lacks rejects the box
    // without counting it as unexpected.
    QAbstractButton *button = box->button(m_answers.takeFirst());
    if (button)
        button->click();
    else
        box->reject();
}

void ProgramFixture::begin()
{
    // A new folder and answerer for each test, so no settings or queued answers carry over; the
    // answerer starts polling at once.
    m_folder = std::make_unique<QTemporaryDir>();
    m_dialogs = std::make_unique<DialogAnswerer>();
}

void ProgramFixture::end()
{
    // The program goes first, so that a box it raises while closing is still answered and counted.
    // The count is read before the answerer is destroyed, and the folder is removed only after
    // nothing uses it.
    m_program.reset();
    const int unexpected = m_dialogs->unexpected();
    m_dialogs.reset();
    m_folder.reset();
    // The comparison comes last, because QCOMPARE returns from the function on failure and would
    // otherwise skip the teardown above.
    QCOMPARE(unexpected, 0);
}

QString ProgramFixture::path() const
{
    // The database file inside the fixture's folder, the one that fileValue and fileExec open.
    return m_folder->filePath(QStringLiteral("KalvorCalc.db"));
}

void ProgramFixture::start(const QString &separator)
{
    // The separator is handed to the program as its decimal mark.
    m_program = std::make_unique<kalvor::Program>(m_folder->path(), separator);
}

void ProgramFixture::restart(const QString &separator)
{
    // The old program is destroyed before the new one is built, so the two never use the same
    // folder at the same time.
    m_program.reset();
    start(separator);
}

void ProgramFixture::startAsUser(const QString &separator, const QString &language,
                                 const QString &folder)
{
    // An empty folder means the fixture's own temporary folder.
    if (folder.isEmpty())
        start(separator);
    else
        m_program = std::make_unique<kalvor::Program>(folder, separator);
    showAsUser(language);
}

void ProgramFixture::showAsUser(const QString &language)
{
    QWidget *menu = m_program->mainWindow();
    menu->show();
    // The menu must be exposed before the chooser is checked; the chooser is visible only when the
    // language still has to be picked.
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QWidget *chooser = m_program->languageWindow();
    if (chooser->isVisible()) {
        // The language row is found by the text a screen reader reads, such as "English".
        QWidget *row = findControl(chooser, language);
        QVERIFY(row);
        activate(chooser);
        click(row);
        // Waits, with QTRY_VERIFY's default timeout, until picking the language has closed the
        // chooser.
        QTRY_VERIFY(!chooser->isVisible());
    }
    activate(menu);
}

QWidget *ProgramFixture::openFromMenu(const QString &button)
{
    // Maps each menu button's object name to the object name of the top-level window it opens.
    static const QHash<QString, QString> opens{
        {QStringLiteral("BStandard12266"), QStringLiteral("FormStandard12266")},
        {QStringLiteral("BStandard60534_4"), QStringLiteral("FormStandard60534_4")},
        {QStringLiteral("BOtherStandards"), QStringLiteral("FormOtherStandards")},
        {QStringLiteral("BSettings"), QStringLiteral("FormSettings")},
        {QStringLiteral("BRecords"), QStringLiteral("Records")}};
    QWidget *menu = m_program->mainWindow();
    if (!menu->isVisible())
        menu->show();
    activate(menu);
    click(findControl(menu, button));
    QWidget *opened = nullptr;
    // Finds the opened window among all top-level widgets by object name; if several match, the
    // last one wins.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == opens.value(button))
            opened = window;
    }
    // A window that is missing, or that does not become visible within qWaitFor's default time,
    // fails the test and yields nullptr.
    if (!opened || !QTest::qWaitFor([opened] { return opened->isVisible(); })) {
        QTest::qFail("the menu button opened no window", __FILE__, __LINE__);
        return nullptr;
    }
    activate(opened);
    return opened;
}

void StoreFixture::beginStore()
{
    m_folder = std::make_unique<QTemporaryDir>();
    // Problems and live settings are reset for each test; the store starts with "." as its
    // separator.
    m_problems.clear();
    m_live = kalvor::LiveSettings{};
    openStore(QStringLiteral("."));
}

void StoreFixture::endStore()
{
    // The store is destroyed before the check, so problems reported while it closes are counted
    // too.
    m_store.reset();
    QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join(u'\n')));
}

void StoreFixture::openStore(const QString &separator)
{
    // The old store is closed before a new one opens the same file.
    m_store.reset();
    m_store = std::make_unique<kalvor::SettingsStore>(
        m_folder->path(), separator, [this](const kalvor::DataProblem &problem) {
            // Every problem the store reports is collected in English, and endStore() fails the
            // test if any were collected.
            m_problems << problem.text(kalvor::Language::English);
        });
    // The editor texts follow the separator, so live() returns factory texts written with the same
    // decimal mark.
    m_live.editors = kalvor::factorySettingsTexts(separator.toStdString());
}

QString StoreFixture::storePath() const
{
    return m_folder->filePath(QStringLiteral("KalvorCalc.db"));
}

QWidget *findControl(QWidget *window, const QString &name)
{
    // The object name is tried first; the accessible name is only a fallback.
    QWidget *found = window->findChild<QWidget *>(name);
    if (!found) {
        // By the name a screen reader reads: the one on screen, a control before a label
        // (a row's text carries the name of the control beside it), and of an editable list
        // the list rather than its text part.
        const QList<QWidget *> all = window->findChildren<QWidget *>();
        // The first pass skips labels and the second takes only labels, so a control wins over a
        // label that carries the same name. Widgets hidden within the window, and the inner parts
        // of combo boxes, are never matched.
        for (const bool labels : {false, true}) {
            for (QWidget *widget : all) {
                if (found || !widget->isVisibleTo(window) ||
                    bool(qobject_cast<QLabel *>(widget)) != labels ||
                    qobject_cast<QComboBox *>(widget->parentWidget()))
                    continue;
                QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
                if (accessible && accessible->text(QAccessible::Name) == name)
                    found = widget;
            }
        }
    }
    // On failure the result is nullptr, which click() ignores, so a missing control fails the test
    // without crashing it.
    if (!found)
        QTest::qFail(qPrintable(QStringLiteral("no control named '%1'").arg(name)), __FILE__,
                     __LINE__);
    return found;
}

void activate(QWidget *window)
{
    // Both the window system request and Qt's own active window are set, then the call waits until
    // the window is really active.
    window->activateWindow();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        QTest::qFail("the window does not become active", __FILE__, __LINE__);
}

void activateAgain(QWidget *window)
{
    // Clearing the active window first makes Qt deactivate the window and activate it again, so
    // its activation handling runs once more.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(window);
}

void click(QWidget *widget)
{
    // A null widget comes from a findControl that has already failed, so nothing more is reported.
    if (!widget)
        return;
    // A hidden or disabled widget fails the test; the click below is still sent.
    if (!widget->isVisible() || !widget->isEnabled())
        QTest::qFail(qPrintable(QStringLiteral("'%1' cannot be clicked").arg(widget->objectName())),
                     __FILE__, __LINE__);
    QTest::mouseClick(widget, Qt::LeftButton);
}

void typeInto(QWidget *field, const QString &text)
{
    auto *combo = qobject_cast<QComboBox *>(field);
    // An editable combo box is typed into through its line edit.
    QWidget *target = combo && combo->lineEdit() ? combo->lineEdit() : field;
    activate(target->window());
    click(target);
    // Ctrl+A selects the whole content, so the typed text replaces it. With an empty text,
    // Backspace deletes the selection.
    press(Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        press(Qt::Key_Backspace);
    else
        QTest::keyClicks(QApplication::focusWidget(), text);
}

void press(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        QTest::qFail("no control has the focus", __FILE__, __LINE__);
    else
        QTest::keyClick(focus, Qt::Key(key), modifiers);
}

void choose(QComboBox *combo, int index)
{
    // findText's -1 for a missing entry ends up here as well.
    if (!combo || index < 0 || index >= combo->count()) {
        QTest::qFail("no such entry", __FILE__, __LINE__);
        return;
    }
    activate(combo->window());
    // An editable list opens from its arrow; the text part is for typing.
    const QPoint arrow(combo->width() - 10, combo->height() / 2);
    QTest::mouseClick(combo, Qt::LeftButton, {},
                      combo->isEditable() ? arrow : combo->rect().center());
    QAbstractItemView *view = combo->view();
    if (!QTest::qWaitFor([view] { return view->isVisible(); })) {
        QTest::qFail("the list does not open", __FILE__, __LINE__);
        return;
    }
    // The list ignores a release that comes too soon after it opened.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // The entry is addressed in the combo box's model column, under the view's root.
    const QModelIndex entry = view->model()->index(index, combo->modelColumn(), view->rootIndex());
    view->scrollTo(entry);
    // Lets the scrolling take effect before the entry's rectangle is measured.
    QApplication::processEvents();
    // Where the entry is in sight (an entry may be wider than a narrow list).
    const QRect place = view->visualRect(entry).intersected(view->viewport()->rect());
    if (place.isEmpty()) {
        QTest::qFail("the entry is not in sight in the list", __FILE__, __LINE__);
        return;
    }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place.center());
    if (!QTest::qWaitFor([view] { return !view->isVisible(); }))
        QTest::qFail("the list does not close", __FILE__, __LINE__);
    // Gives the queued signals of the selection a turn before the caller checks the combo box.
    QTest::qWait(1); // the closing is told once the entry is current
}

void choose(QComboBox *combo, const QString &entry)
{
    choose(combo, combo ? combo->findText(entry) : -1);
}

void turnWheel(QWidget *widget, int notches)
{
    // 120 is one wheel notch in eighths of a degree; a positive y means away from the user. The
    // event is sent straight to the widget, without moving the mouse.
    const QPointF local = QRectF(widget->rect()).center();
    QWheelEvent event(local, widget->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

QString shownProblem(const QLineEdit *field)
{
    if (!field)
        return QStringLiteral("no field");
    const QString text = field->text();
    // A field without the focus whose cursor is not at 0 may be showing its text scrolled, with
    // the start hidden. The checks run in order, and the first problem found is returned.
    if (!field->hasFocus() && field->cursorPosition() != 0)
        return QStringLiteral("'%1' is scrolled: the cursor is at %2")
            .arg(text)
            .arg(field->cursorPosition());
    // Where the line edit draws its text, as the style lays it out.
    QStyleOptionFrame option;
    // Fills the frame option the way a line edit builds it for painting, so that the contents
    // rectangle matches the area the text is drawn in.
    option.initFrom(field);
    option.rect = field->rect();
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                       &option, field)
                                         : 0;
    option.state |= QStyle::State_Sunken;
    if (field->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    const QRect area = field->style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, field)
                           .marginsRemoved(field->textMargins())
                           .adjusted(2, 0, -2, 0);
    QFont font = field->font();
    // A NumberField draws at its own pixel size, so it is measured at that size.
    if (const auto *number = qobject_cast<const kalvor::NumberField *>(field))
        font.setPixelSize(number->shownPixelSize());
    // Text drawn smaller than 11 px counts as unreadable.
    if (QFontInfo(font).pixelSize() < 11)
        return QStringLiteral("'%1' is drawn at %2 px").arg(text).arg(QFontInfo(font).pixelSize());
    const int needed = QFontMetrics(font).horizontalAdvance(text);
    if (needed > area.width())
        return QStringLiteral("'%1' needs %2 px, the field shows %3")
            .arg(text)
            .arg(needed)
            .arg(area.width());
    // A cursor rectangle centred more than 1 px left of the text area means the text has been
    // shifted left.
    if (field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() < area.left() - 1)
        return QStringLiteral("'%1' starts left of the field").arg(text);
    return {};
}

QVariant fileValue(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    QVariant result;
    // Read-only and without the program's data layer. The result is the first column of the first
    // row: an integer as qint64, a real as a double, text as a QString. A failed open or prepare,
    // no row, NULL or a blob all give an invalid QVariant.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            switch (sqlite3_column_type(statement, 0)) {
            case SQLITE_INTEGER:
                result = static_cast<qint64>(sqlite3_column_int64(statement, 0));
                break;
            case SQLITE_FLOAT:
                result = sqlite3_column_double(statement, 0);
                break;
            case SQLITE_TEXT:
                result = QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
                break;
            default:
                break;
            }
        }
        sqlite3_finalize(statement);
    }
    // Called even when opening failed, because SQLite may allocate a handle anyway; closing a null
    // handle does nothing.
    sqlite3_close(db);
    return result;
}

void fileExec(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    // QVERIFY returns from the function when the file cannot be opened for writing.
    QVERIFY(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
            SQLITE_OK);
    char *error = nullptr;
    // sqlite3_exec runs every statement in the text. Its error message is copied before it is
    // freed.
    const int result = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    // The file is closed before the check, so a failing test does not leave it open.
    sqlite3_close(db);
    QVERIFY2(result == SQLITE_OK, qPrintable(message));
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be read gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ReadWorkbook readWorkbook(const QString &path)
{
    // The bool check comes first because bool is a subclass of int in Python. Every number is made
    // a float repr, so 3 and 3.0 both read as "3.0", and an empty cell reads as "". Each cell
    // becomes a [kind, value] pair.
    static const char kScript[] = R"(
import json, sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
def cell(c):
    value = c.value
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        value = repr(float(value))
    return [c.data_type, "" if value is None else str(value)]
print(json.dumps({"sheet": sheet.title, "frozen": sheet.freeze_panes or "",
                  "filtered": sheet.auto_filter.ref or "",
                  "rows": [[cell(c) for c in row] for row in sheet.iter_rows()]}))
)";
    QProcess python;
    // The system's Python, where Debian's python3-openpyxl is; not one of a user's own.
    const QString system = QStringLiteral("/usr/bin/python3");
    python.start(QFile::exists(system) ? system : QStringLiteral("python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(kScript), path});
    // A start failure, a run longer than 30 s, or a nonzero exit gives a warning with Python's
    // error output and an empty ReadWorkbook.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        qWarning("openpyxl: %s", python.readAllStandardError().constData());
        return {};
    }
    const QJsonObject read = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    ReadWorkbook workbook{read[QStringLiteral("sheet")].toString(),
                          read[QStringLiteral("frozen")].toString(),
                          read[QStringLiteral("filtered")].toString(),
                          {}};
    for (const QJsonValue &row : read[QStringLiteral("rows")].toArray()) {
        QList<WorkbookCell> cells;
        for (const QJsonValue &cell : row.toArray())
            cells.append({cell[0].toString(), cell[1].toString()});
        workbook.rows.append(cells);
    }
    return workbook;
}

QStringList filesIn(const QString &folder)
{
    // Hidden and system files are listed too, sorted by name, so that a leftover temporary file
    // shows up.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

void limitFileSize(qint64 bytes)
{
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit = {};
    // The hard limit is read first so that it is kept. Zero or a negative value restores the soft
    // limit to that maximum.
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes > 0 ? rlim_t(bytes) : limit.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limit);
}

void exportOntoAFullDisk(DialogAnswerer &dialogs, const QString &target, qint64 room,
                         const std::function<void()> &exportIt, QString *told)
{
    // An earlier file of half the room is written; with room 1000, that is 500 bytes of 'e'. The
    // scope closes it before the export runs.
    const QByteArray earlier(room / 2, 'e');
    {
        QFile written(target);
        QVERIFY(written.open(QIODevice::WriteOnly));
        QCOMPARE(written.write(earlier), earlier.size());
    }
    dialogs.clear();
    dialogs.expect(QMessageBox::Ok);
    // The limit is set only after the earlier file is written and lifted before any check, so a
    // failing QCOMPARE never leaves it in place.
    limitFileSize(room);
    exportIt();
    limitFileSize(0);
    // Exactly one box must have come up, and it was answered Ok. Then the earlier file must be
    // unchanged and must be the only file in its folder.
    QCOMPARE(dialogs.seen().size(), 1);
    *told = dialogs.seen()[0];
    dialogs.clear();
    QCOMPARE(fileBytes(target), earlier);
    QCOMPARE(filesIn(QFileInfo(target).path()), QStringList{QFileInfo(target).fileName()});
}

} // namespace kalvortest
