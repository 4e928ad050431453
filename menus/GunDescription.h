#pragma once
// The data of one card of the older medal shop: what the preview shows and whether the card is
// owned and equipped. The card (GunInterface) fills it; the shop (ClickCheck) reads it.

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

class GunDescription : public Behaviour {
    COMPONENT(GunDescription, Behaviour)
  public:
    std::string Name;
    Sprite      GunImage;
    int         Price     = 0;  // medals
    float       Accuracy  = 0;  // bar fills, 0..1
    float       Damage    = 0;
    float       Range     = 0;
    bool        Purchased = false;
    int         Equipped  = 0;

    void PopulateDescription(const std::string& name, const Sprite& image, int price,
                             float accuracy, float damage, float range);
    void OnGunPurchase(bool purchased) { Purchased = purchased; }
    void OnGunEquip(int equipped) { Equipped = equipped; }
};
