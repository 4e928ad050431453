#pragma once
// Prefabs: object templates from the documents in resources/Prefabs, loaded once by name and kept.
// A template is never active; Instantiate makes live copies.

#include <string_view>

#include "engine/core/GameObject.h"

class Prefabs {
  public:
    // "Prefabs/Enemy" or "Enemy"; an empty handle and a log line when missing or malformed.
    static Ref<GameObject> Load(std::string_view name);
};
