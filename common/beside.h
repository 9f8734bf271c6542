// Work run on a thread of its own beside the caller's, whose result and errors count as if it
// had run in turn where the caller waits for it.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace vb {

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

}  // namespace vb
