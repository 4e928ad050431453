/*
 * Keeps enabled cameras in a shared registry, answers lookups from it, and converts points between
 * screen pixels, viewport coordinates and world space. Viewport coordinates run from 0 to 1 across
 * the camera's pixel rectangle and are the middle step of each screen conversion. The rectangle,
 * aspect and view extents are worked out anew on each call from the fields and the screen size, so
 * a resize needs no update here.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Screen.h"

REGISTER_COMPONENT(Camera) {
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("rect", &Camera::rect);
}

using engine::detail::RenderRegistry;

namespace {

// The cameras in scene order: the registry holds enabled ones in enabling order.
std::vector<Ref<Camera>> InSceneOrder(std::vector<Ref<Camera>> cameras) {
    if (cameras.size() < 2) return cameras;
    std::vector<Ref<Camera>> ordered;
    engine::detail::ForEachObject(false, [&](GameObject& g) {
        // Cameras on the same object keep their registry order. The callback returns false once
        // every camera has been placed.
        for (const Ref<Camera>& c : cameras)
            if (&c->Owner() == &g) ordered.push_back(c);
        return ordered.size() < cameras.size();
    });
    return ordered;
}

// Keeps a divisor away from zero without changing its side: 0 becomes 1e-6 and -1e-9 becomes
// -1e-6.
float SafeDepth(float z) {
    constexpr float kMin = 1e-6f;
    if (std::fabs(z) >= kMin) return z;
    return z < 0 ? -kMin : kMin;
}

}  // namespace

// Counts the tagged cameras first, so the walk over the scene is needed only when two or more
// compete; the first in scene order then wins. Gives an empty Ref when none is tagged.
Ref<Camera> Camera::main() {
    const std::vector<Ref<Camera>>& live  = RenderRegistry::Cameras().Items();
    const Ref<Camera>*              first = nullptr;
    int                             count = 0;
    for (const Ref<Camera>& c : live) {
        if (!c->CompareTag("MainCamera")) continue;
        if (!first) first = &c;
        ++count;
    }
    if (count < 2) return first ? *first : Ref<Camera>();
    std::vector<Ref<Camera>> tagged;
    for (const Ref<Camera>& c : live)
        if (c->CompareTag("MainCamera")) tagged.push_back(c);
    return InSceneOrder(std::move(tagged)).front();
}

std::vector<Ref<Camera>> Camera::allCameras() {
    return InSceneOrder(RenderRegistry::Cameras().Items());
}

int Camera::allCamerasCount() {
    return static_cast<int>(RenderRegistry::Cameras().Items().size());
}

void Camera::OnEnable() {
    RenderRegistry::Cameras().Add(this);
}

void Camera::OnDisable() {
    RenderRegistry::Cameras().Remove(this);
}

// The part of the screen the camera covers. With xMin 0.5, xMax 1.5 and a screen 800 wide, the
// right edge is clamped to 1 and the result spans 400 to 800. A negative size collapses to zero.
Rect Camera::pixelRect() const {
    const float w  = static_cast<float>(Screen::width());
    const float h  = static_cast<float>(Screen::height());
    const float x0 = std::clamp(rect.xMin(), 0.0f, 1.0f), x1 = std::clamp(rect.xMax(), 0.0f, 1.0f);
    const float y0 = std::clamp(rect.yMin(), 0.0f, 1.0f), y1 = std::clamp(rect.yMax(), 0.0f, 1.0f);
    return Rect::MinMaxRect(x0 * w, y0 * h, std::max(x0, x1) * w, std::max(y0, y1) * h);
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}

int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0 && r.width > 0 ? r.width / r.height : 1.0f;
}

Vector2 Camera::HalfExtentAtUnitDistance() const {
    // The angle is vertical, and the clamp keeps the tangent positive and finite, as it grows
    // without bound towards 180 degrees. At 90 degrees half is 1, so an aspect of 2 gives {2, 1}.
    const float fov  = std::clamp(fieldOfView, 1e-3f, 179.0f);
    const float half = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    return {half * aspect(), half};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 p) const {
    const Rect r = pixelRect();
    return {r.width > 0 ? (p.x - r.x) / r.width : 0, r.height > 0 ? (p.y - r.y) / r.height : 0,
            p.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const Ref<Transform> t  = transform();
    const float          sx = v.x * 2 - 1, sy = v.y * 2 - 1;
    Vector3              local;
    if (orthographic) {
        local = {sx * orthographicSize * aspect(), sy * orthographicSize, v.z};
    } else {
        const Vector2 e = HalfExtentAtUnitDistance();
        // The view widens with distance, so the offsets scale with v.z, the depth along the
        // camera's forward axis. With extents {2, 1}, the viewport point (1, 0.5, 10) gives sx 1,
        // sy 0 and local (20, 0, 10).
        local           = {sx * e.x * v.z, sy * e.y * v.z, v.z};
    }
    return t->position() + Quat::Rotate(t->rotation(), local);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 p) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(p));
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Ref<Transform> t = transform();
    const Vector3        c = Quat::Rotate(glm::inverse(t->rotation()), world - t->position());
    if (orthographic) {
        const float hw = orthographicSize * aspect(), hh = orthographicSize;
        return {(hw > 0 ? c.x / hw : 0) * 0.5f + 0.5f, (hh > 0 ? c.y / hh : 0) * 0.5f + 0.5f, c.z};
    }
    const Vector2 e = HalfExtentAtUnitDistance();
    // Only the divisor is adjusted; the returned z is the true depth, negative behind the camera.
    // Local (20, 0, 10) with extents {2, 1} gives x = 20 / 20 * 0.5 + 0.5 = 1.
    const float   z = SafeDepth(c.z);
    return {c.x / (z * e.x) * 0.5f + 0.5f, c.y / (z * e.y) * 0.5f + 0.5f, c.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

// Starts on the near plane and ignores v.z. Orthographic rays are parallel; perspective ones
// follow the line from the camera's position through the point, with dir built at depth 1 and so
// longer than one unit away from the centre.
Ray Camera::ViewportPointToRay(Vector3 v) const {
    const Ref<Transform> t      = transform();
    const Vector3        origin = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(origin, t->forward());
    const Vector2 e = HalfExtentAtUnitDistance();
    const Vector3 dir{(v.x * 2 - 1) * e.x, (v.y * 2 - 1) * e.y, 1};
    return Ray(origin, Quat::Rotate(t->rotation(), dir));
}

Ray Camera::ScreenPointToRay(Vector3 p) const {
    return ViewportPointToRay(ScreenToViewportPoint(p));
}
