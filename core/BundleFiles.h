#pragma once
// Names and places of a mission's two content bundles: for a scene "GamePlay3" the scene bundle
// "gameplay3scene.bundle" and the resource bundle "gameplay3resources.bundle", stored directly
// in the persistent data folder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace BundleFiles {

// lower-case base + "scene" or "resources" + the bundle extension
std::string FileName(std::string_view base, bool isScene);
// persistent data path + "/" + fileName; nothing (logged, naming `who`) for a name that is not a
// plain file name, so no name reaches outside the folder.
std::optional<std::filesystem::path> StoredPath(std::string_view fileName, std::string_view who);
bool                                 IsPlainFileName(std::string_view fileName);

}  // namespace BundleFiles
