#pragma once
// SystemInfo: facts about the device. The unique identifier is made once per install: a random
// 32-digit hex string kept in the preference store under kDeviceIdKey, so it survives restarts;
// emptying the store (PlayerPrefs::DeleteAll) stands for a new install and gives a new one.

#include <string>

class SystemInfo {
  public:
    static constexpr const char* kDeviceIdKey = "engine.deviceUniqueIdentifier";

    static std::string deviceUniqueIdentifier();
    static std::string deviceModel();      // "Headless" unless set
    static std::string operatingSystem();  // "Linux" unless set

    static void SetDeviceModel(std::string model);
    static void SetOperatingSystem(std::string system);
    static void Reset();  // the default model and system; the identifier stays in the store
};
