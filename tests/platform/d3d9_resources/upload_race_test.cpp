// Under ThreadSanitizer, a caller that writes bytes the device's thread
// uploads, with nothing ordering the two, is reported, though the driver
// reads them in frames whose reports are suppressed. The write comes once
// the upload has run, so that what it races with is the upload's own last
// read, not the driver's.
#include <sys/wait.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "d3d9/command_stream.h"
#include "platform/d3d9/device_queue_access.h"
#include "platform/d3d9_resources/held_device.h"
#include "platform/d3d9_resources/resource_fixture.h"

namespace d3d9_test {
namespace {

using UploadRaceDeathTest = ResourceTest;

#if defined(__SANITIZE_THREAD__)
void Write(void* bytes, size_t size, BYTE value) {
    // Byte by byte: the sanitizer sees each store.
    for (size_t i = 0; i < size; ++i) static_cast<volatile BYTE*>(bytes)[i] = value;
}

// Writes a buffer's bytes through the pointer of a lock that has ended,
// after the device's thread has uploaded them and without waiting for it.
void WriteUploadedBytes(IDirect3DDevice9* device) {
    constexpr UINT kSize = 256;
    Com<IDirect3DVertexBuffer9> buffer;
    ASSERT_EQ(device->CreateVertexBuffer(kSize, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT,
                                         buffer.out(), nullptr),
              D3D_OK);
    platform::d3d9::CommandStream& queue = QueueOf(device);
    std::atomic<bool> uploaded{false};
    DeviceHold hold(device);
    ASSERT_TRUE(hold.held());
    void* bytes = nullptr;
    const HRESULT locked = buffer->Lock(0, 0, &bytes, D3DLOCK_DISCARD);
    if (locked == D3D_OK) {
        Write(bytes, kSize, 1);
        buffer->Unlock();
    }
    // Relaxed: seeing it orders nothing for the sanitizer.
    queue.Record([flag = &uploaded] { flag->store(true, std::memory_order_relaxed); });
    // Sent while the device's thread waits at the hold, so that the caller
    // takes nothing from it that comes after the upload.
    queue.EndFrame(1);
    hold.Open();
    ASSERT_EQ(locked, D3D_OK);
    while (!uploaded.load(std::memory_order_relaxed)) std::this_thread::yield();
    Write(bytes, kSize, 2);
    queue.Finish();
}
#endif

TEST_F(UploadRaceDeathTest, WritingBytesAnUploadReadIsReported) {
#if defined(__SANITIZE_THREAD__)
    if (!QueueOf(device()).threaded()) GTEST_SKIP() << "the device runs its uploads on the calling thread";
    // A new process: this one's devices and the driver's threads stay out of it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The report is on stderr by then, whether or not the sanitizer halts on it.
    EXPECT_EXIT(
        {
            WriteUploadedBytes(device());
            std::_Exit(0);
        },
        [](int status) { return WIFEXITED(status); }, "ThreadSanitizer: data race");
#else
    GTEST_SKIP() << "needs ThreadSanitizer";
#endif
}

}  // namespace
}  // namespace d3d9_test
