/*
 * Describes the limited booster pack to the shared pack screen, which reads its group, source,
 * paths and countdown through Spec().
 */
#include "screens/shop/UILimitedBoosterGiftView.h"

namespace Game {

namespace {

using P = LimitedBoosterGiftPaths;

// Paths not named here stay empty, which tells the base view that the screen has no such element.
const GiftPackSpec kSpec{
    .screen = UIId::LimitedBoosterGift,
    .group = ShopGroupKind::LimitedBoosterGiftShop,
    .source = ShopBuySource::LimitedBoosterGift,
    .paths = {.main = P::Main, .title = P::Title, .close = P::Close, .awards = P::Awards, .buy = P::Buy,
              .price = P::Price, .time = P::Time, .clock = P::Clock},
    .titleKey = UILimitedBoosterGiftView::TitleKey,
    .titleDescFont = true,
    .reportImpression = true,
    .countdown = GiftCountdown::HideTime,
    .hideTime = PlayerDataKey::LimitedBoosterGiftHideTime,
};

} // namespace

const GiftPackSpec& UILimitedBoosterGiftView::Spec() const {
    return kSpec;
}

} // namespace Game
