// Holding a device's thread back, so that what a test records stays
// queued until the test lets the thread go on.
#pragma once

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

#include <d3d9.h>

#include "platform/com/com_ref.h"

namespace d3d9_test {

// The device's thread waits at the hold once it has run what came before.
// The hold ends by opening and waiting until the thread has passed it, so
// that a test may leave at any point (an open, a failed assertion) without
// the thread ever reaching a hold that is gone.
class DeviceHold {
public:
    explicit DeviceHold(IDirect3DDevice9* device);
    ~DeviceHold();
    DeviceHold(const DeviceHold&) = delete;
    DeviceHold& operator=(const DeviceHold&) = delete;

    // false when the device runs everything at once (it would wait for ever).
    bool held() const { return device_.get() != nullptr; }
    void Open();

private:
    void Wait();

    platform::ComRef<IDirect3DDevice9> device_;  // kept until the thread has passed
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// call's result, call being one that may wait for the device's thread:
// with the thread held, it runs on a thread of its own and the hold opens
// once it returned or had a while to.
template <typename Call>
auto CallOpeningTheHold(DeviceHold& hold, Call call) {
    if (!hold.held()) return call();
    auto result = std::async(std::launch::async, call);
    result.wait_for(std::chrono::milliseconds(200));
    hold.Open();
    return result.get();
}

}  // namespace d3d9_test
