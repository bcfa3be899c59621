// The budget of the pictures the program decodes: each texture made from a
// picture holds its share, at 4 bytes a texel of its power-of-two size,
// until it is destroyed; past the budget every loader refuses a picture
// without decoding it, says so once on stderr, and the picture reads as one
// that cannot be decoded.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cache_fixture.h"
#include "d3d9/command_stream.h"
#include "platform/d3d9/device_queue_access.h"
#include "scene/resources/kv_docresmanager.h"
#include "scene/resources/picture_budget.h"
#include "scene/resources/texture_loaders.h"

namespace resources_test {
namespace {

class PictureBudget : public CacheTest {
public:
    using CacheTest::FilePath;
    using CacheTest::SetOwnResource;
    using CacheTest::WriteFile;
    using CacheTest::WriteModule;

protected:
    // Textures may go on the device's own thread, once it has drawn them.
    std::uint64_t InUseOnceDrawn() {
        d3d9_test::QueueOf(device()).Finish();
        return PictureBytesInUse();
    }
};

TEST_F(PictureBudget, ATextureHoldsItsPicturesShareUntilItGoes) {
    SetOwnResource(RedPng(8, 8));
    const std::uint64_t before = InUseOnceDrawn();
    const Bytes picture = RedPng(20, 12);
    d3d9_test::Com<IDirect3DTexture9> flat, chain;
    D3DXIMAGE_INFO info;
    ASSERT_EQ(LoadTextureFromMemory(picture.data(), static_cast<UINT>(picture.size()), flat.out(), &info), S_OK);
    EXPECT_EQ(PictureBytesInUse(), before + 32 * 16 * 4);
    ASSERT_EQ(LoadTextureFromResource(kPictureId, true, chain.out()), S_OK);
    EXPECT_EQ(PictureBytesInUse(), before + 32 * 16 * 4 + (64 + 16 + 4 + 1) * 4);

    IDirect3DTexture9* shared = flat.get();
    shared->AddRef();
    flat.Reset();
    EXPECT_EQ(InUseOnceDrawn(), before + 32 * 16 * 4 + (64 + 16 + 4 + 1) * 4);
    shared->Release();
    EXPECT_EQ(InUseOnceDrawn(), before + (64 + 16 + 4 + 1) * 4);
    chain.Reset();
    EXPECT_EQ(InUseOnceDrawn(), before);
}

struct Loader {
    const char* name;
    std::function<HRESULT(PictureBudget&, const Bytes&, IDirect3DTexture9**)> load;
};

// Every way the engine decodes a picture: bytes, a file, a module's
// resource and the program's own.
const Loader kLoaders[] = {
    {"memory",
     [](PictureBudget&, const Bytes& picture, IDirect3DTexture9** texture) {
         D3DXIMAGE_INFO info;
         info.Width = 77;
         const HRESULT result = LoadTextureFromMemory(picture.data(), static_cast<UINT>(picture.size()), texture, &info);
         return FAILED(result) && info.Width != 0 ? E_UNEXPECTED : result;
     }},
    {"file",
     [](PictureBudget& test, const Bytes& picture, IDirect3DTexture9** texture) {
         test.WriteFile("picture.png", picture);
         D3DXIMAGE_INFO info;
         const HRESULT result = LoadTextureFromFile(test.FilePath("picture.png"), texture, &info);
         return FAILED(result) && info.Width != 0 ? E_UNEXPECTED : result;
     }},
    {"module",
     [](PictureBudget& test, const Bytes& picture, IDirect3DTexture9** texture) {
         test.WriteModule(picture);
         const HMODULE module = LoadLibraryW(kModuleName);
         D3DXIMAGE_INFO info;
         const HRESULT result = LoadTextureFromModuleResource(module, kPictureId, texture, &info);
         FreeLibrary(module);
         return FAILED(result) && info.Width != 0 ? E_UNEXPECTED : result;
     }},
    {"own resource",
     [](PictureBudget& test, const Bytes& picture, IDirect3DTexture9** texture) {
         test.SetOwnResource(picture);
         return LoadTextureFromResource(kPictureId, false, texture);
     }},
};

TEST_F(PictureBudget, PastItEveryLoaderRefusesAPictureWhatFitsStillDecodesAndItIsSaidOnce) {
    const Bytes fits = RedPng(16, 16), past = RedPng(17, 16);  // 1 KB, 2 KB
    testing::internal::CaptureStderr();
    {
        // What other pictures took, leaving 1 KB.
        PictureBudgetShare others;
        ASSERT_TRUE(others.Take(kPictureBudgetBytes - InUseOnceDrawn() - 1024));
        for (const Loader& loader : kLoaders) {
            d3d9_test::Com<IDirect3DTexture9> texture;
            EXPECT_EQ(loader.load(*this, past, texture.out()), E_OUTOFMEMORY) << loader.name;
            EXPECT_EQ(texture.get(), nullptr) << loader.name;
            EXPECT_EQ(loader.load(*this, fits, texture.out()), S_OK) << loader.name;
            texture.Reset();
            InUseOnceDrawn();
        }
    }
    const std::string said = testing::internal::GetCapturedStderr();
    const size_t first = said.find("not decoded");
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find("not decoded", first + 1), std::string::npos) << said;
    for (const Loader& loader : kLoaders) {
        d3d9_test::Com<IDirect3DTexture9> texture;
        EXPECT_EQ(loader.load(*this, past, texture.out()), S_OK) << loader.name;
    }
}

// A stored picture past the budget makes the same frame as stored bytes
// that are no picture: a frame without texture, of no size.
TEST_F(PictureBudget, APictureRefusedReadsAsOneThatCannotBeDecoded) {
    PictureBudgetShare others;
    ASSERT_TRUE(others.Take(kPictureBudgetBytes - InUseOnceDrawn()));
    KV_DocResManager manager;
    const auto stored = [&](const wchar_t* name, const Bytes& bytes) -> TextureSequence& {
        ResourceEntry entry;
        entry.Assign(name, static_cast<DWORD>(bytes.size()), bytes.data());
        return manager.GetImage(manager.BuildImageLink(entry));
    };
    const TextureSequence& refused = stored(L"refused.png", RedPng(4, 4));
    const TextureSequence& broken = stored(L"broken.png", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    ASSERT_EQ(refused.Frames().size(), 1u);
    ASSERT_EQ(broken.Frames().size(), 1u);
    EXPECT_EQ(refused.Frames().front(), nullptr);
    EXPECT_EQ(broken.Frames().front(), nullptr);
    EXPECT_EQ(refused.width, broken.width);
    EXPECT_EQ(refused.height, broken.height);
    EXPECT_EQ(refused.aspect, broken.aspect);
}

}  // namespace
}  // namespace resources_test
