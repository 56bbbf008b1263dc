// Coloured, optionally textured triangles in target pixels, the form thick
// lines and rounded panels take before they are handed to the GPU or the
// software rasteriser.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/vec.h"

namespace eng {

struct MeshVertex {
  Vec2 position;  // target pixels, origin top-left, y down
  Color color;
  Vec2 uv;  // texture coordinates, used only when the mesh is drawn with a texture
};

struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<int> indices;  // three per triangle

  bool empty() const { return indices.empty(); }
  std::size_t triangleCount() const { return indices.size() / 3; }
  void clear() {
    vertices.clear();
    indices.clear();
  }
  int addVertex(Vec2 position, Color color, Vec2 uv = {}) {
    vertices.push_back({position, color, uv});
    return static_cast<int>(vertices.size()) - 1;
  }
  void addTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
};

}  // namespace eng
