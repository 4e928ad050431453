#pragma once
// Canvas: the root of a tree of UI elements. A screen-space canvas covers the screen: its
// rectangle is the screen size divided by scaleFactor (which a CanvasScaler sets), so its
// elements' world positions are screen pixels. Canvases draw by sortingOrder, lower first; within
// one, in hierarchy order (later siblings on top). A canvas inside another belongs to the outer
// one unless overrideSorting. Screen-space-camera canvases are laid out and hit like overlays.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Behaviour {
    COMPONENT(Canvas, Behaviour)
  public:
    RenderMode renderMode             = RenderMode::ScreenSpaceOverlay;
    int        sortingOrder           = 0;      // higher draws on top
    bool       overrideSorting        = false;  // a nested canvas sorting on its own
    bool       pixelPerfect           = false;
    float      planeDistance          = 100;  // units in front of the camera (ScreenSpaceCamera)
    float      scaleFactor            = 1;  // screen pixels per canvas unit; set by a CanvasScaler
    float      referencePixelsPerUnit = 100;
    // The event camera of a world-space canvas; the main camera when unset.
    Ref<Camera> worldCamera;

    // The outermost enabled canvas this one belongs to (itself when root).
    Ref<Canvas> rootCanvas() const;
    bool        isRootCanvas() const;
    bool        isScreenSpace() const { return renderMode != RenderMode::WorldSpace; }

    // Lays out every canvas now: rectangles into transforms, layout groups, scalers.
    static void ForceUpdateCanvases();
    // The enabled root canvases of active objects, in drawing order (bottom first).
    static std::vector<Ref<Canvas>> ActiveRootCanvases();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
