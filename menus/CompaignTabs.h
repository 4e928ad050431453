#pragma once
// The older menu's campaign tabs. The selected tab is class-wide (`compaingSelected`, 1 to 3);
// switching tabs slides the second campaign's panel in or out through its animator. Tabs 3 and 4
// are the same locked-looking tab and both select 3.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Compaign1Controller : public Behaviour {
    COMPONENT(Compaign1Controller, Behaviour)
  public:
    static inline std::int32_t compaingSelected = 1;  // the selected tab, 1 to 3

    Ref<GameObject> compaign1Levels, compaign2Levels, compaign3Levels;  // the campaign panels
    std::string     normalTex, hoverTex;                                // textures
    std::string     btnClick;                                           // click clip

    void OnPointerClick(const PointerEventData&) override;
    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;

  protected:
    void Start() override;
    void Update() override;

  private:
    bool warnedImage_ = false, warnedAudio_ = false;
};

class Compaign2Controller : public Behaviour {
    COMPONENT(Compaign2Controller, Behaviour)
  public:
    Ref<GameObject> compaign1Levels, compaign2Levels, compaign3Levels;
    std::string     normalTex, hoverTex;
    std::string     btnClick;
    bool            campaign2Locked = true;  // cleared on the first frame
    Ref<GameObject> levels, textLocked;      // the open look and the locked caption

    void OnPointerClick(const PointerEventData&) override;
    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;

  protected:
    void Start() override;
    void Update() override;

  private:
    bool warnedImage_ = false, warnedAudio_ = false;
};

// Tabs 3 and 4: shown locked while "campaign2Completed" is at most 20; a click selects tab 3
// either way.
class LockedCompaignTab : public Behaviour {
    COMPONENT(LockedCompaignTab, Behaviour)
  public:
    Ref<GameObject> compaign1Levels, compaign2Levels, compaign3Levels;
    std::string     normalTex, LockedTex;
    std::string     btnClick;

    void OnPointerClick(const PointerEventData&) override;
    void OnPointerEnter(const PointerEventData&) override {}
    void OnPointerExit(const PointerEventData&) override {}

  protected:
    LockedCompaignTab()                         = default;
    LockedCompaignTab(const LockedCompaignTab&) = default;
    void Update() override;

  private:
    bool warnedImage_ = false, warnedAudio_ = false;
};

class Compaign3Controller : public LockedCompaignTab {
    COMPONENT(Compaign3Controller, LockedCompaignTab)
};

class Compaign4Controller : public LockedCompaignTab {
    COMPONENT(Compaign4Controller, LockedCompaignTab)
};
