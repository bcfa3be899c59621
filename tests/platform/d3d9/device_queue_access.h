// A layer device's command queue, for tests that hold it back, wait for
// it or look at what it keeps.
#pragma once

#include <d3d9.h>

namespace platform::d3d9 {
class CommandStream;
}

namespace d3d9_test {

platform::d3d9::CommandStream& QueueOf(IDirect3DDevice9* device);

}  // namespace d3d9_test
