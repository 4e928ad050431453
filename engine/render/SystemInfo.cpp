#include "engine/render/SystemInfo.h"

#include <fmt/format.h>

#include <random>

#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

struct DeviceFacts {
    std::string model  = "Headless";
    std::string system = "Linux";
};

DeviceFacts& Facts() {
    static DeviceFacts facts;
    return facts;
}

// Outside the game's seeded generator, so making it changes no game draw.
std::string NewIdentifier() {
    std::random_device device;
    std::string        id;
    for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", static_cast<unsigned>(device()));
    return id;
}

}  // namespace

std::string SystemInfo::deviceUniqueIdentifier() {
    std::string id = PlayerPrefs::GetString(kDeviceIdKey);
    if (!id.empty()) return id;
    id = NewIdentifier();
    PlayerPrefs::SetString(kDeviceIdKey, id);
    // The identifier ties reports to one install; it stays out of the log.
    Log::Info("SystemInfo: made the install's device identifier");
    return id;
}

std::string SystemInfo::deviceModel() {
    return Facts().model;
}

std::string SystemInfo::operatingSystem() {
    return Facts().system;
}

void SystemInfo::SetDeviceModel(std::string model) {
    Facts().model = std::move(model);
}

void SystemInfo::SetOperatingSystem(std::string system) {
    Facts().system = std::move(system);
}

void SystemInfo::Reset() {
    Facts() = DeviceFacts{};
}
