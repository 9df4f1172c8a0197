#pragma once
// Rows computed on several threads and handed on in input order.
//
// compute(i) runs on worker threads for i = 0 .. count - 1 (it must not throw
// for an ordinary failure of a row: it returns that as part of its result);
// emit(i, result) runs on the calling thread, in order of i. At most `window`
// results wait between the two, so the memory held does not grow with the
// number of rows. With one job everything runs on the calling thread, one row
// after the other, so the output cannot depend on the number of jobs.
// compute(i, worker) is given the worker's number too (0 .. jobs - 1, 0 with
// one job), for state a worker keeps from row to row.
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

namespace cli {

// The number of threads used when --jobs is left out: every core.
inline int DefaultJobs()
{
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

template <typename Result, typename Compute, typename Emit>
void RunOrdered(long long count, int jobs, Compute compute, Emit emit)
{
    auto run = [&compute](long long i, int worker) {
        if constexpr (std::is_invocable_v<Compute &, long long, int>)
            return compute(i, worker);
        else
            return compute(i);
    };
    if (jobs <= 1 || count <= 1) {
        for (long long i = 0; i < count; ++i)
            emit(i, run(i, 0));
        return;
    }
    // Rows in flight per thread: enough to keep every thread busy while the
    // writer catches up, few enough to hold nothing of note in memory.
    constexpr long long kRowsPerJob = 64;
    const long long window = kRowsPerJob * jobs;

    std::mutex mutex;
    std::condition_variable workFree;  // a slot of the window came free, or the run stops
    std::condition_variable resultIn;  // a result arrived
    std::vector<std::optional<Result>> slots(static_cast<size_t>(window));
    long long next = 0;    // the next row to hand out
    long long emitted = 0; // rows handed to emit so far
    bool stop = false;
    std::exception_ptr failure;

    // Rows a worker takes at a time: the lock and the wake-ups are paid once
    // for all of them.
    constexpr long long kRowsPerTake = 16;
    auto worker = [&](int self) {
        std::vector<std::optional<Result>> done;
        for (;;) {
            long long first;
            long long taken;
            {
                std::unique_lock lock(mutex);
                workFree.wait(lock, [&] { return stop || next >= count || next < emitted + window; });
                if (stop || next >= count)
                    return;
                first = next;
                taken = std::min({kRowsPerTake, count - next, emitted + window - next});
                next += taken;
            }
            done.clear();
            try {
                for (long long i = first; i < first + taken; ++i)
                    done.emplace_back(run(i, self));
            } catch (...) {
                std::lock_guard lock(mutex);
                for (size_t k = 0; k < done.size(); ++k) // the rows before the failing one stand
                    slots[static_cast<size_t>((first + static_cast<long long>(k)) % window)] = std::move(done[k]);
                if (!failure)
                    failure = std::current_exception();
                stop = true;
                resultIn.notify_all();
                workFree.notify_all();
                return;
            }
            std::lock_guard lock(mutex);
            for (long long k = 0; k < taken; ++k)
                slots[static_cast<size_t>((first + k) % window)] = std::move(done[static_cast<size_t>(k)]);
            resultIn.notify_all();
        }
    };

    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(jobs));
    auto finish = [&] {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        workFree.notify_all();
        for (std::thread &t : threads)
            t.join();
    };
    try {
        for (int j = 0; j < jobs; ++j)
            threads.emplace_back(worker, j);
        for (long long i = 0; i < count; ++i) {
            std::optional<Result> r;
            {
                std::unique_lock lock(mutex);
                auto &slot = slots[static_cast<size_t>(i % window)];
                resultIn.wait(lock, [&] { return slot.has_value() || failure; });
                if (!slot.has_value())
                    break;
                r = std::move(slot);
                slot.reset();
                ++emitted;
            }
            workFree.notify_all();
            emit(i, std::move(*r));
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace cli
