/*
 * Runs a function on its own thread while a local event loop keeps the window answering. The
 * worker counts steps and looks for the stop flag, both atomic, and a timer on the calling thread
 * turns the count into progress. An exception is carried across and thrown again.
 */
#include "widgets/backgroundwork.h"
#include "widgets/cancelkey.h"

#include "core/base/calcerror.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <memory>

namespace {

// How often the progress bar is brought up to date, milliseconds.
constexpr int kPollMilliseconds = 100;

} // namespace

BackgroundWork::BackgroundWork(QProgressBar *progress, long long expectedSteps)
    : m_progress(progress), m_expected(std::max(1LL, expectedSteps))
{
}

void BackgroundWork::run(const std::function<void(const std::function<void()> &step)> &work)
{
    std::exception_ptr failure;
    const std::function<void()> step = [this] {
        m_steps.fetch_add(1, std::memory_order_relaxed);
        if (m_stop.load(std::memory_order_relaxed))
            throw survey::CalcError(CancelledText);
    };
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            work(step);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer poll;
    poll.setInterval(kPollMilliseconds);
    QObject::connect(&poll, &QTimer::timeout, [this] {
        // 50 of 200 expected steps with a maximum of 100 give 25; steps beyond the expected number
        // stay at the maximum.
        if (m_progress)
            m_progress->setValue(static_cast<int>(
                std::min<long long>(m_progress->maximum(), m_steps.load() * m_progress->maximum() / m_expected)));
    });
    const CancelKey cancel([this] { stop(); });
    if (m_progress)
        m_progress->setValue(0);
    poll.start();
    worker->start();
    loop.exec();
    // The thread must have ended before `failure` is read and the QThread is deleted.
    worker->wait();
    if (m_progress)
        m_progress->setValue(m_progress->maximum());
    // A stop that came after the last step leaves the work complete, so it does not count.
    m_stopped = failure && m_stop.load();
    if (failure)
        std::rethrow_exception(failure);
}
