// What the application attaches to a resource with SetPrivateData: an
// interface stays referenced until its data is replaced or the resource
// is destroyed, and bad calls are refused, whatever the kind of resource.
#include <d3d9.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "d3d9/command_stream.h"
#include "platform/d3d9/device_queue_access.h"
#include "resource_fixture.h"

namespace d3d9_test {
namespace {

// An interface that counts the references held on it.
class Watched final : public IUnknown {
public:
    STDMETHODIMP QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    STDMETHODIMP_(ULONG) Release() override { return --references; }

    ULONG references = 1;
};

constexpr GUID kFirstKey = {0x1D2E3F40, 0x5162, 0x4738, {0x89, 0x9A, 0xAB, 0xBC, 0xCD, 0xDE, 0xEF, 0x01}};
constexpr GUID kSecondKey = {0x1D2E3F41, 0x5162, 0x4738, {0x89, 0x9A, 0xAB, 0xBC, 0xCD, 0xDE, 0xEF, 0x01}};

struct ResourceCase {
    const char* name;
    std::function<IDirect3DResource9*(IDirect3DDevice9*)> make;
};

class PrivateData : public ResourceTest, public testing::WithParamInterface<ResourceCase> {
protected:
    HRESULT Attach(IDirect3DResource9* resource, const GUID& key, IUnknown* object) {
        return resource->SetPrivateData(key, &object, sizeof object, D3DSPD_IUNKNOWN);
    }
};

TEST_P(PrivateData, AnInterfaceIsHeldUntilReplacedOrTheResourceGoes) {
    IDirect3DResource9* resource = GetParam().make(device());
    ASSERT_NE(resource, nullptr);
    Watched replaced, kept, other;
    ASSERT_EQ(Attach(resource, kFirstKey, &replaced), D3D_OK);
    EXPECT_EQ(replaced.references, 2u);
    ASSERT_EQ(Attach(resource, kFirstKey, &kept), D3D_OK);
    EXPECT_EQ(replaced.references, 1u);
    EXPECT_EQ(kept.references, 2u);
    ASSERT_EQ(Attach(resource, kSecondKey, &other), D3D_OK);
    const char bytes[] = "copied";
    EXPECT_EQ(resource->SetPrivateData(kSecondKey, bytes, sizeof bytes, 0), D3D_OK);
    EXPECT_EQ(other.references, 1u);
    ASSERT_EQ(Attach(resource, kSecondKey, &other), D3D_OK);

    EXPECT_EQ(resource->SetPrivateData(kFirstKey, nullptr, 4, 0), D3DERR_INVALIDCALL);
    IUnknown* none = nullptr;
    EXPECT_EQ(resource->SetPrivateData(kFirstKey, &none, sizeof none, D3DSPD_IUNKNOWN), D3DERR_INVALIDCALL);
    EXPECT_EQ(resource->SetPrivateData(kFirstKey, bytes, 3, D3DSPD_IUNKNOWN), D3DERR_INVALIDCALL);
    EXPECT_EQ(kept.references, 2u);

    resource->Release();
    QueueOf(device()).Finish();
    EXPECT_EQ(kept.references, 1u);
    EXPECT_EQ(other.references, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PrivateData,
    testing::Values(
        ResourceCase{"Texture",
                     [](IDirect3DDevice9* device) -> IDirect3DResource9* {
                         IDirect3DTexture9* texture = nullptr;
                         device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
                         return texture;
                     }},
        ResourceCase{"RenderTargetTexture",
                     [](IDirect3DDevice9* device) -> IDirect3DResource9* {
                         IDirect3DTexture9* texture = nullptr;
                         device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                               &texture, nullptr);
                         return texture;
                     }},
        ResourceCase{"Surface",
                     [](IDirect3DDevice9* device) -> IDirect3DResource9* {
                         IDirect3DSurface9* surface = nullptr;
                         device->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &surface,
                                                             nullptr);
                         return surface;
                     }},
        ResourceCase{"VertexBuffer",
                     [](IDirect3DDevice9* device) -> IDirect3DResource9* {
                         IDirect3DVertexBuffer9* buffer = nullptr;
                         device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &buffer, nullptr);
                         return buffer;
                     }},
        ResourceCase{"IndexBuffer",
                     [](IDirect3DDevice9* device) -> IDirect3DResource9* {
                         IDirect3DIndexBuffer9* buffer = nullptr;
                         device->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer, nullptr);
                         return buffer;
                     }}),
    [](const testing::TestParamInfo<ResourceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace d3d9_test
