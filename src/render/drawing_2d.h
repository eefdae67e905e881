// 2D overlays over (or instead of) the 3D picture: filled rectangles, textured
// rectangles, slanted bars and the scored bar. Positions are fractions of the
// current viewport, (0, 0) top-left and (1, 1) bottom-right; colours are four
// numbers clamped to 0..1. Each shape is one fan of four vertices drawn from
// memory at depth 0.5, with depth testing off and the transforms set to the
// identity so that positions are clip space.
//
// What a shape leaves on the device: identity view, projection and world
// (the transforms part's own copies are not changed: the next scene draw sets
// its own); its stage-0 operations and blend factors; depth test and depth
// writes on, blending off, lighting as lightsOn last set it, and the fill mode
// wireframe again when the script forces it.
#pragma once

#include <cstdint>
#include <optional>

namespace platform::gfx {
class Device;
}  // namespace platform::gfx

namespace render {

class Lights;
class RenderStates;

// What a shape draws on, and the script's settings it keeps to: the forced
// wireframe of the render states and the lighting of the lights.
struct ShapeTarget {
    platform::gfx::Device& device;
    const RenderStates& states;
    const Lights& lights;
};

inline constexpr std::uint32_t kPlainVertexFormat = 0x42;     // XYZ | DIFFUSE
inline constexpr std::uint32_t kTexturedVertexFormat = 0x142;  // XYZ | DIFFUSE | TEX1
inline constexpr float kOpaqueAlpha = 0.95f;  // a plain shape with alpha below this is blended

void drawRectangle(const ShapeTarget& target, float x1, float y1, float x2, float y2, float r, float g, float b,
                   float a);

// Corner (x1, y1) takes texture coordinates (tu1, tv1), corner (x2, y2) takes
// (tu2, tv2); the texture is whatever stage 0 holds. Always blended.
void drawTRectangle(const ShapeTarget& target, float x1, float y1, float tu1, float tv1, float x2, float y2,
                    float tu2, float tv2, float r, float g, float b, float a);

// A parallelogram leaning right as it goes down (for y1 < y2): the top edge runs
// from x1 to x2 − D and the bottom edge from x1 + D to x2, D = 1.5 × the height
// in clip space.
void drawSlantedBar(const ShapeTarget& target, float x1, float y1, float x2, float y2, float r, float g, float b,
                    float a);

// The score of a letter pattern: the weights (A 10, B 5, C 2, any other 0, in
// either letter case) of its first `count` characters (all of them for a
// negative count), plus `fraction` times the weight of the character after them.
float barScore(std::int32_t count, float fraction, const char* pattern);

// The part of the bar filled: scale × score / (17 × the pattern's length), at
// most 1 (there is no lower limit). Nothing for an empty pattern, whose fill
// has no meaning.
std::optional<float> barFill(float score, float scale, const char* pattern);

// The opaque blue-grey background bar, then the filled part from the left in the
// given colour; returns the score. An empty pattern draws the background alone.
float drawBar(const ShapeTarget& target, float x1, float y1, float x2, float y2, float r, float g, float b,
              float a, std::int32_t count, float fraction, const char* pattern, float scale);

}  // namespace render
