// A resource whose GL side outlives Reset (managed and system-memory
// textures and buffers, shaders): when Reset replaces a lost GL context,
// it makes its GL side again in the new one from what it keeps itself.
#pragma once

namespace platform::d3d9 {

class ContextResource {
public:
    // On the calling thread, the new context in place: records (or runs)
    // the work that forgets the old names and makes the objects again.
    virtual void Restore() = 0;

protected:
    ~ContextResource() = default;
};

}  // namespace platform::d3d9
