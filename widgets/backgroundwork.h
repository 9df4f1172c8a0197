#pragma once
// A long piece of work (a file written from a million rows) run on a thread of
// its own while the window goes on answering.
//
// The work is handed a step to call now and then: each call moves the
// progress bar on, and once Esc was pressed (or a button called stop()) the
// next call throws survey::CalcError(CancelledText), so the work ends there,
// leaving what it leaves on a stop. The work must not touch widgets; the
// window keeps what it reads unchanged until run() returns (a BusyGuard).
//
// Example:
//   BackgroundWork work(Progress, rows / 2000 + 1);
//   work.run([&](const std::function<void()> &step) { WriteLargeFile(data, path, step); });
//   // work.stopped(): Esc ended it; a failure of the work is thrown again here
#include <QPointer>
#include <QProgressBar>

#include <atomic>
#include <functional>

class BackgroundWork {
public:
    // progress (may be null) runs from 0 to its maximum over expectedSteps steps.
    BackgroundWork(QProgressBar *progress, long long expectedSteps);

    // Returns once the work has ended, handling the window's events meanwhile.
    // Throws again what the work threw: survey::CalcError(CancelledText) when
    // stopped at a step.
    void run(const std::function<void(const std::function<void()> &step)> &work);
    void stop() { m_stop = true; }
    bool stopped() const { return m_stopped; }

private:
    QPointer<QProgressBar> m_progress;
    long long m_expected;
    std::atomic<bool> m_stop{false};
    std::atomic<long long> m_steps{0};
    bool m_stopped = false;
};
