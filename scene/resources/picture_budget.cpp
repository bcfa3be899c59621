#include "scene/resources/picture_budget.h"

#include <atomic>

namespace {

constexpr std::uint64_t kBytesPerTexel = 4;
constexpr std::uint64_t kMegabyte = 1 << 20;

// The key a texture keeps its share under.
constexpr GUID kShareKey = {0x5A1C3E07, 0x9B2D, 0x4F61, {0xA8, 0x3E, 0x71, 0x0C, 0x2B, 0x94, 0xD6, 0x15}};

// A texture may be destroyed on the thread that draws it.
std::atomic<std::uint64_t> g_bytesInUse{0};
std::atomic_flag g_refusalSaid = ATOMIC_FLAG_INIT;

void GiveBack(std::uint64_t bytes) { g_bytesInUse.fetch_sub(bytes, std::memory_order_relaxed); }

std::uint64_t PowerOfTwoAtLeast(UINT side) {
    std::uint64_t power = 1;
    while (power < side) power *= 2;
    return power;
}

void SayRefusedOnce(std::uint64_t bytes) {
    if (g_refusalSaid.test_and_set()) return;
    WCHAR line[160];
    wsprintfW(line, L"Pictures past the %u MB that a show's pictures may take are not decoded, the first of %u MB\n",
              static_cast<unsigned>(kPictureBudgetBytes / kMegabyte),
              static_cast<unsigned>((bytes + kMegabyte - 1) / kMegabyte));
    OutputDebugStringW(line);
}

// The share a texture holds as private data: the texture releases it when
// it is destroyed.
class HeldShare final : public IUnknown {
public:
    explicit HeldShare(std::uint64_t bytes) : bytes_(bytes) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = IsEqualIID(iid, IID_IUnknown) ? this : nullptr;
        if (!*object) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return references_.fetch_add(1, std::memory_order_relaxed) + 1; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) delete this;
        return left;
    }

private:
    ~HeldShare() { GiveBack(bytes_); }

    std::atomic<ULONG> references_{1};
    std::uint64_t bytes_;
};

}  // namespace

std::uint64_t PictureTextureBytes(UINT width, UINT height, bool fullMipChain) {
    std::uint64_t w = PowerOfTwoAtLeast(width), h = PowerOfTwoAtLeast(height);
    std::uint64_t bytes = w * h * kBytesPerTexel;
    while (fullMipChain && (w > 1 || h > 1)) {
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
        bytes += w * h * kBytesPerTexel;
    }
    return bytes;
}

std::uint64_t PictureBytesInUse() { return g_bytesInUse.load(std::memory_order_relaxed); }

PictureBudgetShare::~PictureBudgetShare() { GiveBack(bytes_); }

bool PictureBudgetShare::Take(std::uint64_t bytes) {
    std::uint64_t inUse = g_bytesInUse.load(std::memory_order_relaxed);
    do {
        if (bytes > kPictureBudgetBytes - inUse) {
            SayRefusedOnce(bytes);
            return false;
        }
    } while (!g_bytesInUse.compare_exchange_weak(inUse, inUse + bytes, std::memory_order_relaxed));
    bytes_ += bytes;
    return true;
}

void PictureBudgetShare::HandTo(IDirect3DTexture9* texture) {
    if (!texture || bytes_ == 0) return;
    IUnknown* held = new HeldShare(bytes_);
    bytes_ = 0;
    // A texture that cannot hold it lets it go back at once.
    texture->SetPrivateData(kShareKey, &held, sizeof held, D3DSPD_IUNKNOWN);
    held->Release();
}
