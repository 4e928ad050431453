#pragma once
// One gun cell of the weapon shop's row: picture, name, price with its currency icon, the lock of
// a gun not owned and the Primary/Secondary badge. It also works out its gun's figures at the
// gun's stored upgrade level, which the shop's preview and upgrade popup show.

#include <string>

#include "core/WeaponProperties.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

class WeaponScrollItem : public Behaviour {
    COMPONENT(WeaponScrollItem, Behaviour)
  public:
    // --- Template widgets
    Ref<Image>      gunImage;
    Ref<Text>       gunName;
    Ref<Text>       gunPrice;
    Ref<GameObject> medalImage;
    Ref<GameObject> cashImage;  // its parent is the cell's price group
    Ref<GameObject> lockImage;
    Ref<Text>       selectionText;  // badge text; its parent is the badge

    // --- The gun
    int                       index = 0;  // position in the shop's row, 0..11
    std::string               key;  // AllGuns name: suffix of "WeaponPurchased", "WeaponLevel"
    WeaponProperties::Weapons weapon;

    // --- Figures at the stored level, filled by CalculateStats
    float damage   = 0;
    float range    = 0;  // m
    float accuracy = 0;  // percent

    void AssignItemProperties(int i, const WeaponProperties::Weapons& wP, const Sprite& gImage,
                              const std::string& gName, const std::string& gPrice,
                              const std::string& currency, bool purchased, int actualIndex);
    void AssignPurchasedProperty(bool purchased);  // owned: lock and price hidden
    void CalculateStats();
    // The figures one level up; nothing is stored.
    float CalculateNextLevelDamage() const;
    float CalculateNextLevelRange() const;
    float CalculateNextLevelAccuracy() const;
    void  EnableSelection(const std::string& textString);  // "Primary" or "Secondary"
    void  DisableSelection();

    // The stored upgrade level: 0 before the first purchase.
    int Level() const;
};
