// Work run on a thread of its own beside the caller's, whose result and errors count as if it
// had run in turn where the caller waits for it.
#pragma once

#include <sched.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace vb {

// Whether this process may run on more than one processor. Work split to be done side by side
// gains nothing where its parts can only take turns on one, and the split costs what joining
// the parts copies: where this is false the work is better done in one piece, in turn.
inline bool secondProcessor() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return true;
    return CPU_COUNT(&set) > 1;
}

// Starts `work` on a thread of its own (or, when `threaded` is false or no thread is to be
// had, keeps it for join()). join() waits for it and throws what it threw. A Beside left
// without join() (the caller threw first) waits for the work and drops what it threw.
class Beside {
  public:
    explicit Beside(std::function<void()> work, bool threaded = true) : work_(std::move(work)) {
        if (!threaded) return;
        try {
            thread_.emplace([this] { run(); });
        } catch (const std::system_error&) {
        }
    }
    Beside(const Beside&) = delete;
    Beside& operator=(const Beside&) = delete;
    ~Beside() = default;  // the thread, if any, is joined

    void join() {
        if (thread_)
            thread_->join();
        else
            run();
        if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    }

  private:
    void run() {
        try {
            work_();
        } catch (...) {
            error_ = std::current_exception();
        }
    }

    std::function<void()> work_;
    std::exception_ptr error_;
    std::optional<std::jthread> thread_;  // last: joined before the rest goes
};

// Pieces 0 to count - 1 of one work, each made by `make` on the caller's thread or on a thread
// beside, whichever takes it first, and each handed to `use` on the caller's thread in their
// order as soon as it and those before are made: the caller's thread makes pieces while the one
// it would use next is still being made beside, so that the two share the making and the caller
// alone uses them. A piece whose making threw beside is made again here, where what it throws
// comes out of makeInOrder; the thread beside then takes no further piece. With `threaded`
// false every piece is made here.
inline void makeInOrder(size_t count, const std::function<void(size_t)>& make,
                        const std::function<void(size_t)>& use, bool threaded = true) {
    enum State { Waiting, Made, Failed };
    std::vector<State> state(count, Waiting);
    std::mutex m;
    std::condition_variable changed;
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    auto mark = [&](size_t k, State s) {
        {
            std::lock_guard<std::mutex> lock(m);
            state[k] = s;
        }
        changed.notify_one();
    };
    // Taking no piece after the caller's thread left, so that the thread is joined soon.
    struct Stop {
        std::atomic<bool>& stop;
        ~Stop() { stop = true; }
    };
    Beside beside(
        [&] {
            for (size_t k; !stop && (k = next++) < count;) {
                try {
                    make(k);
                } catch (...) {
                    mark(k, Failed);
                    return;
                }
                mark(k, Made);
            }
        },
        threaded && count > 1);
    const Stop leaving{stop};
    for (size_t k = 0; k < count; ++k) {
        for (;;) {
            State s;
            {
                std::lock_guard<std::mutex> lock(m);
                s = state[k];
            }
            if (s == Made) break;
            if (s == Failed) {
                make(k);
                break;
            }
            if (const size_t mine = next++; mine < count) {
                make(mine);
                mark(mine, Made);
                continue;
            }
            std::unique_lock<std::mutex> lock(m);
            changed.wait(lock, [&] { return state[k] != Waiting; });
        }
        use(k);
    }
    stop = true;
    beside.join();
}

}  // namespace vb
