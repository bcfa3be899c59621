#include "d3d9/gl_device.h"

namespace platform::d3d9 {

GlDevice::GlDevice(GlContext& context) : context(&context) { MakeObjects(); }

GlDevice::~GlDevice() {
    // The window went first, and its context's objects with it; or the
    // context is deleted next, with them.
    if (!usable) AbandonObjects();
}

void GlDevice::MakeObjects() {
    framebuffer = GlObject(GlObject::Kind::Framebuffer);
    readFramebuffer = GlObject(GlObject::Kind::Framebuffer);
    pipeline = std::make_unique<pipeline::Pipeline>();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.name());
}

void GlDevice::AbandonObjects() {
    pipeline->Abandon();
    framebuffer.Abandon();
    readFramebuffer.Abandon();
}

void GlDevice::Prepare() {
    if (ContextLost()) {
        usable = false;
        return;
    }
    usable = context->MakeCurrent();
    if (!usable && !context->gone()) contextLost_.store(true, std::memory_order_release);
}

void GlDevice::Renew(GlContext& fresh) {
    AbandonObjects();
    renderTarget = nullptr;
    depthStencil = nullptr;
    context = &fresh;
    contextLost_.store(false, std::memory_order_release);
    Prepare();
    if (usable) MakeObjects();
}

void GlDevice::BindRenderTargets() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.name());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    if (renderTarget) renderTarget->AttachTo(GL_FRAMEBUFFER);
    if (depthStencil) depthStencil->AttachTo(GL_FRAMEBUFFER);
}

}  // namespace platform::d3d9
