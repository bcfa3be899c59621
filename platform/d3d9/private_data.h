// What the application attaches to a resource under a GUID with
// SetPrivateData: a copy of its bytes or, with D3DSPD_IUNKNOWN, an
// interface the resource holds a reference to until the data is replaced
// or the resource is destroyed.
#pragma once

#include <map>
#include <vector>

#include <d3d9.h>

namespace platform::d3d9 {

class PrivateData {
public:
    PrivateData() = default;
    PrivateData(const PrivateData&) = delete;
    PrivateData& operator=(const PrivateData&) = delete;
    ~PrivateData();

    HRESULT Set(REFGUID guid, const void* data, DWORD size, DWORD flags);

private:
    struct Entry {
        std::vector<BYTE> bytes;
        IUnknown* object = nullptr;  // a reference held
    };
    struct GuidOrder {
        bool operator()(const GUID& a, const GUID& b) const;
    };
    static void Free(Entry& entry);

    std::map<GUID, Entry, GuidOrder> entries_;
};

}  // namespace platform::d3d9
