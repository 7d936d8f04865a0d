#include "instance/picture_total.h"

#include <algorithm>
#include <atomic>
#include <cstddef>

namespace korvala {
namespace {

static_assert(kPictureTotal <= SIZE_MAX);

// Readers run on the window thread, and a charge may be given back wherever its owner is freed.
std::atomic<size_t> held{0};

// Takes up to `most` more, as far as the total has room, and returns what it took.
uint64_t Take(uint64_t most) {
    size_t now = held.load();
    size_t taken;
    do {
        taken = static_cast<size_t>(std::min<uint64_t>(most, kPictureTotal - now));
    } while (!held.compare_exchange_weak(now, now + taken));
    return taken;
}

}  // namespace

PictureCharge& PictureCharge::operator=(PictureCharge&& other) noexcept {
    if (this != &other) {
        GiveBack(bytes_);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

uint64_t PictureCharge::reserveUpTo(uint64_t most) {
    if (most > bytes_) bytes_ += Take(most - bytes_);
    return bytes_;
}

void PictureCharge::shrinkTo(uint64_t bytes) {
    if (bytes >= bytes_) return;
    GiveBack(bytes_ - bytes);
    bytes_ = bytes;
}

void PictureCharge::GiveBack(uint64_t bytes) {
    held.fetch_sub(static_cast<size_t>(bytes));
}

}  // namespace korvala
