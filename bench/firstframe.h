#pragma once

#include <cstdio>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>

// Ends the program once a window has painted its first frame, and reports the process's peak
// memory, so that start-up can be timed from outside as a whole process.
class QuitOnFirstFrame : public QObject
{
public:
    explicit QuitOnFirstFrame(QObject *parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            QTimer::singleShot(0, this, [] {
                std::printf("peak-memory-kib %lld\n", peakMemoryKib());
                QApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static long long peakMemoryKib()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').first().toLongLong();
        }
        return -1;
    }

    bool m_done = false;
};
