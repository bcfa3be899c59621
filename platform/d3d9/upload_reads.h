// GL reads the bytes an upload hands it inside the driver, and the
// ThreadSanitizer build drops every report with a driver frame (the driver
// is not built for it), so a caller writing bytes that the device's thread
// is uploading would go unseen. In that build an upload also reads its
// bytes itself, before and after the GL call, so that such a write races
// with a read of our own whichever comes first.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
extern "C" void __tsan_read_range(void* address, unsigned long size);
#endif

namespace platform::d3d9 {

// upload: void(), the GL call that reads size bytes at bytes.
template <typename Upload>
void UploadReading([[maybe_unused]] const void* bytes, [[maybe_unused]] size_t size, Upload upload) {
#if defined(__SANITIZE_THREAD__)
    __tsan_read_range(const_cast<void*>(bytes), size);
    upload();
    // The sanitizer keeps one read of a thread between two of its
    // synchronisations, here the driver's: a release that nobody acquires
    // starts a new span, so that the read below is the one it keeps.
    thread_local char span;
    __tsan_release(&span);
    __tsan_read_range(const_cast<void*>(bytes), size);
#else
    upload();
#endif
}

}  // namespace platform::d3d9
