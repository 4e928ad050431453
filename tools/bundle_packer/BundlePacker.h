#pragma once
// Packs a mission scene of the resources into its two content bundles: the scene bundle holds
// the scene document, the resource bundle every prefab the scene uses, directly or through other
// prefabs. Names are resource names under the resources root; none that would leave it is read.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/bundles/BundleFormat.h"

namespace BundlePacker {

struct Packed {
    BundleContents           scene, resources;
    std::vector<std::string> warnings;  // prefabs that are missing or badly named
};

// From the resources under Resources::Root(); nothing (with the reason in `error`) when the
// scene is missing or unreadable.
std::optional<Packed> Pack(const std::string& sceneName, std::string* error);

// Writes "<scene in lower case>scene.bundle" and "...resources.bundle" into the folder; the
// written paths, or nothing when either could not be written.
std::optional<std::vector<std::filesystem::path>> Write(const Packed&                packed,
                                                        const std::filesystem::path& folder);

}  // namespace BundlePacker
