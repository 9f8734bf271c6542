// A FIFO in a file's place, for the tests that a reader refuses it at once: a reader that
// opened it would wait for a writer for ever.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace testing_support {

struct FifoInPlace {
    std::string path;
    bool made;
    explicit FifoInPlace(std::string p)
        : path(std::move(p)), made(::mkfifo(path.c_str(), 0600) == 0) {}

    // Runs `read` and answers whether it came back while no writer had opened the FIFO: a read
    // that waits on the FIFO waits for a writer for ever. The passes of a fixed pause that the
    // answer waits for are bounded only against that hang; then a writer that opens and closes
    // the FIFO lets the read go, so the test ends either way.
    bool returnsAtOnce(const std::function<void()>& read) const {
        std::atomic<bool> done{false};
        std::thread reader([&] {
            read();
            done = true;
        });
        constexpr int kPasses = 2000;
        for (int pass = 0; pass < kPasses && !done; ++pass)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const bool withoutWriter = done;
        while (!done) {
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        reader.join();
        return withoutWriter;
    }
};

}  // namespace testing_support
