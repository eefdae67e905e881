// The largest model vkix imports. A model's libraries and the mesh building
// after them hold every triangle several times over, so memory and time grow
// with the triangle count: here 1,000,000 triangles of a Wavefront OBJ take
// 0.6 GB and 3 s, 4,000,000 take 2.4 GB and 23 s, and 10,000,000 ran out of
// a 12 GB address space after 65 s. Past the bound the import ends at once
// with a message that says so, before the model is read where that can be
// known from the file (OBJ), else right after the library read it.
#pragma once

#include <cstdint>
#include <string>

namespace vkix {

inline constexpr std::uint64_t kMaxModelTriangles = 4'000'000;

// The triangles of a Wavefront OBJ file's faces (a polygon of n corners
// counts n - 2), counted from its face lines alone. Raises the model read
// message when the file cannot be read.
std::uint64_t objTriangleCount(const std::string& path);

// Raises the bound's message for a model of more than kMaxModelTriangles.
void checkModelTriangles(const std::string& path, std::uint64_t triangles);

}  // namespace vkix
