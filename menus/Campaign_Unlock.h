#pragma once
// The older menu's campaign level panels: sixteen level buttons, the first "campaignNCompleted"
// of them in their unlocked look and the rest locked. The count is read once, when the panel is
// created; a count of 0 is stored as 1, so the first level is always open. The eight classes
// differ only in their campaign number.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class CampaignUnlockPanel : public Behaviour {
    COMPONENT(CampaignUnlockPanel, Behaviour)
  public:
    static constexpr int kLevelButtons = 16;

    std::vector<Ref<GameObject>> unlocked;  // element k: the open look of level button k + 1
    std::vector<Ref<GameObject>> locked;    // element k: its locked look
    int                          unlockedCount = 0;  // the key's value

    std::string Key() const;  // "campaign<N>Completed"

  protected:
    explicit CampaignUnlockPanel(int campaign) : campaign_(campaign) {}
    CampaignUnlockPanel(const CampaignUnlockPanel&) = default;
    void Awake() override;
    void Start() override;

  private:
    int campaign_;
};

#define GAME_CAMPAIGN_UNLOCK(N)                               \
    class Campaign##N##_Unlock : public CampaignUnlockPanel { \
        COMPONENT(Campaign##N##_Unlock, CampaignUnlockPanel)  \
      public:                                                 \
        Campaign##N##_Unlock() : CampaignUnlockPanel(N) {}    \
    };
GAME_CAMPAIGN_UNLOCK(1)
GAME_CAMPAIGN_UNLOCK(2)
GAME_CAMPAIGN_UNLOCK(3)
GAME_CAMPAIGN_UNLOCK(4)
GAME_CAMPAIGN_UNLOCK(5)
GAME_CAMPAIGN_UNLOCK(6)
GAME_CAMPAIGN_UNLOCK(7)
GAME_CAMPAIGN_UNLOCK(8)
#undef GAME_CAMPAIGN_UNLOCK
