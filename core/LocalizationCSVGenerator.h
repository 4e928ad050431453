#pragma once
// Developer tool: writes the localization table from the text components of the open scenes and
// the package's term database (engine/localization). The export runs as soon as the engine
// creates the component. It writes under `dataPath`, which whoever runs the tool sets: with none
// set nothing is written, so no run can overwrite the shipped table by chance.

#include <filesystem>
#include <string>

#include "engine/core/Component.h"

class LocalizationCSVGenerator : public Behaviour {
    COMPONENT(LocalizationCSVGenerator, Behaviour)
  public:
    static inline std::filesystem::path dataPath;  // the project's data folder; empty: no export

    int NoOfLanguages = 11;

    LocalizationCSVGenerator();
    LocalizationCSVGenerator(const LocalizationCSVGenerator& other);

    std::string GetPath() const;  // dataPath + "/Resources/FPSLocalizationFileNew.csv"

  private:
    std::string Table() const;
    void        Export() const;
};
