// Holding a device's thread back, so that what a test records stays
// queued until the test lets the thread go on.
#pragma once

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

#include <d3d9.h>

namespace d3d9_test {

class Gate {
public:
    void Wait() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }
    void Open() {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// The device's thread waits at the gate once it has run what came before.
// false when the device runs everything at once (it would wait for ever).
bool HoldAt(IDirect3DDevice9* device, Gate& gate);

// call's result, call being one that may wait for the device's thread:
// with the thread held, it runs on a thread of its own and the gate opens
// once it returned or had a while to.
template <typename Call>
auto CallOpeningTheGate(bool held, Gate& gate, Call call) {
    if (!held) return call();
    auto result = std::async(std::launch::async, call);
    result.wait_for(std::chrono::milliseconds(200));
    gate.Open();
    return result.get();
}

}  // namespace d3d9_test
