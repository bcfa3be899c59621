#include "platform/d3d9/device_queue_access.h"

#include "d3d9/device.h"

namespace d3d9_test {

platform::d3d9::CommandStream& QueueOf(IDirect3DDevice9* device) {
    return dynamic_cast<platform::d3d9::Device&>(*device).commands();
}

}  // namespace d3d9_test
