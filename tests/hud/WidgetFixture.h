#pragma once
// A clean engine over the shipped resources (their tags, prefabs and tables) for the widget
// tests, with helpers that build the few objects a widget needs. Objects made with Inactive()
// get their fields set before the widget wakes, as a scene document would.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/core/EngineFixture.h"

class WidgetTest : public EngineTest {
  protected:
    // A root object that is not active yet.
    static Ref<GameObject> Inactive(const std::string& name) {
        Ref<GameObject> go = GameObject::Create(name);
        go->SetActive(false);
        return go;
    }

    static Ref<GameObject> Canvas(const std::string& name) {
        Ref<GameObject> go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        go->AddComponent<::Canvas>();
        return go;
    }

    // A UI element under a parent, with its rectangle.
    static Ref<GameObject> Element(const std::string& name, const Ref<GameObject>& parent,
                                   bool active = true) {
        Ref<GameObject> go = GameObject::Create(name);
        if (!active) go->SetActive(false);
        go->transform()->SetParent(parent->transform(), false);
        go->AddComponent<RectTransform>();
        return go;
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step();
    }
    // Frames of 1/60 s for that long.
    static void RunFor(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }

    // The project's tags for this test: a document of its own (the shipped list is a link,
    // never written through), or the shipped list again with nullptr.
    void UseTags(const char* document) {
        const auto file = files_.root() / "Tags.json";
        std::filesystem::remove(file);
        if (document)
            files_.Write("Tags", document);
        else
            std::filesystem::create_symlink(std::filesystem::path(GAME_RESOURCES_DIR) / "Tags.json",
                                            file);
        Resources::ClearCache();
    }

    TempResources files_{GAME_RESOURCES_DIR, {"Scenes"}};
};
