/*
 * Builds one-line reports on transfer, rendering and the OpenGL visual from figures kept in the
 * instance or asked of the driver, and passes them to the browser's status line.
 */
#include "command/status_lines.h"

#include <cinttypes>
#include <optional>

#include "instance/text.h"
#include "platform/browser.h"
#include "platform/gl.h"
#include "platform/gl_context.h"

namespace korvala {
namespace {

// 8 bits to the byte over a million: 1000000 bytes in 2 s give 4 Mbit/s.
constexpr double kMegabitsPerByte = 8e-6;
// Shown in place of a sample count when the extension is absent, so that it differs from a
// reported 0.
constexpr int kNoMultisampling = -1;

// Count and entry are read under one lock, so that they belong together; without a stream the
// length is 0.
uint32_t LastStreamLength(PluginInstance* inst) {
    const LockGuard locked = LockInstance(inst);
    return inst->streamCount > 0 ? inst->streams[inst->streamCount - 1].length : 0;
}

// OpenGL answers only for a current context, so nothing is returned when this one cannot be made
// current.
std::optional<std::string> DescribeVisual(const WndProp& wp) {
    const CurrentContext current(wp.hdc, wp.hglrc);
    if (!current) return std::nullopt;
    const int red = GLInteger(GL_RED_BITS), green = GLInteger(GL_GREEN_BITS), blue = GLInteger(GL_BLUE_BITS);
    return Format("%s - %s - %s - %s buffer: %dx%dx%d (%d/%d/%d) zbuffer: %d samples: %d", GLString(GL_VENDOR),
                  GLString(GL_RENDERER), GLString(GL_VERSION), GLInteger(GL_DOUBLEBUFFER) ? "double" : "single",
                  wp.width, wp.height, red + green + blue, red, green, blue, GLInteger(GL_DEPTH_BITS),
                  HasMultisampleExtension(wp.This) ? GLInteger(GL_SAMPLES) : kNoMultisampling);
}

}  // namespace

void ShowTransferStats(PluginInstance* inst) {
    const double seconds = inst->transferTime;
    // The time is a divisor below, so 0 means there is no rate to show yet.
    if (seconds == 0) return;
    const uint32_t bytes = LastStreamLength(inst);
    const int64_t primitives = inst->pWndProp->primitiveCount;
    NPN_Status(inst->npp,
               Format("%u Bytes, %" PRId64 " Prim., Transfer: %.3f s (%.1f Prim./s, %.3f Mbit/s), %d Paints", bytes,
                      primitives, seconds, primitives / seconds, bytes * kMegabitsPerByte / seconds, inst->paintCount));
}

void ShowRendererStats(PluginInstance* inst) {
    const double seconds = inst->pWndProp->renderTime;
    if (inst->fullScreen || seconds == 0) return;
    // Counts what ReceivedBytes reports, where the transfer line takes the length of the last
    // stream alone.
    const int64_t bytes = ReceivedBytes(inst), primitives = inst->pWndProp->primitiveCount;
    NPN_Status(inst->npp, Format("%" PRId64 " Bytes, %" PRId64 " Prim., Renderer: %.4f s (%.1f Prim./s, %.2f Mbit/s)",
                                 bytes, primitives, seconds, primitives / seconds, bytes * kMegabitsPerByte / seconds));
}

void ShowGLInfo(PluginInstance* inst) {
    if (const std::optional<std::string> line = DescribeVisual(inst->mainWndProp)) NPN_Status(inst->npp, *line);
}

}  // namespace korvala
