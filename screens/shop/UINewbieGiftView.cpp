/*
 * Describes the beginner pack as one constant GiftPackSpec, which Spec() hands out by reference,
 * so the node paths, shop group and countdown key are changed here as data and the view holds no
 * logic of its own.
 */
#include "screens/shop/UINewbieGiftView.h"

namespace Game {

namespace {

using P = NewbieGiftPaths;

const GiftPackSpec kSpec{
    .screen = UIId::NewbieGift,
    .group = ShopGroupKind::NewbieShop,
    .source = ShopBuySource::NewbieGift,
    .paths = {.backdrop = P::Backdrop, .main = P::Main, .title = P::Title, .close = P::Close, .desc = P::Desc,
              .awards = P::Awards, .buy = P::Buy, .price = P::Price, .timeRow = P::TimeRow, .time = P::Time,
              .clock = P::Clock, .off = P::Off, .offText = P::OffText},
    .countdown = GiftCountdown::HideTime,
    .hideTime = PlayerDataKey::NewbieGiftHideTime,
};

} // namespace

const GiftPackSpec& UINewbieGiftView::Spec() const {
    return kSpec;
}

} // namespace Game
