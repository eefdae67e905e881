// The one shader program that stands in for the fixed-function pipeline: the
// vertex stage (transforms, up to eight lights, material, texture-coordinate
// sources, the device interface's clip-space and pixel-centre conventions) and the
// texture stages (two stages of colour and alpha operations, alpha test).
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

namespace platform::gfx {

// Attribute locations, fixed at link time.
namespace attrib {
inline constexpr GLuint Position = 0, Normal = 1, Diffuse = 2, Specular = 3, Tex0 = 4, Tex1 = 5;
}

// The texture-coordinate sources of the vertex stage, per stage in uTexSource.
namespace texsource {
inline constexpr std::uint32_t Set0 = 0, Set1 = 1, CameraNormal = 2, CameraPosition = 3, Reflection = 4;
}

struct FixedFunctionProgram {
    GLuint program = 0;
    // Vertex stage.
    GLint worldView = -1, projection = -1, normalMatrix = -1;
    GLint viewportRect = -1;  // x, y, width, height of the viewport in pixels
    GLint vertexMode = -1;    // pre-transformed, has normal, has diffuse, lighting
    GLint lightMode = -1;     // light count, colour vertex, normalise normals, specular
    GLint texSource = -1;     // per stage: one of texsource
    GLint globalAmbient = -1;
    GLint materialDiffuse = -1, materialAmbient = -1, materialSpecular = -1, materialEmissive = -1,
          materialPower = -1;
    GLint lightPosition = -1, lightDirection = -1, lightDiffuse = -1, lightAmbient = -1, lightSpecular = -1,
          lightAttenuation = -1, lightCone = -1;
    // Pixel stage.
    GLint stageColor = -1;  // per stage: colour op, colour arg 1, colour arg 2, alpha op
    GLint stageAlpha = -1;  // per stage: alpha arg 1, alpha arg 2
    GLint pixelMode = -1;   // live stages, flat shading, specular add, alpha-test function (0 off)
    GLint alphaRef = -1;
    GLint textureFactor = -1;

    // Compiles and links; on failure prints the whole compile or link log to
    // standard error and returns false.
    bool build();
    void destroy();
};

}  // namespace platform::gfx
