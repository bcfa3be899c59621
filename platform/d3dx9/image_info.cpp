#include "d3dx9/picture_decoder.h"
#include "d3dx9/picture_file.h"

#include <d3dx9.h>

#include <vector>

using platform::d3dx9::DecodeDepth;
using platform::d3dx9::DecodePicture;
using platform::d3dx9::Picture;
using platform::d3dx9::ReadPictureFile;

HRESULT WINAPI D3DXGetImageInfoFromFileInMemory(LPCVOID srcData, UINT srcDataSize, D3DXIMAGE_INFO* srcInfo) {
    if (!srcData || srcDataSize == 0) return D3DERR_INVALIDCALL;
    Picture picture;
    HRESULT result =
        DecodePicture({static_cast<const BYTE*>(srcData), srcDataSize}, DecodeDepth::InfoOnly, picture);
    if (SUCCEEDED(result) && srcInfo) *srcInfo = picture.info;
    return result;
}

HRESULT WINAPI D3DXGetImageInfoFromFileW(LPCWSTR srcFile, D3DXIMAGE_INFO* srcInfo) {
    if (!srcFile) return D3DERR_INVALIDCALL;
    std::vector<BYTE> bytes;
    const HRESULT read = ReadPictureFile(srcFile, bytes);
    if (FAILED(read)) return read;
    return D3DXGetImageInfoFromFileInMemory(bytes.data(), static_cast<UINT>(bytes.size()), srcInfo);
}
