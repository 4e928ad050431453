#pragma once
// Light: a light's switch and settings, kept for the game, the tests and the console.

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light final : public Behaviour {
    COMPONENT(Light, Behaviour)
  public:
    LightType    type           = LightType::Point;
    Color        color          = Color::white;
    float        intensity      = 1;
    float        range          = 10;  // m, for point and spot lights
    float        spotAngle      = 30;  // degrees
    LightShadows shadows        = LightShadows::None;
    float        shadowStrength = 1;  // 0..1
};
