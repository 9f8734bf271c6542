// Long work: work that counts itself, can be stopped and reports its progress. A reader that
// can run long (a drawing or model file read and walked) counts its steps and its units of work
// on one, asks it now and then whether to go on, and ends when it is stopped or its budget is
// spent. Whoever drives the work gives it its report: the progress shown, the window's events
// let run (so that a stop button's click arrives), and whether to go on.
#pragma once

#include <functional>

namespace vb {

class LongWork {
  public:
    // Shows the progress and lets pending events run; false when the work is to stop.
    using Report = std::function<bool()>;

    LongWork() = default;
    // `budget`: the units of work it may cost; 0 for no bound.
    explicit LongWork(Report report, long long budget = 0)
        : report_(std::move(report)), budget_(budget) {}
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // Asks the report now; false once the work is stopped.
    bool report() {
        if (!stopped_ && report_ && !report_()) stopped_ = true;
        return !stopped_;
    }
    // One of many small steps: every `period`-th (a power of two) asks the report. False once
    // the work is stopped.
    bool step(unsigned period) {
        if ((++steps_ & (period - 1)) == 0) return report();
        return !stopped_;
    }
    // Counts `units` of the work's own, with `outside` units done for it by others (the pixels
    // a surface set); false once the two together pass the budget.
    bool spend(long long units, long long outside = 0) {
        used_ += units;
        if (budget_ > 0 && used_ + outside > budget_) over_ = true;
        return !over_;
    }
    void stop() { stopped_ = true; }

    bool stopped() const { return stopped_; }
    bool over() const { return over_; }
    bool going() const { return !stopped_ && !over_; }
    long long used() const { return used_; }
    long long budget() const { return budget_; }

  private:
    Report report_;
    long long budget_ = 0, used_ = 0;
    unsigned long steps_ = 0;
    bool stopped_ = false, over_ = false;
};

}  // namespace vb
