/*
 * Fills one shop card and passes its data on to a GunDescription. Awake finds that description on
 * the same object unless one is assigned, and populateGunDesctription then hands it the display
 * name, picture, price and bar values. Purchase and equip changes go to the same description.
 */
#include "menus/GunInterface.h"

#include <array>

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "menus/MenuWidgets.h"

REGISTER_COMPONENT(GunInterface) {
    using G = GunInterface;
    type.Field("purchased", &G::purchased)
        .Field("notPurchased", &G::notPurchased)
        .Field("GunPreview", &G::GunPreview)
        .Field("gunImage", &G::gunImage)
        .Field("GunPriceText", &G::GunPriceText)
        .Field("thisGun", &G::thisGun)
        .Field("DescComponent", &G::DescComponent)
        .Method("onGunPurchase", &G::onGunPurchase)
        .Method("onGunEquip", &G::onGunEquip);
}

namespace {

// Indexed by the number of GunType, so the order must follow the enum. "Sniper Rifle" stands at 5
// and 7, so a name does not identify a card.
constexpr std::array<const char*, GunInterface::kCards> kDisplayNames = {
    "M1911",        "MP-5", "AK-47",  "Shotgun",       "M4",      "Sniper Rifle", "Uzi CO2",
    "Sniper Rifle", "SWAT", "FNP-90", "DSR 50 Sniper", "Grenade", "Armor"};

}  // namespace

std::optional<std::string> GunInterface::DisplayName(GunType gun) {
    const auto n = static_cast<std::int32_t>(gun);
    // Values such as -1 or 13 yield no name instead of reading outside the table.
    if (n < 0 || n >= kCards) return std::nullopt;
    return kDisplayNames[static_cast<size_t>(n)];
}

void GunInterface::Awake() {
    if (!DescComponent) DescComponent = GetComponent<GunDescription>();
}

void GunInterface::populateGunDesctription(int price, float accuracy, float damage, float range) {
    if (GunPreview) GunPreview->sprite = gunImage;
    if (GunPriceText) GunPriceText->text = "Cost " + std::to_string(price);
    const auto display = DisplayName(thisGun);
    // Picture and price are already set, so a card without a name still shows them.
    if (!display) return;
    if (thisGun == GunType::Grenade) Log::Info("yes");
    if (!DescComponent) {
        Log::Warning("GunInterface on '{}': no GunDescription; the card has no description",
                     name());
        return;
    }
    DescComponent->PopulateDescription(*display, gunImage, price, accuracy, damage, range);
}

void GunInterface::onGunPurchase(bool _purchased) {
    menus::Show(purchased, _purchased);
    menus::Show(notPurchased, !_purchased);
    if (DescComponent) DescComponent->OnGunPurchase(_purchased);
}

void GunInterface::onGunEquip(int _equip) {
    if (DescComponent) DescComponent->OnGunEquip(_equip);
}
