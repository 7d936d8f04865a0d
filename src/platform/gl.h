// OpenGL 1.1 and GLU without <windows.h>, the few later names that we use, and the extension entry points.
#pragma once

#ifdef _WIN32
#define KORVALA_GL_CALL __stdcall
#else
#define KORVALA_GL_CALL
#endif

// The system's GL headers include <windows.h> unless they find these three defined.
#if defined(_WIN32) && !defined(APIENTRY)
#include <cstddef>
#define APIENTRY __stdcall
#define CALLBACK __stdcall
#define WINGDIAPI __declspec(dllimport)
#include <GL/gl.h>
#include <GL/glu.h>
#undef APIENTRY
#undef CALLBACK
#undef WINGDIAPI
#else
#include <GL/gl.h>
#include <GL/glu.h>
#endif

#ifndef GL_TEXTURE0_ARB
#define GL_TEXTURE0_ARB 0x84C0
#define GL_TEXTURE1_ARB 0x84C1
#endif
#ifndef GL_MULTISAMPLE
#define GL_MULTISAMPLE 0x809D
#define GL_SAMPLES 0x80A9
#endif

namespace korvala {

// Resolved when a context is created; null where the driver lacks one.
struct GLExtensionProcs {
    void(KORVALA_GL_CALL* glVertexPointerEXT)(GLint size, GLenum type, GLsizei stride, GLsizei count, const void*);
    void(KORVALA_GL_CALL* glNormalPointerEXT)(GLenum type, GLsizei stride, GLsizei count, const void*);
    void(KORVALA_GL_CALL* glTexCoordPointerEXT)(GLint size, GLenum type, GLsizei stride, GLsizei count, const void*);
    void(KORVALA_GL_CALL* glDrawArraysEXT)(GLenum mode, GLint first, GLsizei count);
    void(KORVALA_GL_CALL* glBindTextureEXT)(GLenum target, GLuint name);
    void(KORVALA_GL_CALL* glGenTexturesEXT)(GLsizei count, GLuint* names);
    void(KORVALA_GL_CALL* glDeleteTexturesEXT)(GLsizei count, const GLuint* names);
    void(KORVALA_GL_CALL* glMultiTexCoord3fvARB)(GLenum unit, const GLfloat* coordinates);
    void(KORVALA_GL_CALL* glActiveTextureARB)(GLenum unit);
};

inline GLExtensionProcs glProcs{};

inline void SetGLCapability(GLenum capability, bool on) {
    on ? glEnable(capability) : glDisable(capability);
}

inline int GLInteger(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

inline const char* GLString(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace korvala
