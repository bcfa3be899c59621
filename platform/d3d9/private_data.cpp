#include "d3d9/private_data.h"

#include <cstring>
#include <utility>

namespace platform::d3d9 {

bool PrivateData::GuidOrder::operator()(const GUID& a, const GUID& b) const {
    return std::memcmp(&a, &b, sizeof(GUID)) < 0;
}

PrivateData::~PrivateData() {
    for (auto& [guid, entry] : entries_) Free(entry);
}

void PrivateData::Free(Entry& entry) {
    if (entry.object) entry.object->Release();
    entry.object = nullptr;
}

HRESULT PrivateData::Set(REFGUID guid, const void* data, DWORD size, DWORD flags) {
    if (!data) return D3DERR_INVALIDCALL;
    Entry entry;
    if (flags & D3DSPD_IUNKNOWN) {
        if (size != sizeof(IUnknown*)) return D3DERR_INVALIDCALL;
        entry.object = *static_cast<IUnknown* const*>(data);
        if (!entry.object) return D3DERR_INVALIDCALL;
        entry.object->AddRef();
    } else {
        const auto* bytes = static_cast<const BYTE*>(data);
        entry.bytes.assign(bytes, bytes + size);
    }
    // The data it replaces goes only once the new data is in place: it may
    // be what keeps the new interface alive.
    Entry& slot = entries_[guid];
    std::swap(slot, entry);
    Free(entry);
    return D3D_OK;
}

}  // namespace platform::d3d9
