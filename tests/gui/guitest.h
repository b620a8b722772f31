#pragma once

// What the window tests share: a temporary settings folder, a program started on it, an
// independent look into the settings file, and an answerer for modal message boxes.

#include <functional>
#include <memory>

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>

#include "gui/models/livesettings.h"
#include "gui/program.h"

namespace kalvortest {

// Answers the modal message boxes that a test expects, in order, and closes unexpected ones
// with their escape button (recording them), so that no test ever hangs on a dialog.
class DialogAnswerer : public QObject
{
    Q_OBJECT

public:
    DialogAnswerer();
    void expect(QMessageBox::StandardButton answer) { m_answers << answer; }
    QStringList seen() const { return m_seen; }
    // The width of each box seen, as it was shown.
    QList<int> widths() const { return m_widths; }
    // The texts of each box's buttons, as shown.
    QList<QStringList> buttons() const { return m_buttons; }
    int unexpected() const { return m_unexpected; }
    void clear()
    {
        m_seen.clear();
        m_widths.clear();
        m_buttons.clear();
        m_answers.clear();
        m_unexpected = 0;
    }

private:
    void poll();

    QTimer m_timer;
    QList<QMessageBox::StandardButton> m_answers;
    QStringList m_seen;
    QList<int> m_widths;
    QList<QStringList> m_buttons;
    int m_unexpected = 0;
};

// A program started on a temporary settings folder, its message boxes answered. A test class
// derives from it, calls begin() in init() and end() in cleanup().
class ProgramFixture
{
protected:
    void begin();
    // Ends the program; fails the test when a message box came up that the test did not expect.
    void end();
    QString path() const;
    void start(const QString &separator = QStringLiteral("."));
    void restart(const QString &separator = QStringLiteral("."));
    // Starts the program as a user sees it: the main menu on screen and, at a first start, the
    // language picked in the chooser ("English" or "Deutsch").
    // Another settings folder than the fixture's may be given.
    void startAsUser(const QString &separator = QStringLiteral("."),
                     const QString &language = QStringLiteral("English"),
                     const QString &folder = QString());
    // Shows the main menu of a started program as a user finds it; at a first run the language
    // is picked in the chooser ("English" or "Deutsch").
    void showAsUser(const QString &language = QStringLiteral("English"));
    // Clicks a main-menu button ("BStandard12266", "BStandard60534_4", "BOtherStandards",
    // "BSettings", "BRecords") and returns the window it opened, ready for the keyboard.
    QWidget *openFromMenu(const QString &button);

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<kalvor::Program> m_program;
    std::unique_ptr<DialogAnswerer> m_dialogs;
};

// A settings file in a temporary folder and its store, for the models' tests without a window;
// the live settings are the factory's. A test class derives from it, calls beginStore() in
// init() and endStore() in cleanup(), which fails the test when the store told of a problem.
class StoreFixture
{
protected:
    void beginStore();
    void endStore();
    // The store (again) on the folder's file, with the decimal mark the windows would use.
    void openStore(const QString &separator);
    QString storePath() const;
    kalvor::LiveSettingsSource live()
    {
        return [this] { return m_live; };
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<kalvor::SettingsStore> m_store;
    QStringList m_problems;
    kalvor::LiveSettings m_live;
};

// What a person does, through the real controls: found by object or accessible name, clicked
// with the mouse, typed into with keys. Each fails the test when the control cannot be used.
QWidget *findControl(QWidget *window, const QString &name);
template <typename T> T *control(QWidget *window, const QString &name)
{
    return qobject_cast<T *>(findControl(window, name));
}
// Gives the window the keyboard, as clicking its frame does.
void activate(QWidget *window);
// The window loses the keyboard and gets it back, as when the user comes back from another
// program: it is activated anew.
void activateAgain(QWidget *window);
void click(QWidget *widget);
// Clicks into a field (an editor, or the text of an editable list), selects what it holds and
// types the text; the field keeps the focus.
void typeInto(QWidget *field, const QString &text);
// A key to whatever has the focus.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Opens the list with a click and clicks the entry.
void choose(QComboBox *combo, const QString &entry);
void choose(QComboBox *combo, int index);
// Wheel notches over a widget (positive: away from the user).
void turnWheel(QWidget *widget, int notches);

// What is wrong with what a field shows, or an empty text when it shows its whole text from the
// first character, in a size that can be read. Measured as the style lays the field out.
QString shownProblem(const QLineEdit *field);

// One value read straight from a settings file, without the program's data layer.
QVariant fileValue(const QString &path, const QString &sql);
// Runs SQL on a settings file without the program's data layer.
void fileExec(const QString &path, const QString &sql);

QByteArray fileBytes(const QString &path);

// An Excel workbook's first sheet as a spreadsheet program reads it (python3-openpyxl): its
// name, the frozen cell ("A2"), the filtered range, and each cell as its kind ("n" number, "s"
// text, "f" formula) and value (a number as the shortest text that reads back as it). An empty
// object when it cannot be read.
struct WorkbookCell
{
    QString kind;
    QString value;
};
struct ReadWorkbook
{
    QString sheet;
    QString frozen;
    QString filtered;
    QList<QList<WorkbookCell>> rows;
};
ReadWorkbook readWorkbook(const QString &path);

// The files in a folder, hidden ones included: an export leaves nothing but its file.
QStringList filesIn(const QString &folder);

// Lets the process write files of at most this many bytes, as a full disk would (0: no limit
// again). A write beyond it fails with "file too large" instead of ending the process.
void limitFileSize(qint64 bytes);

// Runs an export aimed at target over an earlier file there, while files can grow to room
// bytes only (a disk that fills up mid-write). Checks that one message was told (put in told)
// and that the earlier file stayed byte for byte with nothing left beside it.
void exportOntoAFullDisk(DialogAnswerer &dialogs, const QString &target, qint64 room,
                         const std::function<void()> &exportIt, QString *told);

} // namespace kalvortest
