#pragma once
// File helpers for the game's own data: whole-file reads and crash-safe whole-file writes.
// Failures are logged with the file and the system's reason; none of these calls throws.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Files {

// Replaces the file with exactly `data`: writes a fresh temporary beside it, syncs it to disk and
// renames it over the target, so a reader sees either the old or the new content, never a mix.
// Missing parent folders are created. On failure the old file is left as it was, the temporary is
// removed, an error is logged and false returned.
bool WriteAtomic(const std::filesystem::path& file, std::string_view data);

// The whole file; nullopt when it does not exist (quietly) or cannot be read (logged).
std::optional<std::string> ReadAll(const std::filesystem::path& file);

bool Exists(const std::filesystem::path& path);

// Removes a file or an empty folder. True when nothing is left at the path, including when
// nothing was there; false (logged) when it could not be removed.
bool Remove(const std::filesystem::path& path);

// Creates the folder and its missing parents. True when the folder exists afterwards.
bool CreateDirectories(const std::filesystem::path& folder);

}  // namespace Files
