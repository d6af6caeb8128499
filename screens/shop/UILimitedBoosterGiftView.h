#pragma once
// The limited booster pack (shop group LimitedBoosterGiftShop): its title, contents, store price and the time to
// the end of the offer (LimitedBoosterGiftHideTime; it stays open at zero); every show reports the offer's
// impression. Opened with [OrderSource] by the map's booster gift button (Main) and when the board's last use of
// the limited booster or card pops the offer (Pop, GameUtil::PopLimitedBoosterGift). See UIGiftAwardNodeWidget.h.
#include "screens/shop/UIGiftAwardNodeWidget.h"

namespace Game {

struct LimitedBoosterGiftPaths {
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Title = "main_rect/tittle/tittle_tmpu";
    static constexpr std::string_view Close = "main_rect/close_btn";
    static constexpr std::string_view Clock = "main_rect/clock_pos_rect";
    static constexpr std::string_view Time = "main_rect/time_left_tmpu";
    static constexpr std::string_view Awards = "main_rect/awards_rect";
    static constexpr std::string_view Buy = "main_rect/buy_btn";
    static constexpr std::string_view Price = "main_rect/buy_btn/buy_tmpu";
};

class UILimitedBoosterGiftView : public UIGiftPackView {
public:
    static constexpr std::string_view TitleKey = "LimitedBoosterPackTittle";

    const GiftPackSpec& Spec() const override;

    template <class V> void Fields(V&) {}
};

} // namespace Game
