#pragma once
// The plain cell of the weapon shop used for the grenade and for the armor: picture, name and
// price with its currency icon.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

// The cells read a currency without regard to letter case ("SOFT" is cash here); the shop's own
// preview and payment compare it exactly.
inline bool CellShowsCash(std::string_view currency) {
    return Localization::ToLowerInvariant(currency) == "soft";
}

class GrenadeScrollItem : public Behaviour {
    COMPONENT(GrenadeScrollItem, Behaviour)
  public:
    Ref<Image>      gunImage;
    Ref<Text>       gunName;
    Ref<Text>       gunPrice;
    Ref<GameObject> medalImage;
    Ref<GameObject> cashImage;

    void AssignItemProperties(const Sprite& gImage, const std::string& gName,
                              const std::string& gPrice, const std::string& currency);
};
