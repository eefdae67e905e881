// The GL the device is written against: OpenGL 3.3 core through libepoxy on
// the desktop; OpenGL ES 3.0 (WebGL 2) in the browser, whose differences the
// device's few VK_WEBGL branches take care of (texel formats, the byte order
// of vertex colours, index buffers, base vertices, fill modes).
#pragma once

#ifdef __EMSCRIPTEN__
#define VK_WEBGL 1
#include <GLES3/gl3.h>
// The fill modes the state cache keeps; WebGL is never handed them.
#define GL_LINE 0x1B01
#define GL_FILL 0x1B02
#else
#define VK_WEBGL 0
#include <epoxy/gl.h>
#endif

namespace platform::gfx {

inline constexpr bool kWebGl = VK_WEBGL != 0;

#if VK_WEBGL
// A WebGL 2 context is ES 3.0, which has everything the device uses of 3.3.
inline int glContextVersion() { return 33; }
// Packed A8R8G8B8 colours are fetched as four bytes; the vertex shader reorders them.
inline constexpr GLint kColourAttributeSize = 4;
#else
inline int glContextVersion() { return epoxy_gl_version(); }
// Packed colours are A8R8G8B8 words, bytes B, G, R, A in memory: GL reorders them itself.
inline constexpr GLint kColourAttributeSize = GL_BGRA;
#endif

}  // namespace platform::gfx
