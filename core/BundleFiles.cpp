/*
 * Builds the stored file name of a bundle and turns a name into a path, joining it to the data
 * folder only after IsPlainFileName has accepted it.
 */
#include "core/BundleFiles.h"

#include "engine/base/Log.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/BundleFormat.h"
#include "engine/io/Application.h"
#include "engine/localization/Localization.h"

namespace BundleFiles {

std::string FileName(std::string_view base, bool isScene) {
    return Localization::ToLowerInvariant(base) + (isScene ? "scene" : "resources") +
           AssetBundle::kFileExtension;
}

bool IsPlainFileName(std::string_view fileName) {
    // A slash is refused even where the entry-name rule allows it, because bundles lie directly in
    // the folder, not below it.
    return BundleFormat::IsEntryName(fileName) && fileName.find('/') == std::string_view::npos;
}

std::optional<std::filesystem::path> StoredPath(std::string_view fileName, std::string_view who) {
    if (!IsPlainFileName(fileName)) {
        Log::Error("{}: '{}' is not a plain file name; nothing is read or written", who, fileName);
        return std::nullopt;
    }
    return Application::persistentDataPath() / std::string(fileName);
}

}  // namespace BundleFiles
