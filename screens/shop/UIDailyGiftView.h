#pragma once
// The day's gift pack (shop group DailyGift): its title, contents, discount, store price and the time to the
// group's next refresh. Opened without arguments by the daily gift buttons of the board and the map and by the
// board's pop-up queue. The board takes no touches while it is open. The shop keeps no such group for now: the
// screen then shows its template and its buy button does nothing. See UIGiftAwardNodeWidget.h.
#include "screens/shop/UIGiftAwardNodeWidget.h"

namespace Game {

struct DailyGiftPaths {
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Title = "main_rect/tittle/tittle_txt";
    static constexpr std::string_view Close = "main_rect/tittle/close_btn";
    static constexpr std::string_view Awards = "main_rect/awards_bg/awards_rect";
    static constexpr std::string_view Buy = "main_rect/buy_btn";
    static constexpr std::string_view Price = "main_rect/buy_btn/buy_txt";
    static constexpr std::string_view TimeRow = "main_rect/time_go";
    static constexpr std::string_view Clock = "main_rect/time_go/clock_pos_rect";
    static constexpr std::string_view Time = "main_rect/time_go/time_txt";
    static constexpr std::string_view Off = "main_rect/off_go";
    static constexpr std::string_view OffText = "main_rect/off_go/off_txt";
};

class UIDailyGiftView : public UIGiftPackView {
public:
    const GiftPackSpec& Spec() const override;

    template <class V> void Fields(V&) {}
};

} // namespace Game
