// Reading a picture file whole, for the D3DX calls that take a file name.
#pragma once

#include <windows.h>

#include <vector>

namespace platform::d3dx9 {

// A missing, unreadable, empty or oversized file is reported as D3DX
// reports it: invalid data.
HRESULT ReadPictureFile(LPCWSTR path, std::vector<BYTE>& bytes);

}  // namespace platform::d3dx9
