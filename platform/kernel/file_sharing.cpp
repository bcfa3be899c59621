#include "kernel/file_sharing.h"

#include <cerrno>
#include <chrono>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// The layer's opens hold a file only for one copy or one read: a conflict
// that long is waited out rather than failed, so that two savers of one
// user (a preview and the full-screen saver) exporting the same track both
// get it. An open held longer still fails.
constexpr auto kLongestWait = std::chrono::seconds(1);

// One byte for each fact about an open, read-locked by every open it holds
// for: another open conflicts with it exactly when it holds a byte the
// other must find free.
constexpr off_t kMarks = off_t{1} << 62;
enum Mark : off_t { kReads = kMarks, kWrites, kDeniesReading, kDeniesWriting };

struct Use {
    std::vector<Mark> held;
    std::vector<Mark> mustBeFree;
};

Use UseOf(DWORD access, DWORD shareMode) {
    Use use;
    const auto both = [&use](bool applies, Mark held, Mark mustBeFree) {
        if (!applies) return;
        use.held.push_back(held);
        use.mustBeFree.push_back(mustBeFree);
    };
    both((access & GENERIC_READ) != 0, kReads, kDeniesReading);
    both((access & GENERIC_WRITE) != 0, kWrites, kDeniesWriting);
    both((shareMode & FILE_SHARE_READ) == 0, kDeniesReading, kReads);
    both((shareMode & FILE_SHARE_WRITE) == 0, kDeniesWriting, kWrites);
    return use;
}

bool Lock(int descriptor, short type, off_t at) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = at;
    lock.l_len = 1;
    for (;;) {
        if (fcntl(descriptor, F_OFD_SETLK, &lock) == 0) return true;
        if (errno != EINTR) return false;
    }
}

// Whether another open holds the byte; an error counts as held.
bool HeldByAnother(int descriptor, off_t at) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = at;
    lock.l_len = 1;
    return fcntl(descriptor, F_OFD_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
}

// Marks first, then looks: of two opens that conflict and come at once,
// at least one sees the other and steps back.
bool TryToShare(int descriptor, const Use& use) {
    bool shared = true;
    for (const Mark mark : use.held) shared = Lock(descriptor, F_RDLCK, mark) && shared;
    for (const Mark mark : use.mustBeFree) shared = shared && !HeldByAnother(descriptor, mark);
    if (!shared)
        for (const Mark mark : use.held) Lock(descriptor, F_UNLCK, mark);
    return shared;
}

// Opens that both stepped back try again at different times.
std::chrono::microseconds RetryDelay() {
    thread_local std::minstd_rand random(static_cast<unsigned>(getpid()) ^
                                         static_cast<unsigned>(std::hash<std::thread::id>{}(std::this_thread::get_id())));
    return std::chrono::microseconds(std::uniform_int_distribution<int>(2'000, 8'000)(random));
}

}  // namespace

bool ShareFile(int descriptor, DWORD access, DWORD shareMode) {
    const Use use = UseOf(access, shareMode);
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    for (;;) {
        if (TryToShare(descriptor, use)) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(RetryDelay());
    }
}

}  // namespace platform
