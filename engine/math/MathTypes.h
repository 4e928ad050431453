#pragma once
// The engine's value types on glm. Left-handed: X right, Y up, Z forward; rotations are unit
// quaternions. Every user of glm includes this header first, so the settings below hold everywhere.

#if defined(GLM_SETUP_INCLUDED) && !defined(GLM_FORCE_CTOR_INIT)
#error "include engine/math/MathTypes.h before any glm header"
#endif

#ifndef GLM_FORCE_CTOR_INIT
#define GLM_FORCE_CTOR_INIT  // vectors start at zero, matrices and quaternions at identity
#endif
#ifndef GLM_FORCE_LEFT_HANDED
#define GLM_FORCE_LEFT_HANDED
#endif
#ifndef GLM_FORCE_SILENT_WARNINGS
#define GLM_FORCE_SILENT_WARNINGS
#endif

#include <algorithm>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

using Vector2    = glm::vec2;
using Vector3    = glm::vec3;
using Vector4    = glm::vec4;
using Quaternion = glm::quat;  // stored x, y, z, w; build it with Quat::Make, not its constructor
using Matrix4x4  = glm::mat4;  // column-major, for column vectors: M * v

// An RGBA colour, each channel nominally in [0, 1].
// Equality is exact, channel by channel.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1)
        : r(red), g(green), b(blue), a(alpha) {}

    static const Color white, black, red, green, blue, yellow, cyan, magenta, clear, grey, gray;

    // t is clamped to [0, 1].
    static constexpr Color Lerp(Color from, Color to, float t) {
        return LerpUnclamped(from, to, std::clamp(t, 0.0f, 1.0f));
    }
    static constexpr Color LerpUnclamped(Color from, Color to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }

    constexpr bool  operator==(const Color&) const = default;
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
};

inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::red{1, 0, 0, 1};
inline constexpr Color Color::green{0, 1, 0, 1};
inline constexpr Color Color::blue{0, 0, 1, 1};
inline constexpr Color Color::yellow{1, 0.92156863f, 0.015686275f, 1};
inline constexpr Color Color::cyan{0, 1, 1, 1};
inline constexpr Color Color::magenta{1, 0, 1, 1};
inline constexpr Color Color::clear{0, 0, 0, 0};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1};

// An axis-aligned 2D rectangle from its corner (x, y) and size.
// Contains is half-open: the min edges are inside, the max edges are not.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float px, float py, float w, float h) : x(px), y(py), width(w), height(h) {}
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float   xMin() const { return x; }
    constexpr float   yMin() const { return y; }
    constexpr float   xMax() const { return x + width; }
    constexpr float   yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    constexpr bool Contains(Vector2 p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

// A half-line from origin along a unit direction.
struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};

    Ray() = default;
    // A zero direction stays zero.
    Ray(Vector3 from, Vector3 dir);

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An axis-aligned box from its center and full size. Contains and Intersects include the faces.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 size{0, 0, 0};

    Bounds() = default;
    Bounds(Vector3 c, Vector3 s) : center(c), size(s) {}

    Vector3 extents() const { return size * 0.5f; }
    Vector3 min() const { return center - extents(); }
    Vector3 max() const { return center + extents(); }
    void    SetMinMax(Vector3 lo, Vector3 hi) {
           size   = hi - lo;
           center = lo + size * 0.5f;
    }

    bool Contains(Vector3 p) const;
    bool Intersects(const Bounds& o) const;
    // Grows the box just enough to hold the point (or the other box).
    void Encapsulate(Vector3 p);
    void Encapsulate(const Bounds& o);
    // Grows the size by amount on every axis (half on each side).
    void Expand(float amount) { size += Vector3(amount); }
    // The point of the box nearest to p; p itself when inside.
    Vector3 ClosestPoint(Vector3 p) const;
    float   SqrDistance(Vector3 p) const;
    // Distance along the ray to where it enters the box (0 when it starts inside).
    bool IntersectRay(const Ray& ray, float& distance) const;
    bool IntersectRay(const Ray& ray) const {
        float d;
        return IntersectRay(ray, d);
    }

    bool operator==(const Bounds&) const = default;
};

// The plane of points p with Dot(normal, p) + distance == 0; normal is unit length.
struct Plane {
    Vector3 normal{0, 1, 0};
    float   distance = 0;

    Plane() = default;
    Plane(Vector3 inNormal, float d);
    Plane(Vector3 inNormal, Vector3 inPoint);
    // Through three points, facing the side from which they run clockwise.
    Plane(Vector3 a, Vector3 b, Vector3 c);

    float   GetDistanceToPoint(Vector3 p) const;  // signed, positive on the normal's side
    bool    GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0; }
    Vector3 ClosestPointOnPlane(Vector3 p) const { return p - normal * GetDistanceToPoint(p); }
    // Distance along the ray to the plane; false when parallel or behind (enter is then 0 or the
    // negative distance).
    bool Raycast(const Ray& ray, float& enter) const;
};
