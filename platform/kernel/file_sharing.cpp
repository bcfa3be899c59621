#include "kernel/file_sharing.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include <sys/file.h>

namespace platform {

namespace {

// The layer's opens hold a file only for one copy or one read: a conflict
// that long is waited out rather than failed, so that two savers of one
// user (a preview and the full-screen saver) exporting the same track both
// get it. An open held longer still fails.
constexpr auto kLongestWait = std::chrono::seconds(1);
constexpr auto kRetryEvery = std::chrono::milliseconds(5);

}  // namespace

bool ShareFile(int descriptor, FileUse use) {
    const int operation = (use == FileUse::kWrite ? LOCK_EX : LOCK_SH) | LOCK_NB;
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    for (;;) {
        if (flock(descriptor, operation) == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kRetryEvery);
    }
}

}  // namespace platform
