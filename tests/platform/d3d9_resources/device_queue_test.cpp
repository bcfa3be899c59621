// A device's queue over many frames: resources made and released every
// frame, resets between, nothing left over at the end (the sanitizers
// check the process); the calling thread runs at most three frames ahead
// of the device's thread, queues at most its bound in bytes, and learns
// of loss without waiting for queued work.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <ostream>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "d3d9/command_stream.h"
#include "d3d9/device.h"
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

// Every pixel of a locked level of A8R8G8B8 in one colour.
void Paint(const D3DLOCKED_RECT& locked, UINT width, UINT height, D3DCOLOR colour) {
    for (UINT y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<D3DCOLOR*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
        std::fill(row, row + width, colour);
    }
}

void DrawTextured(IDirect3DDevice9* device, IDirect3DBaseTexture9* texture) {
    device->SetTexture(0, texture);
    device->SetFVF(kFvf);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, kQuad, sizeof(Vertex)), D3D_OK);
}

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
            Paint(locked, desc.Width, desc.Height, colour);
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
// the queue counts the block once and then what they send, not the whole
// block again for each, so a frame's worth of them never reaches the bound.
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
    EXPECT_LT(QueueOf(device_.get()).queuedBytes(), kBufferBytes + kQueueBound / 16);
    hold.Open();
    appending.get();
}

// The quad of the ring at that place, drawn as a strip 8 pixels wide
// there, written in place with flags; the start of the bytes it was
// written to (null if the lock failed).
const BYTE* WriteStrip(IDirect3DVertexBuffer9* ring, UINT place, D3DCOLOR colour, DWORD flags) {
    void* data = nullptr;
    if (ring->Lock(place * sizeof kQuad, sizeof kQuad, &data, flags) != D3D_OK) return nullptr;
    auto* vertices = static_cast<Vertex*>(data);
    for (size_t i = 0; i < std::size(kQuad); ++i) {
        vertices[i] = kQuad[i];
        vertices[i].x = kQuad[i].x / 4 + place * 8.f;
        vertices[i].colour = colour;
    }
    ring->Unlock();
    return static_cast<const BYTE*>(data) - place * sizeof kQuad;
}

// NOOVERWRITE appends just after and just before the bytes a queued upload
// reads write where they are, as a ring's quads follow each other: only
// bytes that an upload still reads make a lock take a copy of the buffer.
TEST_F(DeviceQueueTest, AppendsTouchingAQueuedUploadWriteInPlace) {
    constexpr D3DCOLOR kColours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    Com<IDirect3DVertexBuffer9> ring;
    ASSERT_EQ(device_->CreateVertexBuffer(std::size(kColours) * sizeof kQuad, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                          kFvf, D3DPOOL_DEFAULT, ring.out(), nullptr),
              D3D_OK);
    DeviceHold hold(device_.get());
    ASSERT_TRUE(hold.held());
    const BYTE* middle = WriteStrip(ring.get(), 1, kColours[1], D3DLOCK_DISCARD);
    const BYTE* after = WriteStrip(ring.get(), 2, kColours[2], D3DLOCK_NOOVERWRITE);
    const BYTE* before = WriteStrip(ring.get(), 0, kColours[0], D3DLOCK_NOOVERWRITE);
    hold.Open();
    EXPECT_NE(middle, nullptr);
    EXPECT_EQ(after, middle);
    EXPECT_EQ(before, middle);
    device_->SetFVF(kFvf);
    device_->SetStreamSource(0, ring.get(), 0, sizeof(Vertex));
    for (UINT place = 0; place < std::size(kColours); ++place) {
        EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, place * 6, 2), D3D_OK);
    }
    device_->SetStreamSource(0, nullptr, 0, 0);
    for (UINT place = 0; place < std::size(kColours); ++place) {
        EXPECT_EQ(PixelAt(device_.get(), place * 8 + 4, 16), kColours[place] & 0xFFFFFF) << "strip " << place;
    }
}

// A level larger than the whole bound goes alone once the queue is empty,
// rather than waiting for room that never comes.
TEST_F(DeviceQueueTest, UnlockingALevelLargerThanTheBoundReturns) {
    constexpr UINT kSide = 4096;
    constexpr D3DCOLOR kColour = 0xFF3060C0;
    static_assert(size_t{kSide} * kSide * 4 >= kQueueBound);
    Com<IDirect3DTexture9> texture;
    ASSERT_EQ(device_->CreateTexture(kSide, kSide, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.out(), nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    Paint(locked, kSide, kSide, kColour);
    // On a thread of its own, so that an unlock that never returns fails
    // the test rather than hanging it. The device then waits for ever with
    // what the unlock recorded, and so would anything that releases it,
    // down to the window: the run ends here.
    auto answer = std::make_shared<std::promise<HRESULT>>();
    std::future<HRESULT> unlocked = answer->get_future();
    std::thread([answer, level = texture.get()] { answer->set_value(level->UnlockRect(0)); }).detach();
    if (unlocked.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
        ADD_FAILURE() << "UnlockRect of a " << kSide << " x " << kSide << " level still waits after a minute";
        std::fflush(stdout);
        std::_Exit(EXIT_FAILURE);
    }
    EXPECT_EQ(unlocked.get(), D3D_OK);
    DrawTextured(device_.get(), texture.get());
    device_->SetTexture(0, nullptr);
    EXPECT_EQ(PixelAt(device_.get(), 1, 1), kColour & 0xFFFFFF);
}
// Spare batches are kept up to this size each, and this much together.
constexpr size_t kLargestSpare = 128u << 10;
constexpr size_t kMaxSpareBytes = 4u << 20;
// The spare batches, and the one being recorded.
constexpr size_t kMaxKeptForRecording = kMaxSpareBytes + kLargestSpare;

D3DCOLOR Colour(int operation) { return 0xFF000000 | ((static_cast<DWORD>(operation) * 0x010203) & 0xFFFFFF); }

// A program that draws without presenting, with the device's thread held:
// it waits once what is queued reaches the bound, commands and the blocks
// their uploads hold alike, rather than queueing without end.
struct LoadResources {
    IDirect3DTexture9* texture;
    IDirect3DVertexBuffer9* buffer;
};

struct QueueLoad {
    const char* name;
    size_t bytesEach;  // queued by one operation, at least
    int operations;    // together well past the bound
    void (*operate)(IDirect3DDevice9* device, const LoadResources& resources, int operation);
};

void PrintTo(const QueueLoad& load, std::ostream* out) { *out << load.name; }

// Whole triangles of about that many bytes.
constexpr size_t VerticesOf(size_t bytes) { return bytes / sizeof(Vertex) / 3 * 3; }

constexpr size_t kLargeDrawVertices = VerticesOf(256 * 1024);
constexpr UINT kLoadBufferBytes = 4u << 20;

// The device set to draw with its vertices' colour alone, and the quad
// over the target in that colour.
std::array<Vertex, std::size(kQuad)> PrepareDiffuseQuad(IDirect3DDevice9* device, D3DCOLOR colour) {
    std::array<Vertex, std::size(kQuad)> quad;
    for (size_t i = 0; i < quad.size(); ++i) {
        quad[i] = kQuad[i];
        quad[i].colour = colour;
    }
    device->SetTexture(0, nullptr);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetFVF(kFvf);
    return quad;
}

// Two triangles over the target in that colour from user memory, whose
// vertices are copied into the batch; the rest of the vertices at one
// point draw nothing.
void DrawUserVertices(IDirect3DDevice9* device, size_t count, D3DCOLOR colour) {
    std::vector<Vertex> vertices(count, Vertex{});
    const auto quad = PrepareDiffuseQuad(device, colour);
    std::copy(quad.begin(), quad.end(), vertices.begin());
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(vertices.size() / 3), vertices.data(),
                                      sizeof(Vertex)),
              D3D_OK);
}

void DrawLarge(IDirect3DDevice9* device, const LoadResources&, int operation) {
    DrawUserVertices(device, kLargeDrawVertices, Colour(operation));
}

// The large buffer's first quad written under a lock without flags, which
// copies the block that the upload before it holds, then drawn.
void CopyAndDraw(IDirect3DDevice9* device, const LoadResources& resources, int operation) {
    const auto quad = PrepareDiffuseQuad(device, Colour(operation));
    void* data = nullptr;
    ASSERT_EQ(resources.buffer->Lock(0, sizeof quad, &data, 0), D3D_OK);
    std::memcpy(data, quad.data(), sizeof quad);
    resources.buffer->Unlock();
    device->SetStreamSource(0, resources.buffer, 0, sizeof(Vertex));
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
}

// The texture filled with the operation's colour (its upload holds the
// level's bytes), then drawn over the target.
void UploadAndDraw(IDirect3DDevice9* device, const LoadResources& resources, int operation) {
    IDirect3DTexture9* texture = resources.texture;
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    Paint(locked, desc.Width, desc.Height, Colour(operation));
    texture->UnlockRect(0);
    DrawTextured(device, texture);
}

void ClearTarget(IDirect3DDevice9* device, const LoadResources&, int operation) {
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, Colour(operation), 1.f, 0), D3D_OK);
}

class QueueBoundTest : public DeviceQueueTest, public testing::WithParamInterface<QueueLoad> {};

TEST_P(QueueBoundTest, DrawingWithoutPresentingWaitsOnceTheQueueHoldsItsBound) {
    const QueueLoad& load = GetParam();
    Com<IDirect3DTexture9> texture;
    ASSERT_EQ(device_->CreateTexture(512, 512, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.out(), nullptr),
              D3D_OK);
    Com<IDirect3DVertexBuffer9> buffer;
    ASSERT_EQ(device_->CreateVertexBuffer(kLoadBufferBytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kFvf,
                                          D3DPOOL_DEFAULT, buffer.out(), nullptr),
              D3D_OK);
    const LoadResources resources{texture.get(), buffer.get()};
    platform::d3d9::CommandStream& queue = QueueOf(device_.get());
    DeviceHold hold(device_.get());
    ASSERT_TRUE(hold.held());
    std::atomic<int> done{0};
    auto drawing = std::async(std::launch::async, [&] {
        for (; done < load.operations; ++done) load.operate(device_.get(), resources, done);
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
                    QueueLoad{"CopiedBufferLocks", kLoadBufferBytes, 40, CopyAndDraw},
                    QueueLoad{"Clears", 64, 2'000'000, ClearTarget}),
    [](const testing::TestParamInfo<QueueLoad>& info) { return std::string(info.param.name); });

// Recording reuses the batches that ran, and the kept bytes follow what
// is kept: a batch taken back for recording frame after frame, more
// times than the spares could hold together, leaves about one batch
// kept; a batch grown past the largest spare is let go once it ran.
struct RecordingLoad {
    const char* name;
    size_t drawBytes;  // of the one draw of each frame
    int frames;
};

void PrintTo(const RecordingLoad& load, std::ostream* out) { *out << load.name; }

class SpareBatchTest : public DeviceQueueTest, public testing::WithParamInterface<RecordingLoad> {};

TEST_P(SpareBatchTest, KeepOnlyWhatRecordingReuses) {
    const RecordingLoad& load = GetParam();
    platform::d3d9::CommandStream& queue = QueueOf(device_.get());
    for (int frame = 0; frame < load.frames; ++frame) {
        DrawUserVertices(device_.get(), VerticesOf(load.drawBytes), Colour(frame));
        queue.Finish();
    }
    EXPECT_EQ(PixelAt(device_.get(), 1, 1), Colour(load.frames - 1) & 0xFFFFFF);
    // The batch being recorded and one spare, neither past the largest kept.
    EXPECT_LE(queue.keptForRecording(), 2 * kLargestSpare);
}

INSTANTIATE_TEST_SUITE_P(
    Loads, SpareBatchTest,
    testing::Values(RecordingLoad{"SmallFrames", 16u << 10, 2 * kMaxSpareBytes / (16u << 10)},
                    RecordingLoad{"OneLargeFrame", 4 * kLargestSpare, 1}),
    [](const testing::TestParamInfo<RecordingLoad>& info) { return std::string(info.param.name); });

// A device released with frames queued ends without drawing them: only
// the frame being drawn (here held until the end begins) runs to its end.
// The frames dropped still let go of what they hold, the blocks of their
// uploads and the resources released in them (the sanitizers check).
TEST_F(DeviceQueueTest, ReleasingTheDeviceDropsTheFramesNotBegun) {
    platform::d3d9::CommandStream& queue = QueueOf(device_.get());
    platform::d3d9::GlDevice* gl = dynamic_cast<platform::d3d9::Device&>(*device_.get()).gl();
    queue.Record([queue = &queue] {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!queue->ending() && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    std::atomic<int> drawn{0};
    for (int frame = 0; frame < 2; ++frame) {
        DrawFrame(0xFF0000FF);
        queue.Record([gl, drawn = &drawn] {
            if (gl->usable) ++*drawn;
        });
        ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);  // at most three frames ahead
    }
    device_.Reset();
    EXPECT_EQ(drawn, 0);
}

}  // namespace
}  // namespace d3d9_test
