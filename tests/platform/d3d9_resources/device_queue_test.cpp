// A device's queue over many frames: resources made and released every
// frame, resets between, nothing left over at the end (the sanitizers
// check the process); the calling thread runs at most three frames ahead
// of the device's thread, queues at most its bound in bytes, and learns
// of loss without waiting for queued work.
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <ostream>
#include <semaphore>
#include <string>
#include <vector>

#include "d3d9/command_stream.h"
#include "platform/d3d9/d3d9_machine.h"
#include "platform/d3d9/device_queue_access.h"
#include "platform/d3d9_resources/held_device.h"

namespace d3d9_test {
namespace {

constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct Vertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

constexpr Vertex kQuad[] = {{0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0},   {32, 0, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                            {0, 32, 0.5f, 1, 0xFFFFFFFF, 0, 1},  {32, 0, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                            {32, 32, 0.5f, 1, 0xFFFFFFFF, 1, 1}, {0, 32, 0.5f, 1, 0xFFFFFFFF, 0, 1}};

class DeviceQueueTest : public D3D9Test {
protected:
    void SetUp() override {
        D3D9Test::SetUp();
        platform::sim::SetDeviceQueue(true);
        presentation_ = Windowed(MakeWindow({0, 0, 32, 32}));
        *device_.out() = CreateDevice(0, presentation_);
        ASSERT_NE(device_.get(), nullptr);
    }
    void TearDown() override {
        device_.Reset();
        platform::sim::SetDeviceQueue(std::nullopt);
        D3D9Test::TearDown();
    }

    // One frame: a picture drawn into a target, the target onto the back
    // buffer, every resource made for it and released before it shows.
    void DrawFrame(D3DCOLOR colour) {
        IDirect3DDevice9* device = device_.get();
        Com<IDirect3DTexture9> picture, target;
        ASSERT_EQ(device->CreateTexture(16, 16, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, picture.out(), nullptr),
                  D3D_OK);
        ASSERT_EQ(device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                        target.out(), nullptr),
                  D3D_OK);
        for (DWORD level = 0; level < picture->GetLevelCount(); ++level) {
            D3DLOCKED_RECT locked{};
            ASSERT_EQ(picture->LockRect(level, &locked, nullptr, 0), D3D_OK);
            D3DSURFACE_DESC desc{};
            picture->GetLevelDesc(level, &desc);
            for (UINT y = 0; y < desc.Height; ++y) {
                auto* row = reinterpret_cast<D3DCOLOR*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
                std::fill(row, row + desc.Width, colour);
            }
            picture->UnlockRect(level);
        }
        Com<IDirect3DVertexBuffer9> buffer;
        ASSERT_EQ(device->CreateVertexBuffer(sizeof kQuad, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kFvf,
                                             D3DPOOL_DEFAULT, buffer.out(), nullptr),
                  D3D_OK);
        void* data = nullptr;
        ASSERT_EQ(buffer->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
        std::memcpy(data, kQuad, sizeof kQuad);
        buffer->Unlock();

        Com<IDirect3DSurface9> level, backBuffer;
        target->GetSurfaceLevel(0, level.out());
        device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, backBuffer.out());
        device->SetRenderTarget(0, level.get());
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
        device->SetFVF(kFvf);
        device->SetTexture(0, picture.get());
        device->SetStreamSource(0, buffer.get(), 0, sizeof(Vertex));
        ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
        device->SetRenderTarget(0, backBuffer.get());
        device->SetTexture(0, target.get());
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, kQuad, sizeof(Vertex)), D3D_OK);
        device->SetTexture(0, nullptr);
        device->SetStreamSource(0, nullptr, 0, 0);
    }

    // Released by commands as the device's thread reaches them; outlives
    // the device, whose end runs what is left.
    std::counting_semaphore<> reached_{0};
    D3DPRESENT_PARAMETERS presentation_{};
    Com<IDirect3DDevice9> device_;
};

TEST_F(DeviceQueueTest, ThousandFramesWithResetsBetweenKeepWhatEachFrameDrew) {
    for (UINT frame = 0; frame < 1000; ++frame) {
        if (frame % 100 == 99) {
            ASSERT_EQ(device_->Reset(&presentation_), D3D_OK) << "frame " << frame;
        }
        DrawFrame(0xFF000000 | frame * 0x010203);
        ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    }
    EXPECT_EQ(PixelAt(device_.get(), 5, 5), (999u * 0x010203) & 0xFFFFFF);
}

// The usual dynamic ring: a few quads appended each frame with
// NOOVERWRITE, and a DISCARD to start over once the buffer is full, many
// frames later. The caller starts a frame once the device's thread has
// begun the one before, as when a device keeps up: its appends then write
// to the bytes that the device's thread is uploading from. Each frame
// shows the quads it appended; under ThreadSanitizer, no append writes
// bytes that an upload still reads.
TEST_F(DeviceQueueTest, DynamicRingShowsEveryAppendedQuad) {
    constexpr UINT kStrips = 8;       // quads a frame, side by side, 4 pixels wide
    constexpr UINT kRingQuads = 100;  // no multiple of kStrips: the ring starts over at every place
    constexpr UINT kFrames = 400;
    IDirect3DDevice9* device = device_.get();
    Com<IDirect3DVertexBuffer9> ring;
    ASSERT_EQ(device->CreateVertexBuffer(kRingQuads * 6 * sizeof(Vertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                         kFvf, D3DPOOL_DEFAULT, ring.out(), nullptr),
              D3D_OK);
    device->SetFVF(kFvf);
    device->SetStreamSource(0, ring.get(), 0, sizeof(Vertex));
    const auto colour = [](UINT frame, UINT strip) { return (frame * 0x030507 + strip * 0x1F0B03) & 0xFFFFFF; };
    UINT next = kRingQuads;
    auto& commands = QueueOf(device);
    for (UINT frame = 0; frame < kFrames; ++frame) {
        // The strips cover the back buffer: no clear, whose checks of the
        // window would order the two threads.
        commands.Record([reached = &reached_] { reached->release(); });
        for (UINT strip = 0; strip < kStrips; ++strip) {
            DWORD flags = D3DLOCK_NOOVERWRITE;
            if (next == kRingQuads) {
                next = 0;
                flags = D3DLOCK_DISCARD;
            }
            const float left = strip * 4.f, right = left + 4;
            const D3DCOLOR c = 0xFF000000 | colour(frame, strip);
            const Vertex quad[] = {{left, 0, 0.5f, 1, c, 0, 0},   {right, 0, 0.5f, 1, c, 0, 0},
                                   {left, 32, 0.5f, 1, c, 0, 0},  {right, 0, 0.5f, 1, c, 0, 0},
                                   {right, 32, 0.5f, 1, c, 0, 0}, {left, 32, 0.5f, 1, c, 0, 0}};
            void* data = nullptr;
            ASSERT_EQ(ring->Lock(next * sizeof quad, sizeof quad, &data, flags), D3D_OK);
            // Vertex by vertex: the sanitizer does not see a memcpy of fixed size, inlined.
            for (size_t i = 0; i < std::size(quad); ++i) static_cast<Vertex*>(data)[i] = quad[i];
            ring->Unlock();
            ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, next * 6, 2), D3D_OK);
            ++next;
        }
        if (frame % 50 == 49) {
            UINT width = 0, height = 0;
            const auto pixels = ReadBackBuffer(device, width, height);
            for (UINT strip = 0; strip < kStrips; ++strip) {
                EXPECT_EQ(pixels.at(16 * width + strip * 4 + 2), colour(frame, strip))
                    << "frame " << frame << ", strip " << strip;
            }
        }
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        reached_.acquire();
    }
    device->SetStreamSource(0, nullptr, 0, 0);
}

// Held and let go in a call that returns before the device's thread can
// have reached the hold: the thread must not find it gone (the address
// sanitizer would report its use of the hold's place on the stack).
void HoldAndLeave(IDirect3DDevice9* device) {
    DeviceHold hold(device);
    EXPECT_TRUE(hold.held());
    hold.Open();
}

TEST_F(DeviceQueueTest, AHoldLeftAtOnceIsPassedBeforeItIsGone) {
    HoldAndLeave(device_.get());
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.f, 0);
    EXPECT_EQ(PixelAt(device_.get(), 1, 1), 0x0000FFu);
}

TEST_F(DeviceQueueTest, PresentWaitsOnlyWhenThreeFramesAreQueued) {
    DeviceHold hold(device_.get());
    ASSERT_TRUE(hold.held());
    for (int frame = 0; frame < 3; ++frame) {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.f, 0);
        ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);  // returns at once
    }
    auto fourth = std::async(std::launch::async, [&] { return device_->Present(nullptr, nullptr, nullptr, nullptr); });
    EXPECT_EQ(fourth.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    hold.Open();
    EXPECT_EQ(fourth.get(), D3D_OK);
    EXPECT_EQ(PixelAt(device_.get(), 1, 1), 0x00FF00u);
}

// Loss is known on the calling thread: a device whose thread is held still
// answers at once, and a loss scheduled meanwhile is answered as usual.
TEST_F(DeviceQueueTest, TestCooperativeLevelAnswersWithoutWaitingForQueuedWork) {
    using platform::sim::DeviceEvent;
    DeviceHold hold(device_.get());
    ASSERT_TRUE(hold.held());
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.f, 0);
    auto answers = std::async(std::launch::async, [&] {
        std::vector<HRESULT> levels{device_->TestCooperativeLevel()};
        platform::sim::ScheduleDeviceEvent(0, {DeviceEvent::Kind::Lost, 0, 1});
        levels.push_back(device_->TestCooperativeLevel());
        levels.push_back(device_->TestCooperativeLevel());
        return levels;
    });
    const bool answeredWhileHeld = answers.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    hold.Open();
    EXPECT_TRUE(answeredWhileHeld);
    EXPECT_EQ(answers.get(), (std::vector<HRESULT>{D3D_OK, D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET}));
    ASSERT_EQ(device_->Reset(&presentation_), D3D_OK);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.f, 0);
    EXPECT_EQ(PixelAt(device_.get(), 1, 1), 0x00FF00u);
}

constexpr size_t kQueueBound = 64u << 20;

// Small appends to one large dynamic block, with the device's thread held:
// the queue counts what they send, not the whole block again for each, so
// a frame's worth of them never reaches the bound.
TEST_F(DeviceQueueTest, AppendsToALargeDynamicBufferCountWhatTheySend) {
    constexpr UINT kBufferBytes = 4u << 20;
    constexpr UINT kAppends = 200;
    Com<IDirect3DVertexBuffer9> ring;
    ASSERT_EQ(device_->CreateVertexBuffer(kBufferBytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kFvf,
                                          D3DPOOL_DEFAULT, ring.out(), nullptr),
              D3D_OK);
    DeviceHold hold(device_.get());
    ASSERT_TRUE(hold.held());
    auto appending = std::async(std::launch::async, [&] {
        for (UINT i = 0; i < kAppends; ++i) {
            void* data = nullptr;
            const DWORD flags = i == 0 ? D3DLOCK_DISCARD : D3DLOCK_NOOVERWRITE;
            if (ring->Lock(i * sizeof kQuad, sizeof kQuad, &data, flags) != D3D_OK) return;
            std::memcpy(data, kQuad, sizeof kQuad);
            ring->Unlock();
        }
    });
    const bool appendedWhileHeld = appending.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    EXPECT_TRUE(appendedWhileHeld);
    EXPECT_LT(QueueOf(device_.get()).queuedBytes(), kQueueBound / 16);
    hold.Open();
    appending.get();
}
// The spare batches, and the one being recorded.
constexpr size_t kMaxKeptForRecording = (4u << 20) + (128u << 10);

D3DCOLOR Colour(int operation) { return 0xFF000000 | ((static_cast<DWORD>(operation) * 0x010203) & 0xFFFFFF); }

// A program that draws without presenting, with the device's thread held:
// it waits once what is queued reaches the bound, commands and the blocks
// their uploads hold alike, rather than queueing without end.
struct QueueLoad {
    const char* name;
    size_t bytesEach;  // queued by one operation, at least
    int operations;    // together well past the bound
    void (*operate)(IDirect3DDevice9* device, IDirect3DTexture9* texture, int operation);
};

void PrintTo(const QueueLoad& load, std::ostream* out) { *out << load.name; }

constexpr size_t kLargeDrawVertices = 256 * 1024 / sizeof(Vertex) / 3 * 3;

// Two triangles over the target in the operation's colour; the rest of
// the vertices at one point draw nothing.
void DrawLarge(IDirect3DDevice9* device, IDirect3DTexture9*, int operation) {
    std::vector<Vertex> vertices(kLargeDrawVertices, Vertex{});
    for (size_t i = 0; i < std::size(kQuad); ++i) {
        vertices[i] = kQuad[i];
        vertices[i].colour = Colour(operation);
    }
    device->SetTexture(0, nullptr);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetFVF(kFvf);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(vertices.size() / 3), vertices.data(),
                                      sizeof(Vertex)),
              D3D_OK);
}

// The texture filled with the operation's colour (its upload holds the
// level's bytes), then drawn over the target.
void UploadAndDraw(IDirect3DDevice9* device, IDirect3DTexture9* texture, int operation) {
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    for (UINT y = 0; y < desc.Height; ++y) {
        auto* row = reinterpret_cast<D3DCOLOR*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
        std::fill(row, row + desc.Width, Colour(operation));
    }
    texture->UnlockRect(0);
    device->SetTexture(0, texture);
    device->SetFVF(kFvf);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, kQuad, sizeof(Vertex)), D3D_OK);
}

void ClearTarget(IDirect3DDevice9* device, IDirect3DTexture9*, int operation) {
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, Colour(operation), 1.f, 0), D3D_OK);
}

class QueueBoundTest : public DeviceQueueTest, public testing::WithParamInterface<QueueLoad> {};

TEST_P(QueueBoundTest, DrawingWithoutPresentingWaitsOnceTheQueueHoldsItsBound) {
    const QueueLoad& load = GetParam();
    Com<IDirect3DTexture9> texture;
    ASSERT_EQ(device_->CreateTexture(512, 512, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.out(), nullptr),
              D3D_OK);
    platform::d3d9::CommandStream& queue = QueueOf(device_.get());
    DeviceHold hold(device_.get());
    ASSERT_TRUE(hold.held());
    std::atomic<int> done{0};
    auto drawing = std::async(std::launch::async, [&] {
        for (; done < load.operations; ++done) load.operate(device_.get(), texture.get(), done);
    });
    // Until the drawing stops getting on, however slow the machine: then it
    // waits at the bound, not yet done.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    for (int seen = -1; seen != done && std::chrono::steady_clock::now() < limit;) {
        seen = done;
        if (drawing.wait_for(std::chrono::seconds(1)) == std::future_status::ready) break;
    }
    EXPECT_EQ(drawing.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    EXPECT_GE(queue.queuedBytes() + load.bytesEach + (64u << 10), kQueueBound);
    EXPECT_LE(queue.queuedBytes(), kQueueBound + load.bytesEach + (64u << 10));
    EXPECT_LE(done * load.bytesEach, kQueueBound + 2 * load.bytesEach);
    hold.Open();
    drawing.get();
    EXPECT_EQ(PixelAt(device_.get(), 1, 1), Colour(load.operations - 1) & 0xFFFFFF);
    // Once it has all run: nothing queued, and the burst's batches let go.
    EXPECT_EQ(queue.queuedBytes(), 0u);
    EXPECT_LE(queue.keptForRecording(), kMaxKeptForRecording);
}

INSTANTIATE_TEST_SUITE_P(
    Loads, QueueBoundTest,
    testing::Values(QueueLoad{"LargeUserPointerDraws", kLargeDrawVertices * sizeof(Vertex), 512, DrawLarge},
                    QueueLoad{"TextureUploads", 512 * 512 * 4, 160, UploadAndDraw},
                    QueueLoad{"Clears", 64, 2'000'000, ClearTarget}),
    [](const testing::TestParamInfo<QueueLoad>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace d3d9_test
