#include "d3dx9/picture_file.h"

#include "kernel/file_path.h"

#include <d3dx9.h>

#include <fstream>
#include <iterator>
#include <limits>

namespace platform::d3dx9 {

HRESULT ReadPictureFile(LPCWSTR path, std::vector<BYTE>& bytes) {
    bytes.clear();
    std::ifstream file(platform::NativePath(path), std::ios::binary);
    if (!file) return D3DXERR_INVALIDDATA;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (bytes.empty() || bytes.size() > std::numeric_limits<UINT>::max()) return D3DXERR_INVALIDDATA;
    return S_OK;
}

}  // namespace platform::d3dx9
