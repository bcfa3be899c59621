// A device's GL work as a stream of commands, recorded on the calling
// thread and run in order: on a thread of the device's own, where its GL
// context is current, or at once on the calling thread when devices run
// synchronously. A command is a small lambda whose captures are plain
// values (trivially copyable), copied into a batch of bytes that is reused
// from frame to frame, so that recording allocates nothing once the
// batches have grown. What is queued is bounded in bytes: the batches and
// the blocks their uploads keep alive.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <new>
#include <thread>
#include <type_traits>
#include <vector>

namespace platform::d3d9 {

// Whether new devices run their GL work on threads of their own:
// SAVER_DEVICE_QUEUE (0: no), read once, unless a test chose.
bool DeviceQueueEnabled();

class CommandStream {
public:
    // prepare runs on the executing thread before commands run (it makes
    // the context current there); skip instead before a batch that the
    // stream's end drops (its commands then do no GL work and only let go
    // of what they hold); letGo when the thread ends.
    CommandStream(bool threaded, std::function<void()> prepare, std::function<void()> skip,
                  std::function<void()> letGo);
    // Drops the batches not begun yet, then ends the thread: the end waits
    // only for the batch being run, not for the frames queued behind it.
    ~CommandStream();
    CommandStream(const CommandStream&) = delete;
    CommandStream& operator=(const CommandStream&) = delete;

    bool threaded() const { return threaded_; }

    // command: void(); heldBytes: what it keeps alive until it runs (the
    // block an upload reads), counted as queued.
    template <typename Command>
    void Record(Command command, size_t heldBytes = 0) {
        CheckCommand<Command>();
        if (!threaded_) {
            prepare_();
            command();
            return;
        }
        Append(
            [](std::byte* body, const std::byte*, const std::byte*) {
                (*std::launder(reinterpret_cast<Command*>(body)))();
            },
            &command, sizeof command, nullptr, 0, nullptr, 0, heldBytes);
    }
    // command: void(const std::byte* data), data a copy of the size bytes
    // at data (the caller's own bytes when synchronous).
    template <typename Command>
    void RecordWithData(const void* data, size_t size, Command command) {
        RecordWithData(data, size, nullptr, 0, [command](const std::byte* copied, const std::byte*) {
            command(copied);
        });
    }
    // The same with two runs of bytes: command(const std::byte* data, const std::byte* more).
    template <typename Command>
    void RecordWithData(const void* data, size_t size, const void* more, size_t moreSize, Command command) {
        CheckCommand<Command>();
        if (!threaded_) {
            prepare_();
            command(static_cast<const std::byte*>(data), static_cast<const std::byte*>(more));
            return;
        }
        Append(
            [](std::byte* body, const std::byte* copied, const std::byte* copiedMore) {
                (*std::launder(reinterpret_cast<Command*>(body)))(copied, copiedMore);
            },
            &command, sizeof command, data, size, more, moreSize, 0);
    }
    // Records and waits until it ran: for what the caller reads back.
    template <typename Command>
    void Call(Command command) {
        Record(command);
        Finish();
    }
    // Waits until everything recorded has run.
    void Finish();
    // A frame ends (Present): waits while more than framesAhead frames
    // have not run yet.
    void EndFrame(uint64_t framesAhead);

    // Bytes submitted and not yet run, with the blocks they hold.
    size_t queuedBytes();
    // Whether the stream's end has begun. Any thread's.
    bool ending();
    // Bytes kept for recording: the spare batches and the one being
    // recorded. The calling thread's.
    size_t keptForRecording();

private:
    using Run = void (*)(std::byte* body, const std::byte* data, const std::byte* more);
    struct Header {
        Run run;
        uint32_t bodyBytes;  // the command's, rounded up
        uint32_t dataBytes;  // the copied data's, rounded up
        uint32_t moreBytes;
    };
    static constexpr size_t kAlign = alignof(std::max_align_t);

    template <typename Command>
    static constexpr void CheckCommand() {
        static_assert(std::is_trivially_copyable_v<Command>, "commands capture plain values");
        static_assert(alignof(Command) <= kAlign);
    }
    static constexpr size_t Rounded(size_t bytes) { return (bytes + kAlign - 1) / kAlign * kAlign; }

    struct Batch {
        std::vector<std::byte> bytes;
        size_t heldBytes = 0;
        size_t Footprint() const { return bytes.capacity() + heldBytes; }
    };

    void Append(Run run, const void* body, size_t bodySize, const void* data, size_t dataSize, const void* more,
                size_t moreSize, size_t heldBytes);
    // Hands the batch recorded so far to the thread, once there is room.
    void Submit();
    void Execute(std::vector<std::byte>& batch);
    // A run batch back to the spares, unless they would keep too much.
    void Recycle(Batch& batch);
    void Work();

    const bool threaded_;
    std::function<void()> prepare_;
    std::function<void()> skip_;
    std::function<void()> letGo_;
    Batch recording_;
    size_t recordedCommands_ = 0;
    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable done_;
    std::deque<Batch> pending_;
    std::vector<std::vector<std::byte>> spare_;
    size_t queuedBytes_ = 0;  // of the batches submitted and not yet run
    size_t spareBytes_ = 0;
    uint64_t submitted_ = 0;  // batches
    uint64_t executed_ = 0;
    uint64_t framesRecorded_ = 0;
    uint64_t framesExecuted_ = 0;
    bool ending_ = false;  // the batches not begun are dropped
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace platform::d3d9
