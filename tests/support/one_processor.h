// The calling thread held to the processor it runs on while the scope lasts, as a program
// started on a single processor is; the threads it starts meanwhile are held with it.
#pragma once

#include <sched.h>

class OneProcessor {
  public:
    OneProcessor() {
        held_ = sched_getaffinity(0, sizeof before_, &before_) == 0;
        cpu_set_t one;
        CPU_ZERO(&one);
        const int cpu = sched_getcpu();
        CPU_SET(cpu < 0 ? 0 : cpu, &one);
        held_ = held_ && sched_setaffinity(0, sizeof one, &one) == 0;
    }
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;
    ~OneProcessor() {
        if (held_) sched_setaffinity(0, sizeof before_, &before_);
    }
    // Whether the thread is held (false where the system refused).
    bool held() const { return held_; }

  private:
    cpu_set_t before_;
    bool held_ = false;
};
