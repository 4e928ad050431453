#pragma once
// Engine internals: building scenes and prefab templates from their JSON documents.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace engine::detail {

// Replaces the scene's objects with the document's; false (and nothing changed) when the document
// cannot be read at all. The new objects are built but not yet woken.
bool            LoadSceneDocument(const std::string& file, const std::string& text, Scene& scene);
Ref<GameObject> LoadTemplateDocument(const std::string& file, const std::string& text);
// Parsed documents are reused while their text is unchanged; this drops them (for benchmarks).
void ClearDocumentCache();

}  // namespace engine::detail
