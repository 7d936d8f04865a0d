// What the renderer needs of the window system. A context is current only within a scope, never between messages.
#pragma once

#include "platform/handles.h"

namespace korvala {

class [[nodiscard]] CurrentContext {
public:
    CurrentContext(DeviceContextHandle dc, GLContextHandle context);
    ~CurrentContext();
    CurrentContext(const CurrentContext&) = delete;
    CurrentContext& operator=(const CurrentContext&) = delete;

    // False when a handle is missing or the driver refused.
    explicit operator bool() const { return current_; }

private:
    bool current_;
};

void SwapContextBuffers(DeviceContextHandle dc);
void DeleteContext(GLContextHandle context);

// Leaves the size as it is when there is no such window.
void ReadClientSize(WindowHandle window, int& width, int& height);

}  // namespace korvala
