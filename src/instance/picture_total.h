// All the pictures of the process, still images and textures of every instance, share one total of memory beside the
// budget of each: their pixels, their decoders' buffers while they decode, and the copies that OpenGL keeps of a
// texture. A picture holds a charge on the total for as long as it holds that memory, and the charge goes back when
// the picture goes.
#pragma once

#include <cstdint>
#include <utility>

namespace korvala {

// In bytes. A 32-bit process shares a small address space with the browser that loaded it.
inline constexpr uint64_t kPictureTotal = uint64_t{sizeof(void*) == 8 ? 1024 : 512} << 20;

// What one picture holds of the total. Any thread may charge or give back; a charge has one owner at a time.
class PictureCharge {
public:
    PictureCharge() = default;
    PictureCharge(PictureCharge&& other) noexcept : bytes_(std::exchange(other.bytes_, 0)) {}
    PictureCharge& operator=(PictureCharge&& other) noexcept;
    ~PictureCharge() { GiveBack(bytes_); }

    uint64_t bytes() const { return bytes_; }

    // Takes as much as the total has room for, up to `most` in all, and returns what it now holds.
    uint64_t reserveUpTo(uint64_t most);
    // Gives back all but this many bytes.
    void shrinkTo(uint64_t bytes);

private:
    static void GiveBack(uint64_t bytes);

    uint64_t bytes_ = 0;
};

}  // namespace korvala
