#include "guitest.h"

#include <sqlite3.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QtTest>

namespace kalvortest {

DialogAnswerer::DialogAnswerer()
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &DialogAnswerer::poll);
    m_timer.start();
}

void DialogAnswerer::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    m_seen << box->text();
    if (m_answers.isEmpty()) {
        ++m_unexpected;
        box->reject();
        return;
    }
    QAbstractButton *button = box->button(m_answers.takeFirst());
    if (button)
        button->click();
    else
        box->reject();
}

void ProgramFixture::begin()
{
    m_folder = std::make_unique<QTemporaryDir>();
    m_dialogs = std::make_unique<DialogAnswerer>();
}

void ProgramFixture::end()
{
    m_program.reset();
    const int unexpected = m_dialogs->unexpected();
    m_dialogs.reset();
    m_folder.reset();
    QCOMPARE(unexpected, 0);
}

QString ProgramFixture::path() const { return m_folder->filePath(QStringLiteral("KalvorCalc.db")); }

void ProgramFixture::start(const QString &separator)
{
    m_program = std::make_unique<kalvor::Program>(m_folder->path(), separator);
}

void ProgramFixture::restart(const QString &separator)
{
    m_program.reset();
    start(separator);
}

void ProgramFixture::type(QLineEdit *editor, const QString &text)
{
    editor->setFocus();
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    emit editor->editingFinished();
}

QVariant fileValue(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    QVariant result;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            switch (sqlite3_column_type(statement, 0)) {
            case SQLITE_INTEGER:
                result = static_cast<qint64>(sqlite3_column_int64(statement, 0));
                break;
            case SQLITE_FLOAT:
                result = sqlite3_column_double(statement, 0);
                break;
            case SQLITE_TEXT:
                result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
                break;
            default:
                break;
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

void fileExec(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    QVERIFY(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
            SQLITE_OK);
    char *error = nullptr;
    const int result = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(result == SQLITE_OK, qPrintable(message));
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace kalvortest
