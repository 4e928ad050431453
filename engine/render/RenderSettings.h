#pragma once
// RenderSettings: the loaded scene's fog, ambient light and skybox. Each scene starts from the
// defaults plus its document's "settings" → "render" object, e.g.
//   "render": {"fog": true, "fogMode": "Linear", "fogColor": [0.4, 0.55, 0.53],
//              "fogStartDistance": 20, "fogEndDistance": 90, "ambientSkyColor": [0.24, 0.24, 0.24],
//              "ambientMode": "Flat", "skybox": "SkyNight"}
// Colours are [r, g, b] or [r, g, b, a]; modes are names or their numbers; the skybox is a
// material name (Material::Find).

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };

class RenderSettings {
  public:
    static inline bool    fog              = false;
    static inline Color   fogColor         = {0.5f, 0.5f, 0.5f, 1};
    static inline FogMode fogMode          = FogMode::ExponentialSquared;
    static inline float   fogDensity       = 0.01f;  // per m, exponential modes
    static inline float   fogStartDistance = 0;      // m, linear mode
    static inline float   fogEndDistance   = 300;    // m, linear mode

    static inline AmbientMode ambientMode         = AmbientMode::Skybox;
    static inline Color       ambientSkyColor     = {0.2f, 0.22f, 0.26f, 1};
    static inline Color&      ambientLight        = ambientSkyColor;  // the same colour
    static inline Color       ambientEquatorColor = {0.11f, 0.12f, 0.13f, 1};
    static inline Color       ambientGroundColor  = {0.05f, 0.04f, 0.03f, 1};
    static inline float       ambientIntensity    = 1;

    static inline Ref<Material> skybox;
    static inline Ref<Light>    sun;  // the light that stands for the sun, if any

    static std::string skyboxName();  // "" without a skybox

    static void ResetToDefaults();
    // Applies a scene document's "settings" JSON; a bad value logs one line naming the scene and
    // the key and is skipped.
    static void ApplySceneSettings(std::string_view settingsJson, std::string_view scene);
};

// QualitySettings: the quality level the game chose, out of named levels.
class QualitySettings {
  public:
    static int GetQualityLevel();
    // An index outside the levels logs a warning and is clamped.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static const std::vector<std::string>& names();  // "Low", "High" unless set
    // Configuration: the level names; the level stays within them.
    static void SetNames(std::vector<std::string> levelNames);
    static void Reset();  // the default names at the highest level
};
