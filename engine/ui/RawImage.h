#pragma once
// RawImage: a texture on a canvas, named by its resource path, with the part of it shown.

#include <string>

#include "engine/ui/Graphic.h"

class RawImage final : public Graphic {
    COMPONENT(RawImage, Graphic)
  public:
    std::string texture;             // resource path; empty for none
    Rect        uvRect{0, 0, 1, 1};  // the part of the texture shown, in texture fractions
};
