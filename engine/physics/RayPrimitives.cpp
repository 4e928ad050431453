/*
 * Intersects a segment or a sphere with one box, sphere or capsule in closed form. RayPrimitive
 * and SpherePrimitive turn away other shape types, carry the query into the shape's local frame,
 * where the shape is centred on the origin, and switch on its type. The ray path hands over to
 * RayBox, RaySphere or RayCapsule, which count a hit only for a fraction t in (0, 1], and then
 * turns the local normal back to world axes. No state is kept between calls.
 */
#include "engine/physics/RayPrimitives.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

namespace {

bool RayBox(const btVector3& half, const btVector3& o, const btVector3& d, btScalar& t,
            btVector3& n) {
    btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    int      axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces never crosses them, so it either misses outright or this
        // axis sets no limit. Dividing by such a d[i] would give infinities or NaN.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        btScalar a = (-half[i] - o[i]) / d[i];
        btScalar b = (half[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        if (a > enter) {
            enter = a;
            axis  = i;
        }
        exit = std::min(exit, b);
        if (enter > exit) return false;
    }
    if (axis < 0 || enter <= 0 || enter > 1) return false;  // inside, behind or beyond
    t       = enter;
    n       = btVector3(0, 0, 0);
    // The face entered looks back against the ray: travel along +x enters through the -x face.
    n[axis] = d[axis] > 0 ? -1 : 1;
    return true;
}

// Smallest t in (0, 1] with |o + t d - c| = r, the ray starting outside.
bool RaySphere(const btVector3& c, btScalar r, const btVector3& o, const btVector3& d,
               btScalar& t) {
    // Solves a t² + 2b t + cc = 0 for the nearer root. With r = 1, o 3 before the centre and d of
    // length 4 towards it: cc = 8, b = -12, a = 16, dd = 16, so t = (12 - 4) / 16 = 0.5.
    const btVector3 m  = o - c;
    const btScalar  cc = m.length2() - r * r;
    if (cc <= 0) return false;
    const btScalar b  = m.dot(d);
    const btScalar a  = d.length2();
    const btScalar dd = b * b - a * cc;
    // A positive b means the ray is heading away from the centre; a negative dd means its line
    // passes the sphere by.
    if (b > 0 || dd < 0) return false;
    t = (-b - std::sqrt(dd)) / a;
    return t > 0 && t <= 1;
}

bool RayCapsule(int axis, btScalar r, btScalar hh, const btVector3& o, const btVector3& d,
                btScalar& t, btVector3& n) {
    // Inside: within r of the core segment.
    btVector3 onCore(0, 0, 0);
    onCore[axis] = std::clamp(o[axis], -hh, hh);
    if ((o - onCore).length2() <= r * r) return false;
    btScalar best = BT_LARGE_FLOAT;
    // The side: the infinite cylinder, within the core's extent.
    const int      u = (axis + 1) % 3, v = (axis + 2) % 3;
    const btScalar a = d[u] * d[u] + d[v] * d[v];
    const btScalar b = o[u] * d[u] + o[v] * d[v];
    const btScalar c = o[u] * o[u] + o[v] * o[v] - r * r;
    // A ray along the axis, or one starting within the infinite cylinder but beyond the ends, can
    // enter only through a cap.
    if (a > 1e-12f && c > 0) {
        const btScalar disc = b * b - a * c;
        if (disc >= 0 && b < 0) {
            const btScalar s = (-b - std::sqrt(disc)) / a;
            const btScalar h = o[axis] + s * d[axis];
            if (s > 0 && s <= 1 && h >= -hh && h <= hh) {
                best = s;
                n    = btVector3(0, 0, 0);
                // The normal stays radial, with no part along the axis; its length is r until the
                // normalize at the end.
                n[u] = o[u] + s * d[u];
                n[v] = o[v] + s * d[v];
            }
        }
    }
    // The caps.
    for (int sign = -1; sign <= 1; sign += 2) {
        btVector3 centre(0, 0, 0);
        centre[axis] = sign * hh;
        btScalar s;
        if (RaySphere(centre, r, o, d, s) && s < best) {
            const btVector3 p = o + d * s;
            // With hh = 1, a point at 0.8 on the upper cap's sphere gives -0.2: it lies within the
            // cylinder's span, so the ray has already entered elsewhere.
            if ((p[axis] - centre[axis]) * sign < 0) continue;  // that half is the cylinder's
            best = s;
            n    = p - centre;
        }
    }
    if (best > 1) return false;
    t = best;
    n.normalize();
    return true;
}

}  // namespace

RayResult RayPrimitive(const btCollisionShape& shape, const btTransform& pose,
                       const btVector3& from, const btVector3& to, btScalar& t, btVector3& normal) {
    const int type = shape.getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE &&
        type != CAPSULE_SHAPE_PROXYTYPE)
        return RayResult::NotPrimitive;
    const btTransform inv = pose.inverse();
    const btVector3   o   = inv * from;
    // Only the rotation applies to a direction. A rigid pose keeps lengths, so t found here is the
    // same fraction along the world ray.
    const btVector3   d   = inv.getBasis() * (to - from);
    btVector3         n(0, 1, 0);
    bool              hit = false;
    switch (type) {
        case BOX_SHAPE_PROXYTYPE:
            hit = RayBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), o, d, t,
                         n);
            break;
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
            hit              = RaySphere(btVector3(0, 0, 0), r, o, d, t);
            if (hit) n = (o + d * t).normalized();
            break;
        }
        default: {
            const auto& cap = static_cast<const btCapsuleShape&>(shape);
            hit = RayCapsule(cap.getUpAxis(), cap.getRadius(), cap.getHalfHeight(), o, d, t, n);
            break;
        }
    }
    // Take t as set only on a Hit: RaySphere may write it before rejecting the range.
    if (!hit) return RayResult::Miss;
    normal = pose.getBasis() * n;
    return RayResult::Hit;
}

RayResult SpherePrimitive(const btCollisionShape& shape, const btTransform& pose,
                          const btVector3& centre, btScalar radius) {
    const int type = shape.getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE &&
        type != CAPSULE_SHAPE_PROXYTYPE)
        return RayResult::NotPrimitive;
    const btVector3 c     = pose.inverse() * centre;  // in the shape's frame
    // The shape is treated as a core (box, point or segment) grown by a radius, and that radius is
    // added to the query's own. A centre inside a box clamps to itself, giving distance 0 and a
    // hit.
    btScalar        reach = radius;
    btVector3       nearest(0, 0, 0);  // the point of the shape's core nearest to c
    switch (type) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            for (int i = 0; i < 3; ++i) nearest[i] = std::clamp(c[i], -half[i], half[i]);
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            reach += static_cast<const btSphereShape&>(shape).getRadius();
            break;
        default: {
            const auto& cap  = static_cast<const btCapsuleShape&>(shape);
            const int   axis = cap.getUpAxis();
            const auto  hh   = cap.getHalfHeight();
            nearest[axis]    = std::clamp(c[axis], -hh, hh);
            reach += cap.getRadius();
            break;
        }
    }
    return (c - nearest).length2() <= reach * reach ? RayResult::Hit : RayResult::Miss;
}

}  // namespace engine::physics
