#pragma once
// The diamond gift (shop group DiamondGiftShop): its title, contents and store price; every show reports the
// offer's impression. Opened with [OrderSource] by the diamond gift buttons of the map (Main) and of the board
// (Merge) and by the diamond shortage flow (Pop). It has no backdrop close.
// See UIGiftAwardNodeWidget.h.
#include "screens/shop/UIGiftAwardNodeWidget.h"

namespace Game {

struct DiamondGiftPaths {
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Title = "main_rect/tittle_tmpu";
    static constexpr std::string_view Close = "main_rect/close_btn";
    static constexpr std::string_view Awards = "main_rect/awards_rect";
    static constexpr std::string_view Buy = "main_rect/buy_btn";
    static constexpr std::string_view Price = "main_rect/buy_btn/buy_tmpu";
};

class UIDiamondGiftView : public UIGiftPackView {
public:
    static constexpr std::string_view TitleKey = "DiamondGiftTittle";

    const GiftPackSpec& Spec() const override;

    template <class V> void Fields(V&) {}
};

} // namespace Game
