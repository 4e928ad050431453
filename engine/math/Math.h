#pragma once
// Scalar, vector and rotation helpers in the engine's conventions: angles in degrees unless a
// name says radians; Euler angles (x, y, z) turn about world Z first, then X, then Y.

#include <cmath>
#include <concepts>
#include <initializer_list>
#include <limits>

#include "engine/base/Time.h"
#include "engine/math/MathTypes.h"
#include "engine/math/Random.h"

namespace Mathf {

inline constexpr float PI               = 3.14159265358979f;
inline constexpr float Deg2Rad          = PI / 180.0f;
inline constexpr float Rad2Deg          = 180.0f / PI;
inline constexpr float Infinity         = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
inline constexpr float Epsilon          = std::numeric_limits<float>::denorm_min();  // 1.401298e-45

// With lo > hi, values below lo give lo and values above hi give hi.
constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
// Integer overloads take one type for all arguments, so Clamp(f, 0, 1) picks the float one.
template <std::integral T>
constexpr T Clamp(T v, T lo, T hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
// Where v lies from a to b, clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}

inline float Abs(float v) {
    return std::fabs(v);
}
template <std::integral T>
constexpr T Abs(T v) {
    return v < 0 ? -v : v;
}
inline float Sqrt(float v) {
    return std::sqrt(v);
}
inline float Floor(float v) {
    return std::floor(v);
}
inline float Ceil(float v) {
    return std::ceil(v);
}
// Halves go to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
float Round(float v);
// NaN gives 0; values beyond the int range give its ends.
int RoundToInt(float v);
int FloorToInt(float v);
int CeilToInt(float v);

// Trigonometry in radians, as the standard library.
inline float Sin(float r) {
    return std::sin(r);
}
inline float Cos(float r) {
    return std::cos(r);
}
inline float Tan(float r) {
    return std::tan(r);
}
inline float Asin(float v) {
    return std::asin(v);
}
inline float Acos(float v) {
    return std::acos(v);
}
inline float Atan(float v) {
    return std::atan(v);
}
inline float Atan2(float y, float x) {
    return std::atan2(y, x);
}
inline float Pow(float v, float p) {
    return std::pow(v, p);
}
inline float Exp(float v) {
    return std::exp(v);
}
inline float Log(float v) {
    return std::log(v);
}
inline float Log(float v, float base) {
    return std::log(v) / std::log(base);
}
inline float Log10(float v) {
    return std::log10(v);
}

constexpr float Min(float a, float b) {
    return a < b ? a : b;
}
constexpr float Max(float a, float b) {
    return a > b ? a : b;
}
template <std::integral T>
constexpr T Min(T a, T b) {
    return a < b ? a : b;
}
template <std::integral T>
constexpr T Max(T a, T b) {
    return a > b ? a : b;
}
// An empty list gives 0.
float Min(std::initializer_list<float> values);
float Max(std::initializer_list<float> values);
int   Min(std::initializer_list<int> values);
int   Max(std::initializer_list<int> values);

// 1 for zero and positive values, -1 for negative ones.
constexpr float Sign(float v) {
    return v >= 0 ? 1.0f : -1.0f;
}
// Equal within a millionth of the larger magnitude (or a few of the smallest floats near zero).
bool Approximately(float a, float b);

// t - floor(t / length) * length, kept in [0, length]; 0 for a zero length.
float Repeat(float t, float length);
// Runs 0 -> length -> 0 as t grows, period 2 * length.
float PingPong(float t, float length);
// Shortest signed difference from current to target in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Lerp along the shortest way round; t clamped.
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
// Hermite ease between from and to; t clamped.
float SmoothStep(float from, float to, float t);

// A critically damped spring towards target that never overshoots it. velocity (units/s) is
// carried between calls; smoothTime (s) is roughly the time to get there, at least 0.0001.
float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                 float maxSpeed = Infinity, float deltaTime = Time::deltaTime());
// SmoothDamp on angles in degrees, going the shortest way round.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed = Infinity, float deltaTime = Time::deltaTime());

}  // namespace Mathf

namespace Vec3 {

inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 left{-1, 0, 0};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
inline constexpr Vector3 positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector3 negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                          Mathf::NegativeInfinity};

inline float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float SqrMagnitude(Vector3 v) {
    return Dot(v, v);
}
inline float Magnitude(Vector3 v) {
    return std::sqrt(Dot(v, v));
}
inline float Distance(Vector3 a, Vector3 b) {
    return Magnitude(a - b);
}
inline Vector3 Scale(Vector3 a, Vector3 b) {
    return a * b;
}
inline Vector3 Min(Vector3 a, Vector3 b) {
    return glm::min(a, b);
}
inline Vector3 Max(Vector3 a, Vector3 b) {
    return glm::max(a, b);
}
// The standard formula; in these axes Cross(forward, right) == up.
inline Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Zero for vectors of magnitude 1e-5 or less.
Vector3 Normalize(Vector3 v);

// Unsigned angle in degrees, [0, 180]; 0 when either vector is (nearly) zero.
float Angle(Vector3 from, Vector3 to);
// Angle, negative when Cross(from, to) points against axis: forward to right about up is +90.
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);

inline Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
// Turns a towards b while easing the magnitude; t clamped.
Vector3 Slerp(Vector3 a, Vector3 b, float t);
Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
// Turns current towards target by at most maxDegreesDelta and changes its magnitude by at most
// maxMagnitudeDelta.
Vector3 RotateTowards(Vector3 current, Vector3 target, float maxDegreesDelta,
                      float maxMagnitudeDelta);
Vector3 ClampMagnitude(Vector3 v, float maxLength);
// Zero for a (nearly) zero onNormal.
Vector3 Project(Vector3 v, Vector3 onNormal);
Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
// Mirrors direction off the plane of normal (a unit vector).
inline Vector3 Reflect(Vector3 direction, Vector3 normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}
// Mathf::SmoothDamp on the vector as a whole; maxSpeed caps its length.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                   float maxSpeed = Mathf::Infinity, float deltaTime = Time::deltaTime());

}  // namespace Vec3

namespace Vec2 {

inline constexpr Vector2 zero{0, 0};
inline constexpr Vector2 one{1, 1};
inline constexpr Vector2 up{0, 1};
inline constexpr Vector2 down{0, -1};
inline constexpr Vector2 left{-1, 0};
inline constexpr Vector2 right{1, 0};

inline float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float SqrMagnitude(Vector2 v) {
    return Dot(v, v);
}
inline float Magnitude(Vector2 v) {
    return std::sqrt(Dot(v, v));
}
inline float Distance(Vector2 a, Vector2 b) {
    return Magnitude(a - b);
}
inline Vector2 Scale(Vector2 a, Vector2 b) {
    return a * b;
}
// Turned 90 degrees counterclockwise.
inline Vector2 Perpendicular(Vector2 v) {
    return {-v.y, v.x};
}
// Zero for vectors of magnitude 1e-5 or less.
Vector2 Normalize(Vector2 v);
// Unsigned degrees, [0, 180]; 0 when either vector is (nearly) zero.
float Angle(Vector2 from, Vector2 to);
// Positive counterclockwise: right to up is +90.
float          SignedAngle(Vector2 from, Vector2 to);
inline Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * t;
}
inline Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
Vector2 ClampMagnitude(Vector2 v, float maxLength);

}  // namespace Vec2

namespace Quat {

inline Quaternion identity() {
    return Quaternion(1, 0, 0, 0);
}
// From components in x, y, z, w order (glm's own constructor takes w first).
inline Quaternion Make(float x, float y, float z, float w) {
    return Quaternion(w, x, y, z);
}

// Degrees about Z, then X, then Y (world axes): Euler(x, y, z) == qY * qX * qZ.
Quaternion        Euler(float x, float y, float z);
inline Quaternion Euler(Vector3 degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}
// Degrees for Euler, each in [0, 360); Euler(EulerAngles(q)) is q or -q.
Vector3 EulerAngles(Quaternion q);

// Identity for a zero axis.
Quaternion AngleAxis(float degrees, Vector3 axis);
// degrees in [0, 360]; the identity gives 0 about the x axis.
void ToAngleAxis(Quaternion q, float& degrees, Vector3& axis);

// Turns forward (0, 0, 1) onto forward with the up side towards up. A zero forward gives the
// identity (with a warning); a forward along up uses the shortest turn from (0, 0, 1).
Quaternion LookRotation(Vector3 forward, Vector3 up = Vec3::up);
// The shortest turn from one direction to another; 180 degrees about some perpendicular axis for
// opposite ones, the identity when either is zero.
Quaternion FromToRotation(Vector3 from, Vector3 to);

// Spherical, shortest path; t clamped.
Quaternion Slerp(Quaternion a, Quaternion b, float t);
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
// Normalised linear blend, shortest path; t clamped.
Quaternion Lerp(Quaternion a, Quaternion b, float t);
// Turns from towards to by at most maxDegreesDelta; a negative delta turns away.
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
Quaternion Inverse(Quaternion q);
Quaternion Normalize(Quaternion q);

float Dot(Quaternion a, Quaternion b);
// Degrees between two rotations, [0, 180].
float          Angle(Quaternion a, Quaternion b);
inline Vector3 Rotate(Quaternion q, Vector3 v) {
    return q * v;
}

}  // namespace Quat

// Translation * rotation * scale: scales first, then rotates, then moves.
Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
