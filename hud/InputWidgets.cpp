/*
 * Three independent widgets driven by screen position, touches and clicks. Scrollitems recomputes
 * its scale every frame from its distance to the screen centre. Draggable waits for a long enough
 * sideways move before it passes finger movement on to its panel. CustomButton turns a click into
 * a delayed call of its own Delay, which passes the command on by name.
 */
#include "hud/InputWidgets.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

REGISTER_COMPONENT(Scrollitems) {}

REGISTER_COMPONENT(Draggable) {
    type.Field("m_transform", &Draggable::m_transform)
        .Field("minSwipeDist", &Draggable::minSwipeDist)
        .Field("scrollSpeed", &Draggable::scrollSpeed);
}

// Invoke asks for "Delay" by name, so the name registered here and the one in OnPointerClick must
// stay the same.
REGISTER_COMPONENT(CustomButton) {
    type.Field("functionname", &CustomButton::functionname)
        .Field("delay", &CustomButton::delay)
        .Method("Delay", &CustomButton::Delay);
}

// --- Scrollitems

void Scrollitems::Start() {
    // Update multiplies this stored scale; multiplying the current one would compound from frame
    // to frame.
    orignalScale = transform()->localScale();
    area         = 0.66f * static_cast<float>(Screen::width());
}

void Scrollitems::Update() {
    const float x      = transform()->position().x;
    const float centre = static_cast<float>(Screen::width()) / 2;
    float       f      = 1;
    // On a 1000 pixel screen area is 660: an item at the centre (500) gets 1.5, one at 600 about
    // 1.27, and from 220 pixels away the clamp holds it at 1. The area > 0 test also guards the
    // division.
    if (x >= centre - area && x <= centre + area && area > 0)
        f = std::clamp((area - std::fabs(x - centre)) / area * 1.5f, 1.0f, 1.5f);
    transform()->SetLocalScale(orignalScale * f);
}

// --- Draggable

void Draggable::Start() {
    if (!m_transform)
        Log::Error("Draggable on '{}': m_transform is not set; nothing follows the finger", name());
}

void Draggable::Update() {
    if (!m_transform) return;
    for (const Touch& touch : Input::touches()) {
        switch (touch.phase) {
            case TouchPhase::Stationary:
                // Resting moves the starting point here, so the swipe distance is measured afresh
                // from this spot.
                startScroll = false;
                startPos    = touch.position;
                break;
            case TouchPhase::Moved:
                if (!startScroll && std::fabs(touch.position.x - startPos.x) > minSwipeDist)
                    startScroll = true;
                break;
            case TouchPhase::Began:
                startPos = touch.position;
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                break;
        }
        if (!startScroll) continue;
        Log::Info("Delta: {}", touch.deltaPosition.x);
        // A 12 pixel move at speed 10 in a 0.02 s frame shifts the panel by 2.4.
        m_transform->transform()->Translate(
            Vector3(touch.deltaPosition.x * scrollSpeed * Time::deltaTime(), 0, 0));
    }
}

// --- CustomButton

void CustomButton::OnPointerClick(const PointerEventData&) {
    Invoke("Delay", delay);
}

void CustomButton::Delay() {
    // Looked up when the delay ends, not at the click; if no such object is found, the command is
    // dropped.
    if (Ref<GameObject> controller = GameObject::Find("MenuController"))
        controller->SendMessage(functionname);
}
