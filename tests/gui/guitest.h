#pragma once

// What the window tests share: a temporary settings folder, a program started on it, an
// independent look into the settings file, and an answerer for modal message boxes.

#include <functional>
#include <memory>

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

// One value read straight from a settings file, without the program's data layer.
QVariant fileValue(const QString &path, const QString &sql);
// Runs SQL on a settings file without the program's data layer.
void fileExec(const QString &path, const QString &sql);

QByteArray fileBytes(const QString &path);

} // namespace kalvortest
