// pack_bundles SCENE OUTPUT_FOLDER [RESOURCES_FOLDER]
// Writes the mission scene's scene bundle and resource bundle into the output folder, from the
// resources folder (the game's own when not given).

#include <cstdio>

#include "engine/io/Resources.h"
#include "tools/bundle_packer/BundlePacker.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s SCENE OUTPUT_FOLDER [RESOURCES_FOLDER]\n", argv[0]);
        return 2;
    }
    if (argc == 4) Resources::SetRoot(argv[3]);
    std::string error;
    const auto  packed = BundlePacker::Pack(argv[1], &error);
    if (!packed) {
        std::fprintf(stderr, "pack_bundles: %s\n", error.c_str());
        return 1;
    }
    for (const std::string& w : packed->warnings) std::fprintf(stderr, "warning: %s\n", w.c_str());
    const auto written = BundlePacker::Write(*packed, argv[2]);
    if (!written) return 1;
    for (const auto& file : *written) std::printf("%s\n", file.string().c_str());
    return 0;
}
