// How long a device with its own thread takes to end while heavy frames
// are queued, as when a key ends the saver during a document that no
// machine draws in a frame's time: each frame blends full-screen quads at
// 1920 x 1080, and the caller runs as far ahead as Present lets it. The
// frame time is one such frame drawn alone.
#include <chrono>

#include <benchmark/benchmark.h>

#include <d3d9.h>
#include <windows.h>

#include "benchmarks/d3d9/window_device.h"

namespace {

constexpr UINT kWidth = 1920, kHeight = 1080;
constexpr UINT kQuadsPerFrame = 300;
constexpr int kFramesQueued = 4;  // the one being drawn and three ahead of it

struct Vertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
};

IDirect3DDevice9* CreateQueuedDevice(IDirect3D9* direct3D, HWND window) {
    return CreateBenchmarkDevice(direct3D, window, kWidth, kHeight, true);
}

// A frame of translucent quads over the whole back buffer.
void DrawHeavyFrame(IDirect3DDevice9* device) {
    const float w = kWidth, h = kHeight;
    const Vertex quad[] = {{0, 0, 0, 1, 0x20FF8040}, {w, 0, 0, 1, 0x20FF8040},
                           {0, h, 0, 1, 0x20FF8040}, {w, h, 0, 1, 0x20FF8040}};
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    for (UINT i = 0; i < kQuadsPerFrame; ++i) device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
    device->Present(nullptr, nullptr, nullptr, nullptr);
}

template <typename Work>
double SecondsOf(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One frame drawn and read back: what the device's thread spends on it.
void HeavyFrameTime(benchmark::State& state) {
    IDirect3D9* direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    HWND window = MakeBenchmarkWindow(kWidth, kHeight);
    IDirect3DDevice9* device = CreateQueuedDevice(direct3D, window);
    IDirect3DSurface9* backBuffer = nullptr;
    IDirect3DSurface9* copy = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    device->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
    for (auto _ : state) {
        state.SetIterationTime(SecondsOf([&] {
            DrawHeavyFrame(device);
            device->GetRenderTargetData(backBuffer, copy);  // waits for the frame
        }));
    }
    copy->Release();
    backBuffer->Release();
    device->Release();
    DestroyWindow(window);
    direct3D->Release();
}
BENCHMARK(HeavyFrameTime)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The device released with its frames queued: the time Release takes.
void ReleaseWithHeavyFramesQueued(benchmark::State& state) {
    IDirect3D9* direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    HWND window = MakeBenchmarkWindow(kWidth, kHeight);
    for (auto _ : state) {
        IDirect3DDevice9* device = CreateQueuedDevice(direct3D, window);
        for (int frame = 0; frame < kFramesQueued; ++frame) DrawHeavyFrame(device);
        state.SetIterationTime(SecondsOf([&] { device->Release(); }));
    }
    DestroyWindow(window);
    direct3D->Release();
}
BENCHMARK(ReleaseWithHeavyFramesQueued)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
