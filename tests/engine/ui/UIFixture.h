#pragma once
// A clean engine with a 1280 x 720 screen, and builders for small canvases whose elements are
// placed in screen pixels (anchored to the lower-left corner of their parent).

#include <string>
#include <vector>

#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/core/EngineFixture.h"

class UITest : public EngineTest {
  public:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetResolution(1280, 720);
    }

    static Ref<Canvas> MakeCanvas(const std::string& name, int sortingOrder = 0) {
        Ref<GameObject> go     = GameObject::Create(name);
        Ref<Canvas>     canvas = go->AddComponent<Canvas>();
        canvas->sortingOrder   = sortingOrder;
        return canvas;
    }

    // An element at (x, y) with size (w, h), in its parent's units from its lower-left corner.
    template <class T = Image>
    static Ref<T> Make(const Ref<GameObject>& parent, const std::string& name, Rect r) {
        Ref<GameObject> go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        Ref<RectTransform> rt = go->GetComponent<RectTransform>();
        if (!rt) rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = Vector2(0, 0);
        rt->pivot                     = Vector2(0, 0);
        rt->anchoredPosition          = Vector2(r.x, r.y);
        rt->sizeDelta                 = Vector2(r.width, r.height);
        return go->AddComponent<T>();
    }

    // A button with an image, counting its clicks under its object's name.
    Ref<Button> MakeButton(const Ref<GameObject>& parent, const std::string& name, Rect r) {
        Ref<Button> b = Make<Image>(parent, name, r)->gameObject()->AddComponent<Button>();
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }

    std::vector<std::string> clicks;
};
