// The texture list and its OpenGL objects, in whichever flavour the driver offers: texture objects of OpenGL 1.1, those
// of the extension, or one display list per texture.
#pragma once

#include <span>
#include <string_view>

#include "instance/instance.h"

namespace korvala {

// A texture of this name is a live video on other platforms. Here it gets an entry but no image, and is not fetched.
inline constexpr std::string_view kVideoTextureName = "divo:";

inline constexpr int kLookupTextureSize = 128;

// These need the context current.
void CreateLookupTextures(WndProp* wp);
// Appends an entry and makes its GL object. Null when the list is full.
TextureRecord* AddTexture(WndProp* wp, std::string_view name);
void BindTexture(WndProp* wp, unsigned glName);
// Uploads every decoded image that OpenGL does not hold yet.
void UploadTextures(WndProp* wp);
void DeleteTextures(PluginInstance* inst);

// Whether the entry is an image of the document. The lookup textures and the video are the plug-in's own, and have no
// address that a browser could open.
bool IsDocumentImage(const PluginInstance* inst, int index);

// Whether every texture that was asked of the browser has come or failed.
bool AllTexturesArrived(const PluginInstance* inst);

// Brings the lookup textures of illuminated lines into line with the lights.
void UpdateIlluminationTextures(PluginInstance* inst);

struct LineIllumination {
    double ambient, diffuse, specular;  // 0..1
    double frontness;                   // the cosine between the headlight and the line of sight
};

// Row i stands for the cosine between a line and the light, column j for that between the line and the line of sight.
void ComputeIlluminationTextures(std::span<uint8_t> diffuse, std::span<uint8_t> specular,
                                 const LineIllumination& light);

}  // namespace korvala
