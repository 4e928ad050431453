#pragma once
// The version name of this release, as the store shows it.

#include <string>

struct CurrentBundleVersion {
    static inline const std::string version = "3.3";
};
