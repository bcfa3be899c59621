#include "kernel/exit_status.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<bool> unfitDriver{false};

}  // namespace

void NoteUnfitDriver() { unfitDriver.store(true, std::memory_order_relaxed); }

int ProcessExitStatus(int programResult) {
    if (programResult == 0 && unfitDriver.load(std::memory_order_relaxed)) return 1;
    return programResult;
}

}  // namespace platform
