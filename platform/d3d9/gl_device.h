// What a device's GL work runs on, on the thread that runs it: the
// context, the framebuffer the render targets are bound to, the
// fixed-function pipeline, and a copy of the states that draws read,
// kept by the commands the calling thread records as it sets its own.
#pragma once

#include <atomic>
#include <memory>

#include "d3d9/gl_context.h"
#include "d3d9/gl_object.h"
#include "d3d9/pipeline/pipeline.h"
#include "d3d9/state_block.h"
#include "d3d9/surface_gl.h"

namespace platform::d3d9 {

struct GlDevice {
    // The context is current.
    explicit GlDevice(GlContext& context);
    // Current, or not usable (the window gone, or the device's end dropped
    // the work) and every name forgotten: they go with the context.
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    void BindRenderTargets();

    // Makes the context current for the work that follows. Failing while
    // the window lives loses the context: nothing runs until Renew.
    void Prepare();
    // Whether the context was lost; any thread may ask.
    bool ContextLost() const { return contextLost_.load(std::memory_order_acquire); }
    // With nothing queued: every name of the lost context forgotten (it
    // may be dead, and the new one hands out the same names), fresh made
    // current and the device's own objects made again in it. The caller
    // deletes the old context after.
    void Renew(GlContext& fresh);

    GlContext* context;
    bool usable = true;          // the context is current: GL may be called
    GlObject framebuffer;        // the render targets, always bound
    GlObject readFramebuffer;    // for reading surfaces back
    std::unique_ptr<pipeline::Pipeline> pipeline;
    StateBlock states;
    SurfaceGl* renderTarget = nullptr;
    SurfaceGl* depthStencil = nullptr;

private:
    void MakeObjects();
    void AbandonObjects();

    std::atomic<bool> contextLost_{false};
};

}  // namespace platform::d3d9
