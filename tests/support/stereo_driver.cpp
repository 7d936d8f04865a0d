/*
 * Puts its own functions between the module and OpenGL, and lets one global record decide which
 * stereo abilities they report. Calls to the extension are logged there. Stereo buffers are
 * imitated on an ordinary front and back buffer: both eyes are drawn into the same one, and the
 * right eye's picture is copied aside when drawing moves on from it. A later read of the right
 * buffer is served from that copy.
 */
#include "support/stereo_driver.h"

#include <windows.h>

#include <map>
#include <string_view>
#include <utility>

#include "platform/gl.h"
#include "support/imports.h"
#include "support/picture.h"

namespace korvala::test {
namespace {

StereoDriver driver;
GLenum drawBuffer, readBuffer;    // as the module named them
std::vector<Pixel> rightPicture;  // from before the left eye was drawn over it

BOOL WINAPI QueryStereo(int mode) {
    driver.calls.push_back("query " + std::to_string(mode));
    return driver.videoMode;
}

BOOL WINAPI SetStereoMode(int mode, uint32_t info[4]) {
    driver.calls.push_back("mode " + std::to_string(mode));
    info[2] = driver.height;
    info[3] = driver.blankLines;
    // The caller must have put the size of the array, 16 bytes, into the first element. Otherwise
    // the call reports failure, though the two values are filled in all the same.
    return info[0] == 4 * sizeof(uint32_t);
}

BOOL WINAPI EnableStereo() {
    driver.calls.push_back("enable");
    return TRUE;
}

BOOL WINAPI DisableStereo() {
    driver.calls.push_back("disable");
    return TRUE;
}

BOOL WINAPI DisplayStereoSupport(DWORD, DWORD, DWORD bits, DWORD) {
    return bits == 16;
}

template <typename Function>
void* Address(Function* function) {
    return reinterpret_cast<void*>(function);
}

void* WINAPI GetEntryPoint(const char* name) {
    static const std::map<std::string_view, void*> kEntryPoints = {
        {"glQueryStereoEXT", Address(QueryStereo)},
        {"glSetStereoModeEXT", Address(SetStereoMode)},
        {"glEnableStereoEXT", Address(EnableStereo)},
        {"glDisableStereoEXT", Address(DisableStereo)},
        {"glDisplayStereoSupportEXT", Address(DisplayStereoSupport)},
    };
    // Keys are compared by their text, so the caller's pointer does not matter. With the entry
    // points switched off, even the extension's names go to the real driver.
    return driver.entryPoints && kEntryPoints.contains(name) ? kEntryPoints.at(name) : Address(wglGetProcAddress(name));
}

const char* WINAPI GetString(GLenum name) {
    const auto* real = reinterpret_cast<const char*>(glGetString(name));
    if (name != GL_EXTENSIONS || !driver.extension) return real;
    // Built once, from the real list at the first such call. Being static, it keeps the returned
    // pointer valid.
    static const std::string kExtensions = real + std::string(" GL_EXT_dimd_stereo");
    return kExtensions.c_str();
}

bool IsStereoBuffer(GLenum buffer) {
    // The four constants are consecutive: front left, front right, back left, back right.
    // RealBuffer relies on this order too.
    return buffer >= GL_FRONT_LEFT && buffer <= GL_BACK_RIGHT;
}

bool IsRightBuffer(GLenum buffer) {
    return buffer == GL_FRONT_RIGHT || buffer == GL_BACK_RIGHT;
}

GLenum RealBuffer(GLenum buffer) {
    return !IsStereoBuffer(buffer) ? buffer : buffer >= GL_BACK_LEFT ? GL_BACK : GL_FRONT;
}

void WINAPI GetIntegers(GLenum name, GLint* values) {
    glGetIntegerv(name, values);
    if (name == GL_STEREO) *values = driver.quadBuffer;
    // Gives back the name that the module chose, not the real buffer behind it. Code that saves
    // and restores the read buffer would otherwise lose the eye.
    if (name == GL_READ_BUFFER && IsStereoBuffer(readBuffer)) *values = readBuffer;
}

void KeepRightPicture() {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const auto [x, y, width, height] = viewport;
    rightPicture.resize(width * height);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // A pixel has three bytes, so a row of 201 takes 603. The default alignment of 4 would pad it
    // to 604 and shift the rows after it. The surrounding push and pop keep the module's own
    // setting.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, rightPicture.data());
    glPopClientAttrib();
}

void WINAPI DrawBuffer(GLenum buffer) {
    // Compares the old buffer with the new one: going from right to left makes the copy, from
    // right to right does not. It has to happen before the next drawing covers the picture.
    if (IsRightBuffer(std::exchange(drawBuffer, buffer)) && !IsRightBuffer(buffer)) KeepRightPicture();
    if (IsStereoBuffer(buffer)) driver.stereoBuffersDrawn.push_back(buffer);
    glDrawBuffer(RealBuffer(buffer));
}

void WINAPI ReadBuffer(GLenum buffer) {
    readBuffer = buffer;
    glReadBuffer(RealBuffer(buffer));
}

// Only a finished picture is read without its alpha.
void WINAPI ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels) {
    if (!IsRightBuffer(readBuffer) || format != GL_RGB) return glReadPixels(x, y, width, height, format, type, pixels);
    ASSERT_EQ(width * height, std::ssize(rightPicture)) << "only the whole picture is kept";
    std::ranges::copy(rightPicture, static_cast<Pixel*>(pixels));
}

}  // namespace

StereoDriver& InstallStereoDriver(const StereoDriver& abilities) {
    RedirectImport("wglGetProcAddress", Address(GetEntryPoint));
    RedirectImport("glGetString", Address(GetString));
    RedirectImport("glGetIntegerv", Address(GetIntegers));
    RedirectImport("glDrawBuffer", Address(DrawBuffer));
    RedirectImport("glReadBuffer", Address(ReadBuffer));
    RedirectImport("glReadPixels", Address(ReadPixels));
    // Assigning also replaces the recorded calls and buffers. The reference is to the global
    // record, so a test can change abilities later and read the log.
    return driver = abilities;
}

}  // namespace korvala::test
