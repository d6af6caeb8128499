#pragma once
// The beginner pack (shop group NewbieShop, one purchase ever): its title, contents, discount, the purchases
// left, the store price and the time to the end of the offer (NewbieGiftHideTime). Opened with [OrderSource]
// by the gift buttons of the board (Merge) and of the map (Main), and by the shortage flows (Pop). The board
// takes no touches while it is open. See UIGiftAwardNodeWidget.h for what all the pack screens share.
#include "screens/shop/UIGiftAwardNodeWidget.h"

namespace Game {

struct NewbieGiftPaths {
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Title = "main_rect/tittle_tmpu";
    static constexpr std::string_view Close = "main_rect/close_btn";
    static constexpr std::string_view Desc = "main_rect/desc_tmpu";
    static constexpr std::string_view Awards = "main_rect/awards_rect";
    static constexpr std::string_view Buy = "main_rect/buy_btn";
    static constexpr std::string_view Price = "main_rect/buy_btn/buy_tmpu";
    static constexpr std::string_view TimeRow = "main_rect/time_go";
    static constexpr std::string_view Clock = "main_rect/time_go/clock_pos_rect";
    static constexpr std::string_view Time = "main_rect/time_go/time_tmpu";
    static constexpr std::string_view Off = "main_rect/off_go";
    static constexpr std::string_view OffText = "main_rect/off_go/off_tmpu";
};

class UINewbieGiftView : public UIGiftPackView {
public:
    const GiftPackSpec& Spec() const override;

    template <class V> void Fields(V&) {}
};

} // namespace Game
