// The one shader program that stands in for the fixed-function pipeline: the
// vertex stage (transforms, up to eight lights, material, texture-coordinate
// sources, the device interface's clip-space and pixel-centre conventions) and the
// texture stages (two stages of colour and alpha operations).
#pragma once

#include "platform/gfx/gl_api.h"

#include <cstdint>

namespace platform::gfx {

// Attribute locations, fixed at link time.
namespace attrib {
inline constexpr GLuint Position = 0, Normal = 1, Diffuse = 2, Tex0 = 3;
}

// The texture-coordinate sources of the vertex stage, per stage in uTexSource.
namespace texsource {
inline constexpr std::uint32_t Set0 = 0, CameraNormal = 1;
}

struct FixedFunctionProgram {
    GLuint program = 0;
    // Vertex stage.
    GLint worldView = -1, projection = -1, normalMatrix = -1;
    GLint viewportRect = -1;  // x, y, width, height of the viewport in pixels
    GLint vertexMode = -1;    // pre-transformed, has normal, has diffuse, lighting
    GLint lightCount = -1;
    GLint texSource = -1;  // per stage: one of texsource
    GLint globalAmbient = -1;
    GLint materialDiffuse = -1, materialAmbient = -1, materialEmissive = -1;
    GLint lightPosition = -1, lightDirection = -1, lightDiffuse = -1, lightAmbient = -1, lightAttenuation = -1,
          lightCone = -1;
    // Pixel stage.
    GLint stageColor = -1;  // per stage: colour op, colour arg 1, colour arg 2, alpha op
    GLint stageAlpha = -1;  // per stage: alpha arg 1, alpha arg 2
    GLint liveStages = -1;

    // Compiles and links; on failure prints the whole compile or link log to
    // standard error and returns false.
    bool build();
    void destroy();
};

}  // namespace platform::gfx
