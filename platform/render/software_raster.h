// Fills untextured triangles straight into a frame in memory, scanline by
// scanline, with colours interpolated across each triangle and blended by
// their alpha. SDL's own software triangles walk each triangle's whole
// bounding box through a scratch surface, which for thick lines across a
// board costs a large share of a frame; spans cost only what they cover.
#pragma once

#include "platform/render/mesh.h"

struct SDL_Surface;

namespace eng {

// The surface must be 32 bits per pixel with 8-bit channels (ARGB8888 or
// the like); others are left alone. Pixel centres are at half-integers and
// a pixel belongs to a triangle when its centre is inside or on its left or
// top edge, so triangles sharing an edge never both paint a pixel of it.
// Only pixels within the surface's clip rectangle are painted, each exactly
// as an unclipped fill paints it.
void fillTriangles(SDL_Surface& target, const Mesh& mesh);

}  // namespace eng
