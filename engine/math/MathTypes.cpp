/*
 * Tests and grows axis-aligned boxes, and measures points and rays against boxes and planes. Box
 * work starts from the corners min() and max(); plane work uses the signed distance Dot(normal, p)
 * + distance. Hit distances are in world units only while the ray's direction has unit length, as
 * the Ray constructor makes it unless dir is (nearly) zero.
 */
#include "engine/math/MathTypes.h"

#include <utility>

#include "engine/math/Math.h"

Ray::Ray(Vector3 from, Vector3 dir) : origin(from), direction(Vec3::Normalize(dir)) {}

bool Bounds::Contains(Vector3 p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    const Vector3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
    // Boxes that only touch count as intersecting.
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z &&
           hi.z >= olo.z;
}

void Bounds::Encapsulate(Vector3 p) {
    SetMinMax(Vec3::Min(min(), p), Vec3::Max(max(), p));
}

void Bounds::Encapsulate(const Bounds& o) {
    // Two opposite corners are enough to cover an axis-aligned box.
    Encapsulate(o.min());
    Encapsulate(o.max());
}

Vector3 Bounds::ClosestPoint(Vector3 p) const {
    return glm::clamp(p, min(), max());
}

float Bounds::SqrDistance(Vector3 p) const {
    return Vec3::SqrMagnitude(ClosestPoint(p) - p);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    const Vector3 lo = min(), hi = max();
    float         enter = Mathf::NegativeInfinity, leave = Mathf::Infinity;
    for (int i = 0; i < 3; ++i) {
        const float o = ray.origin[i], d = ray.direction[i];
        // A ray parallel to this pair of faces can hit only if it starts between them; skipping
        // the axis also avoids dividing by zero.
        if (d == 0) {
            if (o < lo[i] || o > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - o) / d, t2 = (hi[i] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        // Keeps the stretch of the ray inside all the slabs so far: the latest entry and the
        // earliest exit.
        enter = Mathf::Max(enter, t1);
        leave = Mathf::Min(leave, t2);
        if (enter > leave) return false;
    }
    if (leave < 0) return false;
    // A ray starting inside has a negative enter and reports 0.
    distance = Mathf::Max(enter, 0.0f);
    return true;
}

Plane::Plane(Vector3 inNormal, float d) : normal(Vec3::Normalize(inNormal)), distance(d) {}

Plane::Plane(Vector3 inNormal, Vector3 inPoint)
    : normal(Vec3::Normalize(inNormal)), distance(-Vec3::Dot(normal, inPoint)) {}

Plane::Plane(Vector3 a, Vector3 b, Vector3 c)
    : normal(Vec3::Normalize(Vec3::Cross(b - a, c - a))), distance(-Vec3::Dot(normal, a)) {}

float Plane::GetDistanceToPoint(Vector3 p) const {
    return Vec3::Dot(normal, p) + distance;
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vec3::Dot(ray.direction, normal);
    const float toGo  = -Vec3::Dot(ray.origin, normal) - distance;
    if (Mathf::Approximately(along, 0.0f)) {
        enter = 0;
        return false;
    }
    // A plane behind the ray leaves a negative enter and returns false.
    enter = toGo / along;
    return enter > 0;
}
