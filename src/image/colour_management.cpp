// Wine's TranslateBitmapBits ignores strides, leaves the fourth byte of a pixel alone and misreads CMYK. So it only
// ever gets one row of RGB words, and everything else goes through TranslateColors; Windows is content with both.

#include "image/colour_management.h"

#include <windows.h>

// This header needs <windows.h> before it.
#include <icm.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "image/alpha.h"
#include "instance/numbers.h"
#include "instance/settings.h"

namespace korvala {
namespace {

constexpr char kDefaultRgbProfile[] = "sRGB Color Space Profile.icm";
constexpr char kDefaultCmykProfile[] = "eucmyk06.icm";
constexpr size_t kMaxCmsInfo = 127;
constexpr size_t kLevels = kFullLevel + 1;
constexpr uint32_t kWideStep = 0x101;  // from one level of 8 bits to the next, in 16 bits

// The four letters by which a profile names a tag or a colour space.
constexpr DWORD Signature(std::string_view letters) {
    return letters[0] << 24 | letters[1] << 16 | letters[2] << 8 | letters[3];
}

struct CloseProfile {
    void operator()(HPROFILE profile) const { CloseColorProfile(profile); }
};

using Profile = std::unique_ptr<void, CloseProfile>;
using Transform = std::shared_ptr<void>;

Profile OpenProfile(DWORD type, const void* data, size_t size, DWORD sharing) {
    PROFILE source{type, const_cast<void*>(data), static_cast<DWORD>(size)};
    return Profile(OpenColorProfileA(&source, PROFILE_READ, sharing, OPEN_EXISTING));
}

Profile OpenProfileFile(const std::string& name) {
    return OpenProfile(PROFILE_FILENAME, name.c_str(), name.size(), FILE_SHARE_READ);
}

// Empty when the profile has no such element.
std::vector<uint8_t> ReadElement(const Profile& profile, DWORD tag) {
    constexpr DWORD kMaxElementSize = 1 << 20;
    DWORD size = 0;
    BOOL shared;
    GetColorProfileElement(profile.get(), tag, 0, &size, nullptr, &shared);
    if (size == 0 || size > kMaxElementSize) return {};
    std::vector<uint8_t> element(size);
    if (!GetColorProfileElement(profile.get(), tag, 0, &size, element.data(), &shared)) return {};
    return element;
}

// Up to version 2 of the format: the element's type, a reserved word, a length, and the text with a zero at its end.
std::string PlainText(std::span<const uint8_t> element) {
    constexpr size_t kTextOffset = 12;
    const auto text = element.subspan(std::min(kTextOffset, element.size()));
    return {text.begin(), std::ranges::find(text, 0)};
}

// From version 4 on: a list of translations in big-endian UTF-16. The first is taken, as far as Latin-1 can show it.
std::string FirstTranslation(std::span<const uint8_t> element) {
    constexpr size_t kLengthField = 20, kOffsetField = 24;
    if (element.size() < kOffsetField + sizeof(uint32_t)) return {};
    auto units = element.subspan(std::min<size_t>(BigEndian32(&element[kOffsetField]), element.size()));
    units = units.first(std::min<size_t>(BigEndian32(&element[kLengthField]), units.size()));
    std::string text;
    for (; units.size() >= sizeof(char16_t); units = units.subspan(sizeof(char16_t))) {
        const uint16_t unit = BigEndian16(units.data());
        if (unit == 0) break;
        text += unit <= UINT8_MAX ? static_cast<char>(unit) : '?';
    }
    return text;
}

// Sets cmsInfo to the introduction and the profile's own description, if it has one.
void Describe(const Profile& profile, const std::string& introduction, Image& image) {
    const std::vector<uint8_t> element = ReadElement(profile, Signature("desc"));
    if (element.size() < sizeof(DWORD)) return;
    const bool translated = BigEndian32(element.data()) == Signature("mluc");
    const std::string description = translated ? FirstTranslation(element) : PlainText(element);
    image.cmsInfo = (introduction + ": " + description).substr(0, kMaxCmsInfo);
}

std::string ColourDirectory() {
    constexpr size_t kMaxPath = 4096;
    char path[kMaxPath];
    DWORD size = sizeof path;
    return GetColorDirectoryA(nullptr, path, &size) ? path : "<unknown>";
}

Profile OpenSourceProfile(bool cmyk, std::span<const uint8_t> embedded, ImageResult& result) {
    if (embedded.empty()) {
        result.image.cmsInfo = "no ICC profile embedded";
    } else if (Profile profile = OpenProfile(PROFILE_MEMBUFFER, embedded.data(), embedded.size(), 0)) {
        Describe(profile, Format("embedded %sprofile", cmyk ? "CMYK " : ""), result.image);
        return profile;
    }

    const char* name = cmyk ? kDefaultCmykProfile : kDefaultRgbProfile;
    const char* space = cmyk ? "CMYK" : "RGB";
    Profile profile = OpenProfileFile(name);
    if (profile) {
        Describe(profile, Format("Default %s profile \"%s\"", space, name), result.image);
    } else {
        result.messages.boxes.push_back(
            {Format("No ICC profile embedded in this %s image.\nCan't open default source profile %s\n"
                    "Please install it in your color profile path\n%s",
                    space, name, ColourDirectory().c_str())});
    }
    return profile;
}

bool Describes(const Profile& profile, std::string_view colourSpace) {
    PROFILEHEADER header;
    return GetColorProfileHeader(profile.get(), &header) && header.phDataColorSpace == Signature(colourSpace);
}

// Not every system notices that a profile is for other colours than it is given, and the result would be noise.
Transform CreateTransform(const Profile& source, std::string_view sourceSpace, const Profile& monitor) {
    HPROFILE profiles[] = {source.get(), monitor.get()};
    DWORD intent = INTENT_PERCEPTUAL;
    const bool fitting = Describes(source, sourceSpace) && Describes(monitor, "RGB ");
    HTRANSFORM transform =
        fitting ? CreateMultiProfileTransform(profiles, std::size(profiles), &intent, 1, BEST_MODE, INDEX_DONT_CARE)
                : nullptr;
    if (transform) return Transform(transform, DeleteColorTransform);
    std::fprintf(stderr, "TIFF-CMS: Can't create CMS transformation: error %d\n",
                 static_cast<int>(fitting ? GetLastError() : ERROR_INVALID_PROFILE));
    return nullptr;
}

bool Applied(BOOL success) {
    if (!success) {
        std::fprintf(stderr, "TIFF-CMS: Can't apply CMS transformation (error %d).\n",
                     static_cast<int>(GetLastError()));
    }
    return success;
}

WORD Widen(size_t level) {
    return static_cast<WORD>(level * kWideStep);
}

// Fills the colours with what the transform makes of colourAt(0), colourAt(1) and so on.
template <typename ColourAt>
bool TranslateEach(const Transform& transform, COLORTYPE type, std::span<uint32_t> colours, ColourAt colourAt) {
    const auto narrow = [](WORD level) { return (level + kWideStep / 2) / kWideStep; };
    constexpr size_t kBatch = 256;
    std::array<COLOR, kBatch> in{}, out{};
    for (size_t first = 0; first < colours.size(); first += kBatch) {
        const size_t count = std::min(kBatch, colours.size() - first);
        for (size_t i = 0; i < count; ++i) in[i] = colourAt(first + i);
        if (!Applied(
                TranslateColors(transform.get(), in.data(), static_cast<DWORD>(count), type, out.data(), COLOR_RGB))) {
            return false;
        }
        for (size_t i = 0; i < count; ++i) {
            colours[first + i] = PackRgba(narrow(out[i].rgb.red), narrow(out[i].rgb.green), narrow(out[i].rgb.blue));
        }
    }
    return true;
}

// A profile speaks of colours, not of the part of them that shows: the raster's alpha is divided out before the
// transform and multiplied in again after it.
ColourTransform FromRgba(Transform transform) {
    return [transform](const uint32_t* row, std::span<uint32_t> colours) {
        constexpr size_t kBatch = 256;
        std::array<uint32_t, kBatch> translated;
        std::transform(row, row + colours.size(), colours.begin(), StraightWord);
        for (size_t first = 0; first < colours.size(); first += kBatch) {
            const std::span<uint32_t> batch = colours.subspan(first, std::min(kBatch, colours.size() - first));
            const auto width = static_cast<DWORD>(batch.size()), stride = static_cast<DWORD>(batch.size_bytes());
            if (!Applied(TranslateBitmapBits(transform.get(), batch.data(), BM_xBGRQUADS, width, 1, stride,
                                             translated.data(), BM_xBGRQUADS, stride, nullptr, 0))) {
                return false;
            }
            for (size_t x = 0; x < batch.size(); ++x) {
                batch[x] = PremultipliedWord((translated[x] & ~kAlphaMask) | (batch[x] & kAlphaMask));
            }
        }
        return true;
    };
}

ColourTransform FromCmyk(Transform transform) {
    return [transform](const uint32_t* row, std::span<uint32_t> colours) {
        return TranslateEach(transform, COLOR_CMYK, colours, [row](size_t x) {
            const auto inks = std::bit_cast<Inks>(row[x]);
            return COLOR{.cmyk = {Widen(inks.cyan), Widen(inks.magenta), Widen(inks.yellow), Widen(inks.black)}};
        });
    };
}

// There are so few greys that each is translated once. For an RGB profile they are colours with three equal parts.
ColourTransform FromGrey(const Transform& transform, bool greyProfile) {
    std::array<uint32_t, kLevels> table;
    const auto greyAt = [greyProfile](size_t level) {
        const WORD wide = Widen(level);
        return greyProfile ? COLOR{.gray = {wide}} : COLOR{.rgb = {wide, wide, wide}};
    };
    if (!TranslateEach(transform, greyProfile ? COLOR_GRAY : COLOR_RGB, table, greyAt)) return nullptr;
    return [table](const uint32_t* row, std::span<uint32_t> colours) {
        const auto* levels = reinterpret_cast<const uint8_t*>(row);
        std::transform(levels, levels + colours.size(), colours.data(), [&](uint8_t level) { return table[level]; });
        return true;
    };
}

}  // namespace

ColourTransform OpenColourTransform(RasterKind kind, std::span<const uint8_t> embeddedProfile, ImageResult& result) {
    const bool cmyk = kind == RasterKind::Cmyk;
    const Profile source = OpenSourceProfile(cmyk, embeddedProfile, result);
    if (!source) return nullptr;
    const Profile monitor = OpenProfileFile(settings.monitorProfile);
    if (!monitor) {
        result.messages.boxes.push_back({"Can't open default destination profile " + settings.monitorProfile});
        return nullptr;
    }

    const bool greyProfile = kind == RasterKind::Grey && Describes(source, "GRAY");
    const Transform transform = CreateTransform(source, cmyk ? "CMYK" : greyProfile ? "GRAY" : "RGB ", monitor);
    if (!transform) return nullptr;
    if (kind == RasterKind::Grey) return FromGrey(transform, greyProfile);
    return cmyk ? FromCmyk(transform) : FromRgba(transform);
}

}  // namespace korvala
