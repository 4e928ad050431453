// Cameras: which one is the main camera, and the conversions between screen, viewport and world.

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

// Checks how the main camera is chosen and how pixels, viewport points, rays and world points
// convert into one another. MakeCamera puts each camera on an object of its own in the scene that
// all cameras are looked up in. The round-trip test holds the conversions against each other under
// varied poses and view rectangles, while the frustum test holds them against directions worked
// out by hand, so an error that cancels out on the way back still shows. Both set the screen to
// 200 by 100 first, because the results depend on its size and aspect.
class CameraTest : public EngineTest {
  protected:
    static Ref<Camera> MakeCamera(const std::string& name, const std::string& tag = "Untagged") {
        Ref<GameObject> go = GameObject::Create(name);
        go->tag            = tag;
        return go->AddComponent<Camera>();
    }
};

void ExpectNear(Vector3 a, Vector3 b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCameraInSceneOrder) {
    Ref<GameObject> early = GameObject::Create("early");  // first in scene order
    early->SetActive(false);
    MakeCamera("untagged");
    Ref<Camera> off = MakeCamera("off", "MainCamera");
    off->SetEnabled(false);
    // Of the cameras so far only this one is both tagged and enabled: "untagged" lacks the tag and
    // "off" is disabled.
    Ref<Camera> late = MakeCamera("late", "MainCamera");
    EXPECT_EQ(Camera::main(), late);

    early->tag           = "MainCamera";
    Ref<Camera> earlyCam = early->AddComponent<Camera>();
    early->SetActive(true);  // enabled after "late", but earlier in the scene
    EXPECT_EQ(Camera::main(), earlyCam);
    // Counts early, untagged and late; the disabled "off" is left out, whatever its tag.
    EXPECT_EQ(Camera::allCamerasCount(), 3);
    EXPECT_EQ(Camera::allCameras().front(), earlyCam);

    earlyCam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), late);
    // The tag is read when main() is called, so the change counts without a step and no enabled
    // camera qualifies any more.
    late->gameObject()->tag = "Untagged";
    EXPECT_FALSE(Camera::main());
    // The count is read after a step, once the destroyed camera is gone. Only "untagged" remains,
    // as the other two are disabled.
    Destroy(late->gameObject());
    Engine::Step();
    EXPECT_EQ(Camera::allCamerasCount(), 1);
}

TEST_F(CameraTest, ScreenPointsRoundTripThroughTheWorld) {
    Screen::SetResolution(200, 100);
    struct Case {
        const char* name;
        Vector3     position;
        Vector3     euler;
        bool        orthographic;
        Rect        rect;
        Vector2     screen;
    };
    // The last case has a view that starts at x = 100 and is 100 wide, so pixel (120, 30) lies at
    // (0.2, 0.3) of that view, not of the screen.
    const Case cases[] = {
        {"centre", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 1, 1}, {100, 50}},
        {"bottom-left corner", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 1, 1}, {0, 0}},
        {"top-right corner, turned and moved",
         {3, 1, -2},
         {20, 90, 0},
         false,
         {0, 0, 1, 1},
         {200, 100}},
        {"orthographic corner", {0, 5, 0}, {90, 0, 0}, true, {0, 0, 1, 1}, {200, 0}},
        {"right half of the screen", {0, 0, 0}, {0, -30, 0}, false, {0.5f, 0, 0.5f, 1}, {120, 30}},
    };
    for (const Case& c : cases) {
        Ref<Camera> cam = MakeCamera(c.name);
        cam->transform()->SetPosition(c.position);
        cam->transform()->SetEulerAngles(c.euler);
        cam->orthographic = c.orthographic;
        cam->rect         = c.rect;
        const Ray ray     = cam->ScreenPointToRay({c.screen.x, c.screen.y, 0});
        // The ray starts on the near plane, so its origin maps back to the pixel with a depth of
        // 0.3, the near distance no case changes.
        ExpectNear(cam->WorldToScreenPoint(ray.origin), {c.screen.x, c.screen.y, 0.3f}, 1e-3f,
                   std::string(c.name) + ": near plane");
        // 40 is a length along the ray, not a depth: away from the centre of a perspective view
        // the depth is smaller. That is why only x and y are compared below, and why the way back
        // uses the depth in back.z.
        const Vector3 far  = ray.GetPoint(40);
        const Vector3 back = cam->WorldToScreenPoint(far);
        EXPECT_NEAR(back.x, c.screen.x, 1e-2f) << c.name;
        EXPECT_NEAR(back.y, c.screen.y, 1e-2f) << c.name;
        ExpectNear(cam->ScreenToWorldPoint(back), far, 1e-3f, std::string(c.name) + ": back");
        Destroy(cam->gameObject());
    }
}

TEST_F(CameraTest, RaysLeaveAlongTheViewFrustum) {
    Screen::SetResolution(200, 100);
    Ref<Camera> cam  = MakeCamera("eye");
    cam->fieldOfView = 90;  // half-height of the view 1 at distance 1, half-width 2 (aspect 2)
    struct Case {
        const char* name;
        Vector3     screen;
        Vector3     direction;  // unnormalised
    };
    // Pixel (200, 100) is viewport (1, 1), so x = (2 * 1 - 1) * 2 = 2 and y = (2 * 1 - 1) * 1 = 1
    // at distance 1.
    const Case cases[] = {
        {"centre", {100, 50, 0}, {0, 0, 1}},
        {"top-right", {200, 100, 0}, {2, 1, 1}},
        {"bottom-left", {0, 0, 0}, {-2, -1, 1}},
        {"right edge", {200, 50, 0}, {2, 0, 1}},
    };
    for (const Case& c : cases)
        ExpectNear(cam->ScreenPointToRay(c.screen).direction, glm::normalize(c.direction), 1e-5f,
                   c.name);

    cam->transform()->SetEulerAngles({0, 90, 0});  // facing +X
    ExpectNear(cam->ScreenPointToRay({100, 50, 0}).direction, {1, 0, 0}, 1e-5f, "turned centre");
    // At depth 2 the half-width is 2 * 2 = 4. Facing +X, right is -Z, which gives (2, 0, -4).
    ExpectNear(cam->ViewportToWorldPoint({1, 0.5f, 2}), {2, 0, -4}, 1e-4f, "turned right edge");
    EXPECT_EQ(cam->pixelWidth(), 200);
    EXPECT_FLOAT_EQ(cam->aspect(), 2);
    EXPECT_LT(cam->WorldToViewportPoint({-5, 0, 0}).z, 0);  // behind
}

}  // namespace
