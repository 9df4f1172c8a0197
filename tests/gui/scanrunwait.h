#pragma once
// Lets a scan window's run (the batch check, the thickness between two
// scans) finish; false when it takes longer than the limit.
#include <QCoreApplication>
#include <QElapsedTimer>

template <typename ScanWindow>
bool WaitForRun(const ScanWindow &w)
{
    constexpr int kLimitMilliseconds = 240000; // a loaded two-core machine
    QElapsedTimer t;
    t.start();
    while (w.Running() && t.elapsed() < kLimitMilliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return !w.Running();
}
