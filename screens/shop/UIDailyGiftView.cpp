/*
 * Hands the shared gift pack view one constant spec, in which the group's own refresh time drives
 * the countdown.
 */
#include "screens/shop/UIDailyGiftView.h"

namespace Game {

namespace {

using P = DailyGiftPaths;

const GiftPackSpec kSpec{
    .screen = UIId::DailyGift,
    .group = ShopGroupKind::DailyGift,
    .source = ShopBuySource::DailyGift,
    .paths = {.backdrop = P::Backdrop, .main = P::Main, .title = P::Title, .close = P::Close, .awards = P::Awards,
              .buy = P::Buy, .price = P::Price, .timeRow = P::TimeRow, .time = P::Time, .clock = P::Clock,
              .off = P::Off, .offText = P::OffText},
    .countdown = GiftCountdown::GroupRefresh,
};

} // namespace

// The reference stays valid for the whole run, because kSpec has static storage.
const GiftPackSpec& UIDailyGiftView::Spec() const {
    return kSpec;
}

} // namespace Game
