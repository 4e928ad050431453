/*
 * Registers the cell's widget references and fills them with a picture, a name, a price and the
 * matching currency icon. Widgets that are not assigned are skipped.
 */
#include "menus/GrenadeScrollItem.h"

#include "engine/core/TypeRegistry.h"
#include "menus/MenuWidgets.h"

REGISTER_COMPONENT(GrenadeScrollItem) {
    type.Field("gunImage", &GrenadeScrollItem::gunImage)
        .Field("gunName", &GrenadeScrollItem::gunName)
        .Field("gunPrice", &GrenadeScrollItem::gunPrice)
        .Field("medalImage", &GrenadeScrollItem::medalImage)
        .Field("cashImage", &GrenadeScrollItem::cashImage);
}

void GrenadeScrollItem::AssignItemProperties(const Sprite& gImage, const std::string& gName,
                                             const std::string& gPrice,
                                             const std::string& currency) {
    if (gunImage) gunImage->sprite = gImage;
    if (gunName) gunName->text = gName;
    if (gunPrice) gunPrice->text = gPrice;
    // The two icons get opposite states: "Soft" shows cash, while other text, even an empty
    // string, shows the medal.
    const bool cash = CellShowsCash(currency);
    menus::Show(medalImage, !cash);
    menus::Show(cashImage, cash);
}
