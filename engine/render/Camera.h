#pragma once
// Camera: the view state the game sets and reads (projection, clear mode, background) and the
// conversions between world, viewport and screen points. Nothing is drawn. The camera looks along
// its object's forward axis (+Z); screen points are pixels from the bottom-left corner, viewport
// points run 0..1 over the camera's rect, and the z of either is the distance in front of it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera final : public Behaviour {
    COMPONENT(Camera, Behaviour)
  public:
    // --- Settings (scene fields)
    float            fieldOfView      = 60;    // degrees, vertical
    float            nearClipPlane    = 0.3f;  // m
    float            farClipPlane     = 1000;  // m
    CameraClearFlags clearFlags       = CameraClearFlags::Skybox;
    Color            backgroundColor  = {0.2f, 0.25f, 0.35f, 0};
    float            depth            = 0;   // draw order; higher draws later
    int              cullingMask      = -1;  // layers drawn, one bit per layer
    bool             orthographic     = false;
    float            orthographicSize = 5;             // m, half the view's height
    Rect             rect             = {0, 0, 1, 1};  // part of the screen, in viewport units

    // The first enabled camera tagged "MainCamera" in scene order, or an empty handle.
    static Ref<Camera> main();
    // The enabled cameras on active objects, in scene order.
    static std::vector<Ref<Camera>> allCameras();
    static int                      allCamerasCount();

    // --- Screen size of this camera (from Screen and rect)
    Rect  pixelRect() const;
    int   pixelWidth() const;
    int   pixelHeight() const;
    float aspect() const;  // width / height

    // --- Conversions
    Ray     ScreenPointToRay(Vector3 screenPoint) const;  // from the near plane, unit direction
    Ray     ViewportPointToRay(Vector3 viewportPoint) const;
    Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
    Vector3 WorldToViewportPoint(Vector3 worldPoint) const;
    Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
    Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;
    Vector3 ScreenToViewportPoint(Vector3 screenPoint) const;
    Vector3 ViewportToScreenPoint(Vector3 viewportPoint) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    Vector2 HalfExtentAtUnitDistance() const;  // tangents of the half angles (perspective)
};
