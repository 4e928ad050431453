#pragma once
// One card of the older medal shop (ClickCheck): its picture, its "Cost" label and the owned and
// not-owned looks. It names its description (GunDescription on the same object) after the card.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "menus/GunDescription.h"

class GunInterface : public Behaviour {
    COMPONENT(GunInterface, Behaviour)
  public:
    // The card's place in the shop's row; GameState::GetGun maps 0..10 to the gun equipped.
    enum class GunType : std::int32_t {
        M1911       = 0,
        MP_5        = 1,
        AK47        = 2,
        Shotgun     = 3,
        M4          = 4,
        Sniper_1    = 5,
        Uzi         = 6,
        Sniper_2    = 7,
        SWAT        = 8,
        FNP90       = 9,
        DSR50Sniper = 10,
        Grenade     = 11,
        Armor       = 12,
    };
    static constexpr int kCards = 13;

    // The name a card gives its description; none past the armor card.
    static std::optional<std::string> DisplayName(GunType gun);
    static bool IsGun(GunType gun) { return gun >= GunType::M1911 && gun <= GunType::DSR50Sniper; }

    Ref<GameObject>     purchased, notPurchased;  // the owned and the not-owned look
    Ref<Image>          GunPreview;
    Sprite              gunImage;
    Ref<Text>           GunPriceText;
    GunType             thisGun = GunType::M1911;
    Ref<GunDescription> DescComponent;

    void populateGunDesctription(int price, float accuracy, float damage, float range);
    void onGunPurchase(bool _purchased);
    void onGunEquip(int _equip);

  protected:
    // The description is taken when the card wakes, so the shop can fill a card it has just made.
    void Awake() override;
};
