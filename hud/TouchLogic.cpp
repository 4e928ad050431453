/*
 * Reads every current touch at each physics step and turns its phase into up to three messages.
 * Each touch goes first to this object if it lies on the object's image, then to this object
 * regardless of position, and last to whatever a camera ray hits. Handlers get no arguments; they
 * read the touch index and the ray from the fields set along the way.
 */
#include "hud/TouchLogic.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

REGISTER_COMPONENT(TouchLogic) {
    type.Field("touch2Watch", &TouchLogic::touch2Watch);
}

namespace {

struct PhaseMessages {
    const char* onImage;
    const char* anywhere;
    const char* hit3D;
};

// By phase; a cancelled touch sends nothing.
const PhaseMessages* MessagesOf(TouchPhase phase) {
    // Static storage keeps the returned pointers valid. Handler names must match these strings
    // exactly, including the capital W in "OnTouchBeganAnyWhere", which the other phases do not
    // have.
    static constexpr PhaseMessages began{"OnTouchBegan", "OnTouchBeganAnyWhere", "OnTouchBegan3D"};
    static constexpr PhaseMessages moved{"OnTouchMoved", "OnTouchMovedAnywhere", "OnTouchMoved3D"};
    static constexpr PhaseMessages stayed{"OnTouchStayed", "OnTouchStayedAnywhere",
                                          "OnTouchStayed3D"};
    static constexpr PhaseMessages ended{"OnTouchEnded", "OnTouchEndedAnywhere", "OnTouchEnded3D"};
    switch (phase) {
        case TouchPhase::Began:
            return &began;
        case TouchPhase::Moved:
            return &moved;
        case TouchPhase::Stationary:
            return &stayed;
        case TouchPhase::Ended:
            return &ended;
        case TouchPhase::Canceled:
            break;
    }
    return nullptr;
}

constexpr auto kOptional = SendMessageOptions::DontRequireReceiver;

}  // namespace

void TouchLogic::FixedUpdate() {
    const int count = Input::touchCount();
    for (int i = 0; i < count; ++i) {
        // Set before dispatching, since handlers learn the touch index only from here. It is
        // static, so all instances share it.
        currTouch = i;
        Dispatch(Input::GetTouch(i));
    }
}

// Without a main camera there is no ray: the image and anywhere messages still go.
void TouchLogic::Dispatch(const Touch& touch) {
    const PhaseMessages* messages = MessagesOf(touch.phase);
    if (!messages) return;
    if (OnOwnImage(touch.position)) SendMessage(messages->onImage, {}, kOptional);
    const Ref<Camera> eye = Camera::main();
    // The ray is updated after the image message and before the anywhere message, so only the
    // latter's handlers see this touch's ray. Without a camera it keeps its previous value.
    if (eye) ray = eye->ScreenPointToRay(Vector3(touch.position, 0));
    SendMessage(messages->anywhere, {}, kOptional);
    if (!eye) return;
    if (Physics::Raycast(ray, rayHitInfo, Physics::kInfinity, Physics::DefaultRaycastLayers) &&
        rayHitInfo.transform)
        rayHitInfo.transform->gameObject()->SendMessage(messages->hit3D, {}, kOptional);
}

bool TouchLogic::OnOwnImage(Vector2 screenPoint) const {
    const Ref<RawImage> image = GetComponent<RawImage>();
    // The screen point is used as a world point unchanged, which fits a canvas whose world units
    // are screen pixels.
    return image && image->rectTransform()->ContainsWorldPoint(screenPoint);
}
