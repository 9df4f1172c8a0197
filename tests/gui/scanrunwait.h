#pragma once
// Lets the scan window's run finish; false when it takes longer than the limit.
#include "scan/scanwindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>

inline bool WaitForRun(const TFormscan &w)
{
    constexpr int kLimitMilliseconds = 240000; // a loaded two-core machine
    QElapsedTimer t;
    t.start();
    while (w.Running() && t.elapsed() < kLimitMilliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return !w.Running();
}
