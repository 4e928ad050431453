/*
 * Does the heavier float maths: rounding and easing of scalars, turning and clamping of vectors,
 * and building, blending and taking apart quaternions. Rotation work is computed in double through
 * a few private helpers: SinCosDegrees supplies half-angle sines, AngleRadians measures vectors,
 * and ToFloat normalises a quaternion as it narrows it. Vector turns depend on the quaternion
 * side, since TurnTowards rotates with Quat::AngleAxis. Nothing is stored here between calls; the
 * damping functions carry their velocity in the caller's variable.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/base/Log.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// NaN gives 0; values past the int range give its ends.
int ToInt(float v) {
    if (std::isnan(v)) return 0;
    // The cast below is undefined outside the int range. 2^31 is an exact float while INT_MAX is
    // not, hence >= here; -2^31 is both a float and a valid int, hence < on the next line.
    if (v >= 2147483648.0f) return INT_MAX;
    if (v < -2147483648.0f) return INT_MIN;
    return static_cast<int>(v);
}

struct SinCos {
    double s, c;
};

// Sine and cosine of an angle in degrees, exact at multiples of 90.
SinCos SinCosDegrees(double degrees) {
    double       r       = std::fmod(degrees, 360.0);
    const double quarter = std::round(r / 90.0);
    // Leaves r within -45 to 45, so at a multiple of 90 it is exactly 0 and the sine and cosine
    // are exactly 0 and 1.
    r -= quarter * 90.0;
    const double rad = r * (kPi / 180.0);
    const double s = std::sin(rad), c = std::cos(rad);
    // quarter runs from -4 to 4, and adding 4 before the second remainder makes the index
    // non-negative. For -90 degrees quarter is -1, which selects case 3 and gives sine -1, cosine
    // 0.
    switch ((static_cast<int>(quarter) % 4 + 4) % 4) {
        case 1:
            return {c, -s};
        case 2:
            return {-s, -c};
        case 3:
            return {-c, s};
        default:
            return {s, c};
    }
}

// An angle in degrees brought into [0, 360).
float Wrap360(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0) r += 360.0;
    const float f = static_cast<float>(r + 0.0);  // + 0.0 turns -0 into 0
    // Narrowing can round up to 360: -1e-9 degrees becomes 359.999999999, whose nearest float is
    // 360, so it is returned as 0.
    return f >= 360.0f ? 0.0f : f;
}

glm::dvec3 ToDouble(Vector3 v) {
    return {v.x, v.y, v.z};
}
glm::dquat ToDouble(Quaternion q) {
    return {q.w, q.x, q.y, q.z};
}
Quaternion ToFloat(glm::dquat q) {
    const double len = std::sqrt(glm::dot(q, q));
    // Written as a negated comparison so that a NaN length also ends in the identity.
    if (!(len > 1e-300)) return Quat::identity();
    q /= len;
    return Quat::Make(static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
                      static_cast<float>(q.w));
}

// A unit vector perpendicular to the unit vector a, as near to up as possible.
glm::dvec3 PerpendicularNearUp(glm::dvec3 a) {
    // Removes from up its part along a. When a itself points up or down almost nothing remains,
    // and the x axis is used in the same way instead.
    glm::dvec3 p = glm::dvec3(0, 1, 0) - a * a.y;
    if (glm::dot(p, p) < 1e-12) p = glm::dvec3(1, 0, 0) - a * a.x;
    return glm::normalize(p);
}

// Unsigned angle in radians between two vectors, accurate near 0 and 180 degrees.
template <class V>
double AngleRadians(V from, V to) {
    // Only tests for a (nearly) zero vector; atan2 needs no division by the lengths.
    const double denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15) return 0;
    double crossLen;
    if constexpr (V::length() == 3) {
        crossLen = glm::length(glm::cross(from, to));
    } else {
        crossLen = std::fabs(from.x * to.y - from.y * to.x);
    }
    return std::atan2(crossLen, glm::dot(from, to));
}

// Turns the unit vector from towards the unit vector to by the given degrees.
Vector3 TurnTowards(Vector3 from, Vector3 to, float degrees) {
    Vector3 axis = Vec3::Cross(from, to);
    // Parallel vectors give no usable axis. The same direction needs no turn, while opposite ones
    // may turn about any perpendicular.
    if (Vec3::SqrMagnitude(axis) < 1e-12f) {
        if (Vec3::Dot(from, to) > 0) return from;
        const glm::dvec3 p = PerpendicularNearUp(ToDouble(from));
        axis               = Vector3(p.x, p.y, p.z);
    }
    return Quat::AngleAxis(degrees, axis) * from;
}

}  // namespace

namespace Mathf {

float Round(float v) {
    if (!std::isfinite(v)) return v;
    const float f    = std::floor(v);
    const float diff = v - f;  // exact for every float
    if (diff > 0.5f) return f + 1.0f;
    if (diff < 0.5f) return f;
    // An exact half: 2.5 has floor 2, which is even and stays; -2.5 has floor -3, which is odd, so
    // the result is -2.
    return std::fmod(f, 2.0f) == 0.0f ? f : f + 1.0f;
}

int RoundToInt(float v) {
    return ToInt(Round(v));
}
int FloorToInt(float v) {
    return ToInt(std::floor(v));
}
int CeilToInt(float v) {
    return ToInt(std::ceil(v));
}

float Min(std::initializer_list<float> values) {
    // std::min and std::max are undefined on an empty list, so these four overloads check the size
    // first.
    return values.size() == 0 ? 0.0f : std::min(values);
}
float Max(std::initializer_list<float> values) {
    return values.size() == 0 ? 0.0f : std::max(values);
}
int Min(std::initializer_list<int> values) {
    return values.size() == 0 ? 0 : std::min(values);
}
int Max(std::initializer_list<int> values) {
    return values.size() == 0 ? 0 : std::max(values);
}

bool Approximately(float a, float b) {
    // The tolerance is relative: 1000000 and 1000000.5 count as equal, but 0 and 1e-10 do not. The
    // Epsilon term lets two zeros pass the strict comparison. Equal infinities give false, as
    // their difference is NaN.
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8);
}

float Repeat(float t, float length) {
    if (length == 0) return 0;
    // floor makes negative t wrap upwards: Repeat(-30, 360) is -30 + 360 = 330. The clamp catches
    // results that rounding pushes just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With length 3 and t = 4, Repeat keeps 4 in the period of 6 and the result is 3 - |4 - 3| =
    // 2, on the way back down.
    return length - Abs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 Repeat gives 340, which becomes -20; from 350 to 10 it gives 20 and stays.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning target within reach prevents overshoot. A negative maxDelta never gets here and
    // moves current away from target.
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Returns target as it was passed in, even if it is whole turns away from current. Otherwise
    // the step is taken on an unwrapped goal: from 350 towards 10 by 5 aims at 370 and gives 355.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The curve 3t^2 - 2t^3 has zero slope at both ends; t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime            = Max(0.0001f, smoothTime);
    const float omega     = 2.0f / smoothTime;
    const float x         = omega * deltaTime;
    const float decay     = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float goal      = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change    = Clamp(current - target, -maxChange, maxChange);
    // Moves the working target so that the spring sees at most maxChange of distance, which limits
    // its speed; an infinite maxSpeed changes nothing. The real target stays in goal for the check
    // below.
    target                = current - change;
    const float temp      = (velocity + omega * change) * deltaTime;
    velocity              = (velocity - omega * temp) * decay;
    // From 0 to 10 at rest, with smoothTime 1 and deltaTime 0.1: omega is 2, decay about 0.819,
    // change -10 and temp -2, so output is about 0.17 and velocity about 3.28.
    float output          = target + (change + temp) * decay;
    // Moving up this is true once output exceeds goal; moving down, once output is at or below it.
    // Clearing velocity stops the spring from carrying on past the goal in the next call.
    if ((goal - current > 0.0f) == (output > goal)) {  // reached or passed the goal
        output   = goal;
        velocity = 0;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
    // Re-expresses target as the equivalent angle nearest to current, so the result may lie
    // outside 0 to 360.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace Mathf

namespace Vec3 {

Vector3 Normalize(Vector3 v) {
    const float mag = Magnitude(v);
    return mag > 1e-5f ? v / mag : zero;
}

float Angle(Vector3 from, Vector3 to) {
    return static_cast<float>(AngleRadians(ToDouble(from), ToDouble(to)) * (180.0 / kPi));
}

float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // Sign(0) is 1, so an exactly zero cross product, as for exact opposites, gives a positive
    // angle.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    const float ma = Magnitude(a), mb = Magnitude(b);
    // A vector this short has no reliable direction to turn, so the blend is a straight line.
    if (ma <= 1e-5f || mb <= 1e-5f) return LerpUnclamped(a, b, t);
    const Vector3 da = a / ma, db = b / mb;
    // Direction and length are blended apart: from (2, 0, 0) to (0, 4, 0) at t = 0.5 the direction
    // turns 45 degrees and the length is 3.
    return TurnTowards(da, db, Angle(da, db) * t) * Mathf::LerpUnclamped(ma, mb, t);
}

Vector3 Slerp(Vector3 a, Vector3 b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 to  = target - current;
    const float   sqd = SqrMagnitude(to);
    // The zero test avoids dividing by zero below. A negative maxDistanceDelta fails the second
    // test and steps away from target.
    if (sqd == 0 || (maxDistanceDelta >= 0 && sqd <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + to / std::sqrt(sqd) * maxDistanceDelta;
}

Vector3 RotateTowards(Vector3 current, Vector3 target, float maxDegreesDelta,
                      float maxMagnitudeDelta) {
    const float ma = Magnitude(current), mb = Magnitude(target);
    if (ma <= 1e-5f || mb <= 1e-5f) return MoveTowards(current, target, maxMagnitudeDelta);
    const Vector3 da = current / ma, db = target / mb;
    const float   angle = Angle(da, db);
    // Capping at the full angle prevents turning past target; a negative maxDegreesDelta turns
    // away from it.
    const float   turn  = Mathf::Min(angle, maxDegreesDelta);
    return TurnTowards(da, db, turn) * Mathf::MoveTowards(ma, mb, maxMagnitudeDelta);
}

Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    const float sq = SqrMagnitude(v);
    if (sq <= maxLength * maxLength) return v;
    // Reached only when sq exceeds a square, so it is above zero and the division is defined.
    return v * (maxLength / std::sqrt(sq));
}

Vector3 Project(Vector3 v, Vector3 onNormal) {
    const float sq = SqrMagnitude(onNormal);
    if (sq < std::numeric_limits<float>::min()) return zero;
    // Dividing by the squared length lets onNormal have any length, not just 1.
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    // Project gives zero for a (nearly) zero normal, so v then comes back unchanged.
    return v - Project(v, planeNormal);
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                   float maxSpeed, float deltaTime) {
    smoothTime              = Mathf::Max(0.0001f, smoothTime);
    const float   omega     = 2.0f / smoothTime;
    const float   x         = omega * deltaTime;
    const float   decay     = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 goal      = target;
    const float   maxChange = maxSpeed * smoothTime;
    Vector3       change    = current - target;
    const float   sq        = SqrMagnitude(change);
    // Scales the whole vector rather than each component, so the cap keeps the direction of
    // travel.
    if (sq > maxChange * maxChange) change *= maxChange / std::sqrt(sq);
    target             = current - change;
    const Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity           = (velocity - omega * temp) * decay;
    Vector3 output     = target + (change + temp) * decay;
    // Positive when output lies beyond goal as seen from current, the vector counterpart of the
    // comparison in Mathf::SmoothDamp.
    if (Dot(goal - current, output - goal) > 0) {  // passed the goal
        output   = goal;
        velocity = zero;
    }
    return output;
}

}  // namespace Vec3

namespace Vec2 {

Vector2 Normalize(Vector2 v) {
    const float mag = Magnitude(v);
    return mag > 1e-5f ? v / mag : zero;
}

float Angle(Vector2 from, Vector2 to) {
    return static_cast<float>(AngleRadians(glm::dvec2(from), glm::dvec2(to)) * (180.0 / kPi));
}

float SignedAngle(Vector2 from, Vector2 to) {
    // The sign comes from the z component of the 3D cross product, positive for a counterclockwise
    // turn.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 to  = target - current;
    const float   sqd = SqrMagnitude(to);
    if (sqd == 0 || (maxDistanceDelta >= 0 && sqd <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + to / std::sqrt(sqd) * maxDistanceDelta;
}

Vector2 ClampMagnitude(Vector2 v, float maxLength) {
    const float sq = SqrMagnitude(v);
    if (sq <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sq));
}

}  // namespace Vec2

namespace Quat {

Quaternion Euler(float x, float y, float z) {
    // Quaternions hold half angles. A 180 degree turn asks for 90 here, so it gets an exact zero
    // for w.
    const SinCos hx = SinCosDegrees(x * 0.5), hy = SinCosDegrees(y * 0.5),
                 hz = SinCosDegrees(z * 0.5);
    const glm::dquat qx(hx.c, hx.s, 0, 0), qy(hy.c, 0, hy.s, 0), qz(hz.c, 0, 0, hz.s);
    // The rightmost factor acts first, so this order gives Z, then X, then Y; EulerAngles relies
    // on the same order.
    return ToFloat(qy * qx * qz);
}

Vector3 EulerAngles(Quaternion q) {
    glm::dquat   d  = ToDouble(q);
    const double n2 = glm::dot(d, d);
    if (!(n2 > 0) || !std::isfinite(n2)) return Vec3::zero;
    // Dividing by the squared length lets the matrix entries come out right for a quaternion that
    // is not normalised.
    const double s = 2.0 / n2;
    // Entries of the rotation matrix Ry * Rx * Rz, row then column.
    const double m00 = 1 - s * (d.y * d.y + d.z * d.z), m01 = s * (d.x * d.y - d.w * d.z);
    const double m02 = s * (d.x * d.z + d.w * d.y), m10 = s * (d.x * d.y + d.w * d.z);
    const double m11 = 1 - s * (d.x * d.x + d.z * d.z), m12 = s * (d.y * d.z - d.w * d.x);
    const double m22  = 1 - s * (d.x * d.x + d.y * d.y);
    // As a root this is never negative, so x comes out within 90 degrees of level: Euler(100, 0,
    // 0) reads back as about (80, 180, 180), the same rotation.
    const double cosX = std::sqrt(m10 * m10 + m11 * m11);
    const double ex   = std::atan2(-m12, cosX);
    double       ey, ez;
    if (cosX > 1e-9) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {  // looking straight up or down: only y - z (or y + z) is known, so z is 0
        ez = 0;
        // At x = 90, m01 and m00 are the sine and cosine of y - z, so y = 50 with z = 20 is
        // reported as y = 30 with z = 0. At x = -90 they depend on y + z instead.
        ey = -m12 > 0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
    }
    constexpr double k = 180.0 / kPi;
    return {Wrap360(ex * k), Wrap360(ey * k), Wrap360(ez * k)};
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    const glm::dvec3 a   = ToDouble(axis);
    const double     len = glm::length(a);
    if (!(len > 1e-30) || !std::isfinite(len)) return identity();
    const SinCos     h = SinCosDegrees(degrees * 0.5);
    // Dividing by len here normalises the axis, so callers may pass any usable length.
    const glm::dvec3 v = a * (h.s / len);
    return ToFloat(glm::dquat(h.c, v.x, v.y, v.z));
}

void ToAngleAxis(Quaternion q, float& degrees, Vector3& axis) {
    const glm::dquat d = ToDouble(q);
    const glm::dvec3 v(d.x, d.y, d.z);
    const double     s = glm::length(v);
    if (!(s > 1e-12)) {
        degrees = 0;
        axis    = Vec3::right;
        return;
    }
    // atan2 needs no unit quaternion, since s and w scale together. A negative w gives more than
    // 180 degrees: the negative of a 90 degree turn reads as 270 about the opposite axis.
    degrees = static_cast<float>(2.0 * std::atan2(s, d.w) * (180.0 / kPi));
    axis    = Vector3(v / s);
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    glm::dvec3   f   = ToDouble(forward);
    const double len = glm::length(f);
    if (!(len > 0) || !std::isfinite(len)) {
        Log::Warning("LookRotation: the forward vector is zero, using no rotation");
        return identity();
    }
    f /= len;
    glm::dvec3   r     = glm::cross(ToDouble(up), f);
    const double rLen  = glm::length(r);
    const double upLen = glm::length(ToDouble(up));
    // The threshold scales with the length of up, so only the angle between the vectors counts. A
    // zero up fails the test too and takes the same fallback.
    if (!(rLen > 1e-6 * upLen)) return FromToRotation(Vec3::forward, forward);
    r /= rLen;
    const glm::dvec3 u = glm::cross(f, r);
    // The columns are where the x, y and z axes end up. They must be perpendicular unit vectors
    // for quat_cast; u already is one, as the cross product of two such vectors.
    return ToFloat(glm::quat_cast(glm::dmat3(r, u, f)));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    glm::dvec3   a = ToDouble(from), b = ToDouble(to);
    const double la = glm::length(a), lb = glm::length(b);
    if (!(la > 0) || !(lb > 0) || !std::isfinite(la) || !std::isfinite(lb)) return identity();
    a /= la;
    b /= lb;
    const double d = glm::dot(a, b);
    if (1.0 + d < 1e-12) {  // opposite: half a turn about a perpendicular axis
        const glm::dvec3 p = PerpendicularNearUp(a);
        return ToFloat(glm::dquat(0, p.x, p.y, p.z));
    }
    const glm::dvec3 c = glm::cross(a, b);
    // (1 + cos, cross product) is the half-angle quaternion times a factor that ToFloat divides
    // out. For 90 degrees w and the vector part both have length 1, which normalises to 0.707
    // each. Near 180 degrees both vanish, hence the separate case above.
    return ToFloat(glm::dquat(1.0 + d, c.x, c.y, c.z));
}

Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    glm::dquat qa = ToDouble(a), qb = ToDouble(b);
    qa /= std::sqrt(glm::dot(qa, qa));
    qb /= std::sqrt(glm::dot(qb, qb));
    double cosTheta = glm::dot(qa, qb);
    if (cosTheta < 0) {  // the other sign of b is the shorter way
        // q and -q are the same rotation, so flipping the sign changes only the path taken.
        qb       = -qb;
        cosTheta = -cosTheta;
    }
    // sin(theta) nears zero here and would spoil the weights. theta is half the turn between the
    // rotations, so this covers turns below about 1.6 degrees, where a normalised straight blend
    // is very close.
    if (cosTheta > 0.9999) return ToFloat(qa + (qb - qa) * static_cast<double>(t));
    const double theta = std::acos(std::min(cosTheta, 1.0));
    const double st    = std::sin(theta);
    const double wa = std::sin((1.0 - t) * theta) / st, wb = std::sin(t * theta) / st;
    return ToFloat(qa * wa + qb * wb);
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0) b = -b;
    return Normalize(Quaternion(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                a.z + (b.z - a.z) * t));
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Avoids dividing by zero below.
    if (angle == 0) return to;
    // With 90 degrees between them and a limit of 30, t is 1/3. A negative limit makes t negative,
    // which is why the unclamped version is used.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Inverse(Quaternion q) {
    const float n2 = glm::dot(q, q);
    if (!(n2 > 0)) return identity();
    // Dividing by the squared length gives the true inverse for quaternions of other lengths too.
    return glm::conjugate(q) / n2;
}

Quaternion Normalize(Quaternion q) {
    return ToFloat(ToDouble(q));
}

float Dot(Quaternion a, Quaternion b) {
    return glm::dot(a, b);
}

float Angle(Quaternion a, Quaternion b) {
    // The rotation that leads from a to b. Taking the absolute value of w below treats q and -q
    // alike and keeps the result at 180 or less.
    const glm::dquat r = glm::conjugate(ToDouble(a)) * ToDouble(b);
    const double     s = glm::length(glm::dvec3(r.x, r.y, r.z));
    return static_cast<float>(2.0 * std::atan2(s, std::fabs(r.w)) * (180.0 / kPi));
}

}  // namespace Quat

Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Normalising first keeps the rotation's length from adding a scale of its own.
    Matrix4x4 m = glm::mat4_cast(Quat::Normalize(rotation));
    // Scaling the columns equals multiplying by the scale matrix on the right, so scale acts along
    // the object's own axes before the rotation.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.0f);
    return m;
}
