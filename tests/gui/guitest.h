#pragma once

// What the window tests share: a temporary settings folder, a program started on it, an
// independent look into the settings file, and an answerer for modal message boxes.

#include <functional>
#include <memory>

#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>

#include "app/program.h"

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
    int unexpected() const { return m_unexpected; }
    void clear()
    {
        m_seen.clear();
        m_answers.clear();
        m_unexpected = 0;
    }

private:
    void poll();

    QTimer m_timer;
    QList<QMessageBox::StandardButton> m_answers;
    QStringList m_seen;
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
    // Types into an editor and leaves it, as a user does.
    static void type(QLineEdit *editor, const QString &text);

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<kalvor::Program> m_program;
    std::unique_ptr<DialogAnswerer> m_dialogs;
};

// One value read straight from a settings file, without the program's data layer.
QVariant fileValue(const QString &path, const QString &sql);
// Runs SQL on a settings file without the program's data layer.
void fileExec(const QString &path, const QString &sql);

QByteArray fileBytes(const QString &path);

} // namespace kalvortest
