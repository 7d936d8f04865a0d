#include "render/textures.h"

#include "image/alpha.h"
#include "image/image_reader.h"
#include "instance/pixels.h"
#include "instance/settings.h"
#include "platform/gl.h"
#include "render/lights.h"
#include "render/pixel_transfer.h"
#include "render/texture_scaling.h"

namespace korvala {
namespace {

constexpr size_t kLookupTextureBytes = size_t{kLookupTextureSize} * kLookupTextureSize;

enum class Flavour { TextureObjects, ExtensionObjects, DisplayLists };

Flavour TextureFlavour() {
    if (settings.openglTextureObjectActive) return Flavour::TextureObjects;
    return settings.extTextureObjectActive ? Flavour::ExtensionObjects : Flavour::DisplayLists;
}

void CreateTextureObject(TextureRecord& texture) {
    switch (TextureFlavour()) {
        case Flavour::TextureObjects: glGenTextures(1, &texture.glName); break;
        case Flavour::ExtensionObjects: glProcs.glGenTexturesEXT(1, &texture.glName); break;
        case Flavour::DisplayLists: texture.glName = glGenLists(1); break;
    }
}

void SpecifyImage(const Image& image, int width, int height, const uint8_t* pixels, int level = 0) {
    glTexImage2D(GL_TEXTURE_2D, level, image.components, width, height, 0, PixelFormat(image), GL_UNSIGNED_BYTE,
                 pixels);
}

int PowerOfTwoSize(int size, int limit) {
    int power = 1;
    while (power < size && power <= limit / 2) power *= 2;
    return power;
}

// What a texture costs beside the pixels that it keeps, in bytes. The driver keeps every level as a word a texel, and
// while the levels of a mipmap gather it holds the first of them twice; the memory of that second copy stays with the
// process afterwards. A display list holds the image once more, as it was given. On the way there is the picture at
// the texture's size, when that is another, or a block for the smaller levels, which we give back.
struct Copies {
    uint64_t peak;  // while the texture is being specified
    uint64_t kept;  // by OpenGL afterwards
};

Copies CopiesCost(const Image& image, int width, int height, bool mipmaps, bool intoList) {
    const uint64_t texels = static_cast<uint64_t>(width) * height;
    const uint64_t levels = mipmaps ? texels + texels / 3 : texels;
    const bool scaled = width != image.width || height != image.height;
    const uint64_t copy = scaled ? texels * image.components : mipmaps ? texels * image.components / 4 : 0;
    const uint64_t driver = levels * sizeof(uint32_t), gathering = mipmaps ? texels * sizeof(uint32_t) : 0;
    const uint64_t list = intoList ? levels * image.components : 0;
    return {.peak = copy + driver + gathering + list, .kept = driver + gathering + list};
}

struct TextureSize {
    int width, height;
};

// Halves the longer side until the copies fit what the picture may still take, or the texture is a single texel.
TextureSize SizeOfTexture(const Image& image, bool mipmaps, bool intoList, uint64_t room) {
    const int driverLimit = GLInteger(GL_MAX_TEXTURE_SIZE);
    const int widthLimit = mipmaps ? driverLimit : std::min(settings.maxTextureWidth, driverLimit);
    const int heightLimit = mipmaps ? driverLimit : std::min(settings.maxTextureHeight, driverLimit);
    TextureSize size{PowerOfTwoSize(image.width, widthLimit), PowerOfTwoSize(image.height, heightLimit)};
    while (size.width * size.height > 1 && CopiesCost(image, size.width, size.height, mipmaps, intoList).peak > room) {
        (size.width >= size.height ? size.width : size.height) /= 2;
    }
    return size;
}

// The levels of a mipmap from this one down to a single texel, each made from the one before in the same block.
void SpecifyLevels(const Image& image, int level, int width, int height, uint8_t* pixels) {
    for (;; ++level) {
        SpecifyImage(image, width, height, pixels, level);
        if (width == 1 && height == 1) return;
        HalvePixels(pixels, width, height, image.components);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
}

// At a size of powers of two within the driver's limits and what the picture may take; without mipmaps, within the
// configured limits too. A picture whose copies cannot be had is left without an image.
void SpecifyScaledImage(const Image& image, TextureSize size, bool mipmaps) {
    const auto [width, height] = size;
    const bool scaled = width != image.width || height != image.height;
    if (!scaled && (!mipmaps || (width == 1 && height == 1))) {
        return SpecifyImage(image, width, height, image.pixels.get());
    }

    MemoryBlock copy;
    if (scaled) {
        if (!ResizePixels(copy, width, height, image.components)) return;
        ScalePixels(image, width, height, copy.get());
        return mipmaps ? SpecifyLevels(image, 0, width, height, copy.get())
                       : SpecifyImage(image, width, height, copy.get());
    }
    // The first level is the picture itself, and the others are made in a block of the second's size.
    SpecifyImage(image, width, height, image.pixels.get());
    const int halfWidth = std::max(width / 2, 1), halfHeight = std::max(height / 2, 1);
    if (!ResizePixels(copy, halfWidth, halfHeight, image.components)) return;
    ScalePixels(image, halfWidth, halfHeight, copy.get());
    SpecifyLevels(image, 1, halfWidth, halfHeight, copy.get());
}

// The copies share the picture's budget with its pixels, and the total of all pictures with every other: the texture
// holds what they may take while it is specified, and afterwards what OpenGL keeps. One that cannot have even a single
// texel is left without an image.
void UploadTexture(WndProp* wp, TextureRecord& texture, bool direct) {
    // The texture environment multiplies the texel's colour and its alpha by those of the fragment, and the blend
    // multiplies the colour by the alpha once more: the one form that comes out right in every mode, under every
    // material and with blending on or off is a texel that does not carry its alpha already.
    StraightenAlpha(texture.image);
    const Image& image = texture.image;
    const bool intoList = TextureFlavour() == Flavour::DisplayLists;
    const bool mipmaps = !direct && settings.useMipMap != 0;
    TextureSize size{image.width, image.height};
    bool fits = true;
    if (!direct) {
        // The image that OpenGL holds now is given up as the new one comes.
        texture.copies.shrinkTo(0);
        const uint64_t room = texture.copies.reserveUpTo(kImageBudget - std::min(ImageBytes(image), kImageBudget));
        size = SizeOfTexture(image, mipmaps, intoList, room);
        fits = CopiesCost(image, size.width, size.height, mipmaps, intoList).peak <= room;
    }

    intoList ? glNewList(texture.glName, GL_COMPILE) : BindTexture(wp, texture.glName);
    UseTightPixelRows();
    if (direct) {
        SpecifyImage(image, image.width, image.height, image.pixels.get());
    } else if (fits) {
        SpecifyScaledImage(image, size, mipmaps);
        texture.copies.shrinkTo(CopiesCost(image, size.width, size.height, mipmaps, intoList).kept);
    } else {
        SpecifyImage(image, 0, 0, nullptr);
        texture.copies.shrinkTo(0);
    }
    if (intoList) glEndList();
}

uint8_t LookupByte(double value) {
    return static_cast<uint8_t>(Truncate(std::clamp(value, 0.0, 1.0) * 255 + 0.5));
}

}  // namespace

void CreateLookupTextures(WndProp* wp) {
    for (const char* name : {"isl0:", "isl1:"}) {
        Image& image = AddTexture(wp, name)->image;
        image.width = image.height = kLookupTextureSize;
        image.components = 1;
        if (ReallocMemory(image.pixels, kLookupTextureBytes)) std::fill_n(image.pixels.get(), kLookupTextureBytes, 0);
    }
    UpdateIlluminationTextures(wp->This);
}

TextureRecord* AddTexture(WndProp* wp, std::string_view name) {
    PluginInstance* inst = wp->This;
    if (inst->textureCount == kMaxTextures) return nullptr;
    TextureRecord& texture = inst->textures[inst->textureCount++];
    texture.name = name;
    CreateTextureObject(texture);
    return &texture;
}

void BindTexture(WndProp* wp, unsigned glName) {
    switch (TextureFlavour()) {
        case Flavour::TextureObjects: glBindTexture(GL_TEXTURE_2D, glName); break;
        case Flavour::ExtensionObjects: glProcs.glBindTextureEXT(GL_TEXTURE_2D, glName); break;
        case Flavour::DisplayLists:
            // A list without an image would leave the last one in force, and an empty image switches texturing off.
            glTexImage2D(GL_TEXTURE_2D, 0, 1, 0, 0, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, nullptr);
            if (glName != 0) glCallList(glName);
            break;
    }
    wp->boundTexture = glName;
}

void UploadTextures(WndProp* wp) {
    PluginInstance* inst = wp->This;
    if (!inst->texturing) return;
    for (int index = 0; index < inst->textureCount; ++index) {
        TextureRecord& texture = inst->textures[index];
        if (texture.loaded) continue;
        if (texture.image.pixels) UploadTexture(wp, texture, index < kLookupTextureCount);
        texture.loaded = texture.image.pixels || texture.name == kVideoTextureName;
    }
}

void DeleteTextures(PluginInstance* inst) {
    for (TextureRecord& texture : std::span(inst->textures).first(inst->textureCount)) {
        switch (TextureFlavour()) {
            case Flavour::TextureObjects: glDeleteTextures(1, &texture.glName); break;
            case Flavour::ExtensionObjects: glProcs.glDeleteTexturesEXT(1, &texture.glName); break;
            case Flavour::DisplayLists: glDeleteLists(texture.glName, 1); break;
        }
        texture = {};
    }
    inst->textureCount = 0;
}

bool IsDocumentImage(const PluginInstance* inst, int index) {
    return index >= kLookupTextureCount && index < inst->textureCount &&
           inst->textures[index].name != kVideoTextureName;
}

bool AllTexturesArrived(const PluginInstance* inst) {
    return std::ranges::none_of(inst->textures, &TextureRecord::awaited);
}

void UpdateIlluminationTextures(PluginInstance* inst) {
    TextureRecord& diffuse = inst->textures[kDiffuseLookupTexture];
    TextureRecord& specular = inst->textures[kSpecularLookupTexture];
    if (!inst->illuminateLines || !diffuse.image.pixels || !specular.image.pixels) return;

    const double head = LightLevel(inst->headLight, inst->headLightIntensity);
    ComputeIlluminationTextures({diffuse.image.pixels.get(), kLookupTextureBytes},
                                {specular.image.pixels.get(), kLookupTextureBytes},
                                {.ambient = LightLevel(inst->ambientLight, inst->ambientLightIntensity),
                                 .diffuse = head,
                                 .specular = head * LightLevel(inst->specularLight, inst->specularLightIntensity),
                                 .frontness = std::max(HeadLightDirection(inst).z, 0.0f)});
    diffuse.loaded = specular.loaded = false;
}

void ComputeIlluminationTextures(std::span<uint8_t> diffuse, std::span<uint8_t> specular,
                                 const LineIllumination& light) {
    constexpr double kDiffuseExponent = 2;  // makes up for lines looking too bright
    constexpr double kShininess = 64;
    const auto cosine = [](int index) { return 2.0 * index / (kLookupTextureSize - 1) - 1; };
    const auto sine = [&](int index) { return std::sqrt(1 - cosine(index) * cosine(index)); };
    for (int i = 0; i < kLookupTextureSize; ++i) {
        const uint8_t shade =
            LookupByte(light.ambient + light.diffuse * light.frontness * std::pow(sine(i), kDiffuseExponent));
        for (int j = 0; j < kLookupTextureSize; ++j) {
            const double reflection = std::max(0.0, sine(i) * sine(j) - cosine(i) * cosine(j));
            diffuse[i * kLookupTextureSize + j] = shade;
            specular[i * kLookupTextureSize + j] = LookupByte(light.specular * std::pow(reflection, kShininess));
        }
    }
}

}  // namespace korvala
