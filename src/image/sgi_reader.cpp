// SGI image files: a header of 512 bytes, then every channel's rows from the bottom up, either verbatim or run-length
// encoded. Encoded rows are found through a table of their offsets, which a table of their lengths follows. All
// numbers are big-endian.

#include <algorithm>
#include <vector>

#include "image/image_reader.h"
#include "instance/numbers.h"

namespace korvala {
namespace {

constexpr size_t kHeaderSize = 512;
constexpr size_t kTableEntrySize = 4;
constexpr uint32_t kUnwrittenRowLength = 0xFFFF;                 // in the low half of a length
constexpr uint8_t kPacketCount = 0x7F, kPacketIsLiteral = 0x80;  // bits of a packet's first value

enum Storage { kVerbatim, kRunLength };
enum Dimension { kOneRow = 1, kOneChannel, kSeveralChannels };

// What is wrong with a file, as its box says it; null when nothing is.
using Fault = const char*;
constexpr Fault kCutShort = "getrow: unexpected end of file\n";
constexpr Fault kNoRows = "img_pos: row number out of range\n";

struct SgiImage {
    std::span<const uint8_t> file;
    uint8_t storage, bytesPerValue;
    uint16_t dimension, xsize, ysize, zsize;
    uint32_t maximum;  // of the values
};

SgiImage ReadHeader(std::span<const uint8_t> file) {
    return {.file = file,
            .storage = file[2],
            .bytesPerValue = file[3],
            .dimension = BigEndian16(&file[4]),
            .xsize = BigEndian16(&file[6]),
            .ysize = BigEndian16(&file[8]),
            .zsize = BigEndian16(&file[10]),
            .maximum = BigEndian32(&file[16])};
}

Fault CheckHeader(const SgiImage& sgi) {
    if (sgi.xsize == 0 || sgi.ysize == 0 || sgi.zsize == 0) return kNoRows;
    if (sgi.storage != kVerbatim && sgi.storage != kRunLength) return "img_pos: weird image type\n";
    if (sgi.dimension < kOneRow || sgi.dimension > kSeveralChannels) return "img_pos: weird dim\n";
    if (sgi.bytesPerValue != 1 && sgi.bytesPerValue != 2) return "getrow: weird bpp\n";
    return nullptr;
}

// The bounded cursor over a file's values.
class ValueReader {
public:
    ValueReader(const SgiImage& sgi, uint64_t offset)
        : rest_(sgi.file.subspan(std::min<uint64_t>(offset, sgi.file.size()))),
          size_(sgi.bytesPerValue),
          wideMaximum_(size_ == 2 && sgi.maximum > UINT8_MAX ? std::min<uint32_t>(sgi.maximum, UINT16_MAX) : 0) {}

    bool has(size_t count) const { return count * size_ <= rest_.size(); }
    // The low byte.
    uint8_t next() {
        const uint8_t value = rest_[size_ - 1];
        rest_ = rest_.subspan(size_);
        return value;
    }

    // Many files hold 8-bit levels in their two bytes. Only those whose header says otherwise are scaled down.
    uint8_t level() {
        if (wideMaximum_ == 0) return next();
        const uint32_t value = std::min<uint32_t>(BigEndian16(rest_.data()), wideMaximum_);
        next();
        return static_cast<uint8_t>((value * UINT8_MAX + wideMaximum_ / 2) / wideMaximum_);
    }

private:
    std::span<const uint8_t> rest_;
    size_t size_;
    uint32_t wideMaximum_;
};

// One channel of a row of interleaved pixels.
struct ChannelWriter {
    uint8_t* first;
    size_t step;
    size_t written = 0;

    void put(uint8_t value) { first[step * written++] = value; }
};

// A row may end early, and need not be ended once it is full.
Fault rle_expand(ValueReader in, ChannelWriter out, size_t width) {
    while (out.written < width) {
        if (!in.has(1)) return kCutShort;
        const uint8_t packet = in.next();
        const size_t count = packet & kPacketCount;
        if (count == 0) break;
        if (count > width - out.written) return "rle_expand: row too long\n";

        const bool literal = packet & kPacketIsLiteral;
        if (!in.has(literal ? count : 1)) return kCutShort;
        const uint8_t repeated = literal ? 0 : in.level();
        for (size_t i = 0; i < count; ++i) out.put(literal ? in.level() : repeated);
    }
    while (out.written < width) out.put(0);
    return nullptr;
}

Fault mem_getrow(const SgiImage& sgi, ChannelWriter out, uint32_t y, uint32_t z) {
    const uint64_t index =
        (sgi.dimension >= kOneChannel ? y : 0) + (sgi.dimension == kSeveralChannels ? z * sgi.ysize : 0);
    if (sgi.storage == kVerbatim) {
        ValueReader in(sgi, kHeaderSize + index * sgi.xsize * sgi.bytesPerValue);
        if (!in.has(sgi.xsize)) return kCutShort;
        while (out.written < sgi.xsize) out.put(in.level());
        return nullptr;
    }

    const uint64_t startEntry = kHeaderSize + index * kTableEntrySize;
    const uint64_t lengthEntry = startEntry + uint64_t{sgi.ysize} * sgi.zsize * kTableEntrySize;
    if (lengthEntry + kTableEntrySize > sgi.file.size()) return kCutShort;
    // A writer marks a row that it never wrote; that row is empty, and no fault of the file.
    if ((BigEndian32(&sgi.file[lengthEntry]) & kUnwrittenRowLength) == kUnwrittenRowLength) {
        while (out.written < sgi.xsize) out.put(0);
        return nullptr;
    }
    return rle_expand(ValueReader(sgi, BigEndian32(&sgi.file[startEntry])), out, sgi.xsize);
}

void Complain(ImageResult& result, const std::string& text) {
    result.messages.boxes.push_back({text, "Korvala: ReadImage"});
}

// A file cut short fails every row after the cut, and a header of a few bytes can claim thousands of rows: each box
// waits for the user, so one box tells every fault that the rows met, and the first rows that failed.
class RowFaults {
public:
    void add(uint32_t row, Fault fault) {
        if (std::ranges::find(faults_, fault) == faults_.end()) faults_.push_back(fault);
        if (count_ > 0 && lastRow_ == row) return;  // another channel of it
        lastRow_ = row;
        if (rows_.size() < kMostNamedRows) rows_.push_back(row);
        ++count_;
    }

    void tell(ImageResult& result) const {
        if (count_ == 0) return;
        std::string text;
        for (const Fault fault : faults_) text += fault;
        text += count_ == 1 ? "Row " : "Rows ";
        for (size_t i = 0; i < rows_.size(); ++i) {
            const bool last = i + 1 == rows_.size() && count_ == rows_.size();
            text += Format(i == 0 ? "%u" : last ? " and %u" : ", %u", rows_[i]);
        }
        if (count_ > rows_.size()) text += Format(" and %u more", static_cast<unsigned>(count_ - rows_.size()));
        text += " could not be read.\n";
        Complain(result, text);
    }

private:
    static constexpr size_t kMostNamedRows = 4;

    std::vector<Fault> faults_;
    std::vector<uint32_t> rows_;  // the first that failed, from the bottom up
    uint32_t lastRow_ = 0;
    size_t count_ = 0;
};

// A row that cannot be read is black in the channel that failed, and the rows after it are read all the same.
void ReadRows(const SgiImage& sgi, ImageResult& result) {
    Image& image = result.image;
    const size_t components = image.components;
    RowFaults faults;
    for (uint32_t y = 0; y < sgi.ysize; ++y) {
        for (uint32_t z = 0; z < components; ++z) {
            const ChannelWriter channel{ImageRow(image, y) + z, components};
            if (const Fault fault = mem_getrow(sgi, channel, y, z)) {
                for (ChannelWriter blank = channel; blank.written < sgi.xsize;) blank.put(0);
                faults.add(y, fault);
            }
        }
    }
    faults.tell(result);
}

void Decode(std::span<const uint8_t> file, ImageResult& result) {
    if (file.size() < kHeaderSize) return Complain(result, kCutShort);
    const SgiImage sgi = ReadHeader(file);
    const int components = sgi.zsize < 3 ? 1 : std::min<int>(sgi.zsize, 4);
    const char* kind = components == 1 ? "Grayscale" : components == 3 ? "RGB" : "RGBA";
    result.image.info = Format("%dx%d %s SGI", sgi.xsize, sgi.ysize, kind);
    ImageStatus(result, "%s", result.image.info.c_str());

    if (const Fault fault = CheckHeader(sgi)) return Complain(result, fault);
    if (AllocImage(result.image, sgi.xsize, sgi.ysize, components)) ReadRows(sgi, result);
}

}  // namespace

ImageResult ReadSGIImage(const ImageFile& file) {
    ImageResult result;
    Decode(file.bytes, result);
    return result;
}

}  // namespace korvala
