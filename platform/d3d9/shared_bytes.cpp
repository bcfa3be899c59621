#include "d3d9/shared_bytes.h"

#include <algorithm>
#include <cstring>

namespace platform::d3d9 {
namespace {

// Enough for the frames a device runs behind.
constexpr size_t kKeptBlocks = 4;

// A kept block that no upload reads any more.
bool IsSpare(const ByteBlock* block) { return !block->Shared(); }

// The first spare, or the end.
std::vector<ByteBlock*>::iterator FindSpare(std::vector<ByteBlock*>& kept) {
    return std::find_if(kept.begin(), kept.end(), IsSpare);
}

}  // namespace

ByteBlock* ByteBlock::Create(size_t size) { return new ByteBlock(size); }

void ByteBlock::Release() {
    if (users_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

SharedBytes::SharedBytes(size_t size) : block_(size ? ByteBlock::Create(size) : nullptr) {}

SharedBytes::SharedBytes(SharedBytes&& other) noexcept
    : block_(std::exchange(other.block_, nullptr)), renamed_(std::move(other.renamed_)) {}

SharedBytes& SharedBytes::operator=(SharedBytes&& other) noexcept {
    std::swap(block_, other.block_);
    std::swap(renamed_, other.renamed_);
    return *this;
}

SharedBytes::~SharedBytes() {
    if (block_) block_->Release();
    for (ByteBlock* block : renamed_) block->Release();
}

BYTE* SharedBytes::Writable(bool keep) {
    if (!block_) return nullptr;
    if (!block_->Shared()) {
        // Written where it is: the uploads have caught up. A burst's spares
        // go back one a write, all but one: what is renamed now and then
        // (every other frame, by a device that catches up every other frame)
        // still finds one.
        const auto spare = FindSpare(renamed_);
        if (spare != renamed_.end() && std::find_if(spare + 1, renamed_.end(), IsSpare) != renamed_.end()) {
            (*spare)->Release();
            renamed_.erase(spare);
        }
        return block_->data();
    }
    ByteBlock* fresh = nullptr;
    const auto unused = FindSpare(renamed_);
    if (unused != renamed_.end()) {
        fresh = *unused;
        renamed_.erase(unused);
    } else {
        fresh = ByteBlock::Create(block_->size());
    }
    if (keep) std::memcpy(fresh->data(), block_->data(), block_->size());
    renamed_.push_back(block_);
    if (renamed_.size() > kKeptBlocks) {
        renamed_.front()->Release();
        renamed_.erase(renamed_.begin());
    }
    block_ = fresh;
    return block_->data();
}

ByteBlock* SharedBytes::Share() {
    block_->Retain();
    return block_;
}

size_t SharedBytes::keptBytes() const {
    size_t kept = 0;
    for (const ByteBlock* block : renamed_) kept += block->size();
    return kept;
}

}  // namespace platform::d3d9
