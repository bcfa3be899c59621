// Lost devices, Reset and its refusals, the states Reset restores, and
// reference counts.
#include "platform/d3d9/d3d9_machine.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "d3d9/command_stream.h"
#include "platform/d3d9/device_queue_access.h"

namespace d3d9_test {
namespace {

using platform::sim::DeviceEvent;

class DeviceLossTest : public D3D9Test {
protected:
    void SetUp() override {
        D3D9Test::SetUp();
        window_ = MakeWindow({0, 0, 64, 32});
        presentation_ = Windowed(window_);
        *device_.out() = CreateDevice(0, presentation_);
        ASSERT_NE(device_.get(), nullptr);
    }
    void TearDown() override {
        device_.Reset();
        D3D9Test::TearDown();
    }
    HRESULT Present() { return device_->Present(nullptr, nullptr, nullptr, nullptr); }
    // The context fails now; nothing has met it yet: the GL side meets it
    // with its next work.
    void FailContext() {
        platform::sim::ScheduleDeviceEvent(0, {DeviceEvent::Kind::ContextFails, 0});
        ASSERT_EQ(device_->TestCooperativeLevel(), D3D_OK);
    }
    // The context fails and the GL side meets it: the device waits for Reset.
    void LoseContext() {
        FailContext();
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.f, 0), D3D_OK);
        QueueOf(device_.get()).Finish();
        ASSERT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    }
    HRESULT Reset() {
        D3DPRESENT_PARAMETERS presentation = presentation_;
        return device_->Reset(&presentation);
    }

    HWND window_ = nullptr;
    D3DPRESENT_PARAMETERS presentation_{};
    Com<IDirect3DDevice9> device_;
};

TEST_F(DeviceLossTest, LostAtAFrameThenNeedsAReset) {
    platform::sim::ScheduleDeviceEvent(0, {DeviceEvent::Kind::Lost, 2, 2});
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
        EXPECT_EQ(Present(), D3D_OK);
    }
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(Present(), D3DERR_DEVICELOST);
    EXPECT_EQ(Reset(), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(Present(), D3DERR_DEVICELOST);
    EXPECT_EQ(Reset(), D3D_OK);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(Present(), D3D_OK);
}

TEST_F(DeviceLossTest, ScheduledResetFailureFailsOnceAndLeavesTheDeviceWaiting) {
    platform::sim::ScheduleDeviceEvent(0, {DeviceEvent::Kind::NeedsReset, 1});
    platform::sim::ScheduleDeviceEvent(0, {DeviceEvent::Kind::ResetFails, 1, 1, D3DERR_OUTOFVIDEOMEMORY});
    EXPECT_EQ(Present(), D3D_OK);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(Reset(), D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(Reset(), D3D_OK);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
}

// Each event belongs to its adapter: the other monitor's device goes on.
TEST_F(DeviceLossTest, EventsReachOnlyTheirAdapter) {
    HWND other = MakeWindow(kSecondRect);
    Com<IDirect3DDevice9> second(CreateDevice(1, Windowed(other)));
    platform::sim::ScheduleDeviceEvent(1, {DeviceEvent::Kind::Lost, 0, 1});
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(second->TestCooperativeLevel(), D3DERR_DEVICELOST);
}

// The context can no longer be made current where the GL work runs: the
// device is lost, and since nothing has to pass before a new context can
// be made, Reset is due at once and makes one.
TEST_F(DeviceLossTest, AContextThatFailsToBecomeCurrentLosesTheDeviceUntilReset) {
    LoseContext();
    EXPECT_EQ(Present(), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    ASSERT_EQ(Reset(), D3D_OK);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.f, 0), D3D_OK);
    EXPECT_EQ(PixelAt(device_.get(), 1, 1), 0x00FF00u);
    EXPECT_EQ(Present(), D3D_OK);
}

// A program that answers a failed Present with Reset, never asking
// TestCooperativeLevel, gets its device back.
TEST_F(DeviceLossTest, ResetAfterAContextFailureNeedsNoTestCooperativeLevel) {
    platform::sim::ScheduleDeviceEvent(0, {DeviceEvent::Kind::ContextFails, 1});
    ASSERT_EQ(Present(), D3D_OK);
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.f, 0), D3D_OK);
    Present();  // meets the failure, now or once the queue reaches it
    ASSERT_EQ(Reset(), D3D_OK);
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.f, 0), D3D_OK);
    EXPECT_EQ(PixelAt(device_.get(), 1, 1), 0x00FF00u);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
}

// The frame that meets the failure answers for it, as Direct3D's Present
// does. With a queue the frame runs later, and a later Present answers.
TEST_F(DeviceLossTest, PresentAnswersDeviceLostInTheFrameThatMeetsAContextFailure) {
    platform::sim::ScheduleDeviceEvent(0, {DeviceEvent::Kind::ContextFails, 1});
    ASSERT_EQ(Present(), D3D_OK);
    const UINT framesLate = QueueOf(device_.get()).threaded() ? 4 : 0;  // at most three frames run behind
    UINT frame = 0;
    for (; frame <= framesLate; ++frame) {
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.f, 0), D3D_OK);
        if (Present() == D3DERR_DEVICELOST) break;
    }
    EXPECT_LE(frame, framesLate);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
}

// The back buffer, cleared to green, and a system-memory copy of its size
// whose first pixel holds kKept.
class ReadBackTest : public DeviceLossTest {
protected:
    static constexpr D3DCOLOR kKept = 0x123456;

    void SetUp() override {
        DeviceLossTest::SetUp();
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.f, 0), D3D_OK);
        ASSERT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, backBuffer_.out()), D3D_OK);
        ASSERT_EQ(device_->CreateOffscreenPlainSurface(64, 32, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, copy_.out(),
                                                      nullptr),
                  D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(copy_->LockRect(&locked, nullptr, 0), D3D_OK);
        *static_cast<D3DCOLOR*>(locked.pBits) = kKept;
        copy_->UnlockRect();
    }
    void TearDown() override {
        backBuffer_.Reset();
        copy_.Reset();
        DeviceLossTest::TearDown();
    }
    HRESULT ReadBack() { return device_->GetRenderTargetData(backBuffer_.get(), copy_.get()); }
    D3DCOLOR FirstPixelOfTheCopy() {
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(copy_->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        const D3DCOLOR pixel = *static_cast<const D3DCOLOR*>(locked.pBits) & 0xFFFFFF;
        copy_->UnlockRect();
        return pixel;
    }

    Com<IDirect3DSurface9> backBuffer_, copy_;
};

// Reading back meets a failure nothing has reported yet: it answers as
// Direct3D does on a lost device, and the copy keeps what it held.
TEST_F(ReadBackTest, FromAFailedContextAnswersDeviceLost) {
    FailContext();
    EXPECT_EQ(ReadBack(), D3DERR_DEVICELOST);
    EXPECT_EQ(FirstPixelOfTheCopy(), kKept);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(ReadBack(), D3DERR_DEVICELOST);
}

// The loss a read-back meets is the device's from then on, before anything
// else it could answer: with its window gone since, reading back still
// answers that the device is lost, not that the window is gone.
TEST_F(ReadBackTest, ALossItMeetsIsTheDevicesFromThenOn) {
    FailContext();
    ASSERT_EQ(ReadBack(), D3DERR_DEVICELOST);
    ASSERT_TRUE(DestroyWindow(window_));
    EXPECT_EQ(ReadBack(), D3DERR_DEVICELOST);
}

// A device lost, or waiting for its Reset, reads nothing back: the copy
// keeps what it held until Reset makes the device operational again.
TEST_F(ReadBackTest, FromADeviceNotOperationalAnswersDeviceLost) {
    platform::sim::ScheduleDeviceEvent(0, {DeviceEvent::Kind::Lost, 0, 1});
    ASSERT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(ReadBack(), D3DERR_DEVICELOST);
    ASSERT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(ReadBack(), D3DERR_DEVICELOST);
    EXPECT_EQ(FirstPixelOfTheCopy(), kKept);
    backBuffer_.Reset();  // Reset refuses while the application holds it
    ASSERT_EQ(Reset(), D3D_OK);
    ASSERT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, backBuffer_.out()), D3D_OK);
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.f, 0), D3D_OK);
    EXPECT_EQ(ReadBack(), D3D_OK);
    EXPECT_EQ(FirstPixelOfTheCopy(), 0x00FF00u);
}

// A device whose window is gone is not lost: Present refuses the call,
// however much GL work has met the gone window since.
TEST_F(DeviceLossTest, ADeviceWhoseWindowIsGoneIsNotLost) {
    ASSERT_TRUE(DestroyWindow(window_));
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_EQ(device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
        Com<IDirect3DTexture9> texture;
        ASSERT_EQ(device_->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.out(), nullptr),
                  D3D_OK);
        texture.Reset();
        QueueOf(device_.get()).Finish();
        EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
        EXPECT_EQ(Present(), D3DERR_INVALIDCALL);
    }
}

struct TexturedVertex {
    float x, y, z, rhw, u, v;
};
constexpr DWORD kTexturedFvf = D3DFVF_XYZRHW | D3DFVF_TEX1;

// A 2 x 2 A8R8G8B8 texture filled with one colour.
void FillTexture(IDirect3DTexture9* texture, D3DCOLOR colour) {
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int row = 0; row < 2; ++row) {
        auto* texels = reinterpret_cast<D3DCOLOR*>(static_cast<BYTE*>(locked.pBits) + row * locked.Pitch);
        texels[0] = texels[1] = colour;
    }
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
}

// A quad over columns [left, right) of the 64 x 32 back buffer.
void FillQuad(IDirect3DVertexBuffer9* buffer, float left, float right) {
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    const TexturedVertex quad[] = {{left, 0.f, 0.f, 1.f, 0.f, 0.f},
                                   {right, 0.f, 0.f, 1.f, 1.f, 0.f},
                                   {left, 32.f, 0.f, 1.f, 0.f, 1.f},
                                   {right, 32.f, 0.f, 1.f, 1.f, 1.f}};
    std::memcpy(data, quad, sizeof quad);
    ASSERT_EQ(buffer->Unlock(), D3D_OK);
}

class ContextRenewalTest : public DeviceLossTest {
protected:
    IDirect3DTexture9* MakeTexture(D3DCOLOR colour) {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(device_->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
        FillTexture(texture, colour);
        return texture;
    }
    IDirect3DVertexBuffer9* MakeQuad(float left, float right) {
        IDirect3DVertexBuffer9* buffer = nullptr;
        EXPECT_EQ(device_->CreateVertexBuffer(4 * sizeof(TexturedVertex), D3DUSAGE_WRITEONLY, kTexturedFvf,
                                              D3DPOOL_MANAGED, &buffer, nullptr),
                  D3D_OK);
        FillQuad(buffer, left, right);
        return buffer;
    }
    // Each quad drawn with its texture on black.
    void Draw(std::initializer_list<std::pair<IDirect3DTexture9*, IDirect3DVertexBuffer9*>> quads) {
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.f, 0), D3D_OK);
        ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE), D3D_OK);
        ASSERT_EQ(device_->SetFVF(kTexturedFvf), D3D_OK);
        for (const auto& [texture, quad] : quads) {
            ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
            ASSERT_EQ(device_->SetStreamSource(0, quad, 0, sizeof(TexturedVertex)), D3D_OK);
            ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
        }
    }
    // The middle of the left and of the right half.
    std::pair<D3DCOLOR, D3DCOLOR> Halves() { return {PixelAt(device_.get(), 16, 16), PixelAt(device_.get(), 48, 16)}; }
};

// The context dies mid-run: after Reset, managed resources made before
// draw from the new context, and so do those written while it was lost,
// with what was written then.
TEST_F(ContextRenewalTest, ManagedResourcesDrawAgainInTheNewContext) {
    Com<IDirect3DTexture9> blue(MakeTexture(0xFF0000FF));
    Com<IDirect3DTexture9> rewritten(MakeTexture(0xFF00FF00));
    Com<IDirect3DVertexBuffer9> left(MakeQuad(0.f, 32.f));
    Com<IDirect3DVertexBuffer9> moved(MakeQuad(0.f, 0.f));  // covers nothing yet
    Draw({{blue.get(), left.get()}, {rewritten.get(), moved.get()}});
    ASSERT_EQ(Halves(), std::make_pair(D3DCOLOR{0x0000FF}, D3DCOLOR{0x000000}));

    LoseContext();
    FillTexture(rewritten.get(), 0xFFFF0000);
    FillQuad(moved.get(), 32.f, 64.f);
    ASSERT_EQ(Reset(), D3D_OK);

    Draw({{blue.get(), left.get()}, {rewritten.get(), moved.get()}});
    EXPECT_EQ(Halves(), std::make_pair(D3DCOLOR{0x0000FF}, D3DCOLOR{0xFF0000}));
    EXPECT_EQ(Present(), D3D_OK);
}

// A managed texture drawn from its second level (SetLOD) keeps to it in
// the new context.
TEST_F(ContextRenewalTest, AManagedTexturesLevelOfDetailHoldsInTheNewContext) {
    Com<IDirect3DTexture9> texture;
    ASSERT_EQ(device_->CreateTexture(4, 4, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.out(), nullptr), D3D_OK);
    for (const auto& [level, colour] : {std::pair<UINT, D3DCOLOR>{0, 0xFFFF0000}, {1, 0xFF0000FF}}) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(level, &locked, nullptr, 0), D3D_OK);
        const UINT side = 4u >> level;
        for (UINT row = 0; row < side; ++row) {
            auto* texels = reinterpret_cast<D3DCOLOR*>(static_cast<BYTE*>(locked.pBits) + row * locked.Pitch);
            std::fill(texels, texels + side, colour);
        }
        ASSERT_EQ(texture->UnlockRect(level), D3D_OK);
    }
    texture->SetLOD(1);
    Com<IDirect3DVertexBuffer9> whole(MakeQuad(0.f, 64.f));
    Draw({{texture.get(), whole.get()}});
    ASSERT_EQ(Halves(), std::make_pair(D3DCOLOR{0x0000FF}, D3DCOLOR{0x0000FF}));

    LoseContext();
    ASSERT_EQ(Reset(), D3D_OK);
    Draw({{texture.get(), whole.get()}});
    EXPECT_EQ(Halves(), std::make_pair(D3DCOLOR{0x0000FF}, D3DCOLOR{0x0000FF}));
    EXPECT_EQ(texture->GetLOD(), 1u);
}

struct HeldResource {
    const char* name;
    bool backBuffer;
    bool depth;
    D3DPOOL plainPool;  // D3DPOOL_SCRATCH: none
    bool refused;
};

void PrintTo(const HeldResource& value, std::ostream* out) { *out << value.name; }

class ResetRefusalTest : public DeviceLossTest, public testing::WithParamInterface<HeldResource> {};

TEST_P(ResetRefusalTest, WhileTheApplicationHoldsWhatResetReplaces) {
    const HeldResource& held = GetParam();
    Com<IDirect3DSurface9> backBuffer, depth, plain;
    if (held.backBuffer) {
        ASSERT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, backBuffer.out()), D3D_OK);
    }
    if (held.depth) {
        ASSERT_EQ(device_->GetDepthStencilSurface(depth.out()), D3D_OK);
    }
    if (held.plainPool != D3DPOOL_SCRATCH) {
        ASSERT_EQ(device_->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, held.plainPool, plain.out(), nullptr),
                  D3D_OK);
    }
    EXPECT_EQ(Reset(), held.refused ? D3DERR_INVALIDCALL : D3D_OK);
    if (held.refused) {
        EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    }
    backBuffer.Reset();
    depth.Reset();
    plain.Reset();
    EXPECT_EQ(Reset(), D3D_OK);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
}

INSTANTIATE_TEST_SUITE_P(
    Held, ResetRefusalTest,
    testing::Values(HeldResource{"BackBuffer", true, false, D3DPOOL_SCRATCH, true},
                    HeldResource{"DepthSurface", false, true, D3DPOOL_SCRATCH, true},
                    HeldResource{"DefaultPoolSurface", false, false, D3DPOOL_DEFAULT, true},
                    HeldResource{"SystemMemorySurface", false, false, D3DPOOL_SYSTEMMEM, false},
                    HeldResource{"Nothing", false, false, D3DPOOL_SCRATCH, false}),
    [](const testing::TestParamInfo<HeldResource>& info) { return std::string(info.param.name); });

DWORD FloatBits(float value) { return std::bit_cast<DWORD>(value); }

struct RenderStateDefault {
    D3DRENDERSTATETYPE state;
    DWORD value;
};

// A sample of Direct3D 9's documented defaults, the ones drawing leans on.
const RenderStateDefault kRenderDefaults[] = {
    {D3DRS_ZENABLE, D3DZB_TRUE},        {D3DRS_ZWRITEENABLE, TRUE},
    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},    {D3DRS_LIGHTING, TRUE},
    {D3DRS_CULLMODE, D3DCULL_CCW},      {D3DRS_ALPHABLENDENABLE, FALSE},
    {D3DRS_SRCBLEND, D3DBLEND_ONE},     {D3DRS_DESTBLEND, D3DBLEND_ZERO},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},    {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
    {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},   {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD}, {D3DRS_COLORWRITEENABLE, 0xF},
    {D3DRS_FOGEND, FloatBits(1.f)},     {D3DRS_POINTSIZE_MAX, FloatBits(64.f)},
    {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1}, {D3DRS_STENCILMASK, 0xFFFFFFFF},
};

void ExpectDefaults(IDirect3DDevice9* device) {
    for (const RenderStateDefault& expected : kRenderDefaults) {
        DWORD value = 0;
        ASSERT_EQ(device->GetRenderState(expected.state, &value), D3D_OK);
        EXPECT_EQ(value, expected.value) << "render state " << expected.state;
    }
    for (DWORD stage = 0; stage < 8; ++stage) {
        DWORD colorOp = 0, alphaOp = 0, arg1 = 0, arg2 = 0, coordinates = 0;
        device->GetTextureStageState(stage, D3DTSS_COLOROP, &colorOp);
        device->GetTextureStageState(stage, D3DTSS_ALPHAOP, &alphaOp);
        device->GetTextureStageState(stage, D3DTSS_COLORARG1, &arg1);
        device->GetTextureStageState(stage, D3DTSS_COLORARG2, &arg2);
        device->GetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, &coordinates);
        EXPECT_EQ(colorOp, stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE) << "stage " << stage;
        EXPECT_EQ(alphaOp, stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE) << "stage " << stage;
        EXPECT_EQ(arg1, static_cast<DWORD>(D3DTA_TEXTURE));
        EXPECT_EQ(arg2, static_cast<DWORD>(D3DTA_CURRENT));
        EXPECT_EQ(coordinates, stage);
    }
    for (DWORD sampler : {0u, 15u, static_cast<DWORD>(D3DVERTEXTEXTURESAMPLER3)}) {
        DWORD address = 0, minFilter = 0, mipFilter = 0;
        ASSERT_EQ(device->GetSamplerState(sampler, D3DSAMP_ADDRESSU, &address), D3D_OK);
        device->GetSamplerState(sampler, D3DSAMP_MINFILTER, &minFilter);
        device->GetSamplerState(sampler, D3DSAMP_MIPFILTER, &mipFilter);
        EXPECT_EQ(address, D3DTADDRESS_WRAP);
        EXPECT_EQ(minFilter, D3DTEXF_POINT);
        EXPECT_EQ(mipFilter, D3DTEXF_NONE);
    }
    D3DMATRIX world{};
    ASSERT_EQ(device->GetTransform(D3DTS_WORLD, &world), D3D_OK);
    EXPECT_EQ(world._11, 1.f);
    EXPECT_EQ(world._41, 0.f);
}

TEST_F(DeviceLossTest, ResetBringsEveryStateBackToItsDefault) {
    ExpectDefaults(device_.get());
    ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA), D3D_OK);
    ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
    ASSERT_EQ(device_->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0), D3D_OK);
    ASSERT_EQ(device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR), D3D_OK);
    ASSERT_EQ(device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR), D3D_OK);
    D3DMATRIX moved{};
    moved._11 = moved._22 = moved._33 = moved._44 = 2.f;
    ASSERT_EQ(device_->SetTransform(D3DTS_WORLD, &moved), D3D_OK);
    const D3DVIEWPORT9 small{1, 1, 8, 8, 0.f, 1.f};
    ASSERT_EQ(device_->SetViewport(&small), D3D_OK);
    // States persist until set again: a lost device keeps them too.
    platform::sim::ScheduleDeviceEvent(0, {DeviceEvent::Kind::Lost, 0, 1});
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
    DWORD value = 0;
    device_->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_NONE));

    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    ASSERT_EQ(Reset(), D3D_OK);
    ExpectDefaults(device_.get());
    D3DVIEWPORT9 viewport{};
    device_->GetViewport(&viewport);
    EXPECT_EQ(viewport.X, 0u);
    EXPECT_EQ(viewport.Width, 64u);
}

TEST_F(DeviceLossTest, ZEnableDefaultsToFalseWithoutAutomaticDepth) {
    D3DPRESENT_PARAMETERS presentation = presentation_;
    presentation.EnableAutoDepthStencil = FALSE;
    ASSERT_EQ(device_->Reset(&presentation), D3D_OK);
    DWORD zEnable = 1;
    ASSERT_EQ(device_->GetRenderState(D3DRS_ZENABLE, &zEnable), D3D_OK);
    EXPECT_EQ(zEnable, static_cast<DWORD>(D3DZB_FALSE));
}

TEST_F(DeviceLossTest, UnknownStatesAreRefused) {
    DWORD value = 0;
    EXPECT_EQ(device_->SetRenderState(static_cast<D3DRENDERSTATETYPE>(10), 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->GetRenderState(static_cast<D3DRENDERSTATETYPE>(210), &value), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_DISABLE), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetSamplerState(16, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP), D3DERR_INVALIDCALL);
}

// Every object counts its references exactly, and what the application
// holds keeps its device (and the device its Direct3D object) alive.
TEST_F(DeviceLossTest, ReferenceCountsAreExact) {
    EXPECT_EQ(direct3D()->AddRef(), 3u);  // the test, the device, this call
    EXPECT_EQ(direct3D()->Release(), 2u);

    Com<IDirect3DSurface9> backBuffer;
    ASSERT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, backBuffer.out()), D3D_OK);
    EXPECT_EQ(backBuffer->AddRef(), 2u);
    EXPECT_EQ(backBuffer->Release(), 1u);
    EXPECT_EQ(device_->AddRef(), 3u);  // the test, the back buffer, this call
    EXPECT_EQ(device_->Release(), 2u);

    Com<IDirect3D9> fromDevice;
    ASSERT_EQ(device_->GetDirect3D(fromDevice.out()), D3D_OK);
    EXPECT_EQ(fromDevice.get(), direct3D());
    fromDevice.Reset();

    IDirect3DSurface9* plain = nullptr;
    ASSERT_EQ(device_->CreateOffscreenPlainSurface(4, 4, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &plain, nullptr), D3D_OK);
    IDirect3DDevice9* device = device_.Detach();
    EXPECT_EQ(device->Release(), 2u);  // the back buffer and the plain surface hold it
    EXPECT_EQ(backBuffer->Release(), 0u);
    backBuffer.Detach();
    IDirect3DDevice9* owner = nullptr;
    ASSERT_EQ(plain->GetDevice(&owner), D3D_OK);
    EXPECT_EQ(owner, device);
    EXPECT_EQ(owner->Release(), 1u);
    EXPECT_EQ(plain->Release(), 0u);  // the device goes with it
    EXPECT_EQ(direct3D()->AddRef(), 2u);
    EXPECT_EQ(direct3D()->Release(), 1u);
}

}  // namespace
}  // namespace d3d9_test
