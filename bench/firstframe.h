#pragma once

#include <cstdio>
#include <ctime>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>

// Reports when a window has painted its first frame, on the monotonic clock, with the process's
// peak memory so far, and then ends the program. bench/startuptimer reads the report.
class QuitOnFirstFrame : public QObject
{
public:
    explicit QuitOnFirstFrame(QObject *parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            // Runs once the paint event, and the flush that follows it, are done.
            QTimer::singleShot(0, this, [] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("first-frame-ns %lld\npeak-memory-kib %lld\n",
                            static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                            peakMemoryKib());
                std::fflush(stdout);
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
