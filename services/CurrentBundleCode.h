#pragma once
// The build code of this release, as the store knows it.

#include <string>

struct CurrentBundleCode {
    static inline const std::string bundleCode = "92";
};
