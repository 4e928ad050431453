#pragma once
// MeshCollider: a static triangle mesh in the object's space (scaled with the object). Triangles
// are solid from their front face (clockwise seen from the front); a mesh on a non-kinematic body
// collides as its convex hull.

#include <vector>

#include "engine/physics/Collider.h"

class MeshCollider : public Collider {
    COMPONENT(MeshCollider, Collider)
  public:
    std::vector<Vector3> vertices;   // m, local
    std::vector<int>     triangles;  // three vertex indices per triangle

    // Replaces the mesh; the world rebuilds the shape at the next sync.
    void SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles);

    Shape DescribeShape() const override;

  private:
    std::uint32_t version_ = 0;
};
