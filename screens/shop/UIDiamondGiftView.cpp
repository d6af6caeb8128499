/*
 * Hands the shared gift pack view one constant spec that sets a title key and asks for the
 * impression report.
 */
#include "screens/shop/UIDiamondGiftView.h"

namespace Game {

namespace {

using P = DiamondGiftPaths;

// Paths not named here keep their defaults.
const GiftPackSpec kSpec{
    .screen = UIId::DiamondGift,
    .group = ShopGroupKind::DiamondGiftShop,
    .source = ShopBuySource::DiamondGift,
    .paths = {.main = P::Main, .title = P::Title, .close = P::Close, .awards = P::Awards, .buy = P::Buy,
              .price = P::Price},
    .titleKey = UIDiamondGiftView::TitleKey,
    .reportImpression = true,
};

} // namespace

const GiftPackSpec& UIDiamondGiftView::Spec() const {
    return kSpec;
}

} // namespace Game
