/*
 * Registers the card's data and stores the values that the card hands over. PopulateDescription
 * leaves Purchased and Equipped alone, so filling a card again does not lose its ownership state,
 * which arrives through the two registered methods.
 */
#include "menus/GunDescription.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(GunDescription) {
    using D = GunDescription;
    type.Field("Name", &D::Name)
        .Field("GunImage", &D::GunImage)
        .Field("Price", &D::Price)
        .Field("Accuracy", &D::Accuracy)
        .Field("Damage", &D::Damage)
        .Field("Range", &D::Range)
        .Field("Purchased", &D::Purchased)
        .Field("Equipped", &D::Equipped)
        .Method("OnGunPurchase", &D::OnGunPurchase)
        .Method("OnGunEquip", &D::OnGunEquip);
}

void GunDescription::PopulateDescription(const std::string& name, const Sprite& image, int price,
                                         float accuracy, float damage, float range) {
    Name     = name;
    GunImage = image;
    Price    = price;
    Accuracy = accuracy;
    Damage   = damage;
    Range    = range;
}
