#pragma once
// The cells of the inventory screen, each a plain component on an instance of its template:
//   - UIInventoryEntityNodeWidget: one slot, the picture of the item it holds (or nothing), its uses or booster
//     time left, a lock (privilege slots while the privilege is off) and the information button;
//   - UIInventoryPropNodeWidget: one building material, its icon (or a lock while it is not unlocked) and count;
//   - UIInventoryEntityBuyWidget: the cell that buys one more slot, with its price.
// Each binds its elements below its own rect on first use and keeps them; the screen owns the taps.
#include "core/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"

#include <span>
#include <string>

namespace Engine {
class Button;
class Image;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

class MergeEntity;

struct InventoryEntityNodePaths {
    static constexpr std::string_view Image = "entity_bg/entity_img";
    static constexpr std::string_view TimeGroup = "entity_bg/time_data_go";
    static constexpr std::string_view ClockPos = "entity_bg/time_data_go/clock_pos_rect";
    static constexpr std::string_view TimeText = "entity_bg/time_data_go/time_data_tmpu";
    static constexpr std::string_view TimesGroup = "entity_bg/times_data_go";
    static constexpr std::string_view TimesText = "entity_bg/times_data_go/times_data_tmpu";
    static constexpr std::string_view Lock = "entity_bg/lock_go";
    static constexpr std::string_view Info = "info_btn";
};

struct InventoryPropNodePaths {
    static constexpr std::string_view Icon = "icon_img";
    static constexpr std::string_view Lock = "lock_go";
    static constexpr std::string_view Count = "count_bg/count_tmpu";
};

struct InventoryBuyPaths {
    static constexpr std::string_view Buy = "bg/buy_btn";
    static constexpr std::string_view Price = "bg/buy_btn/price_tmpu";
    static constexpr std::string_view Desc = "bg/desc_tmpu";
};

class UIInventoryEntityNodeWidgetBase : public Engine::Component {
public:
    Engine::UiRect* Rect();
    Engine::Image* EntityImg();
    Engine::Node* TimeDataGo();
    Engine::UiRect* ClockPosRect();
    Engine::Label* TimeDataTmpu();
    Engine::Node* TimesDataGo();
    Engine::Label* TimesDataTmpu();
    Engine::Node* LockGo();
    Engine::Button* InfoBtn();

protected:
    void OnDestroyed() override;

private:
    Engine::Ref<Engine::UiRect> rect, clockPosRect;
    Engine::Ref<Engine::Image> entityImg;
    Engine::Ref<Engine::Node> timeDataGo, timesDataGo, lockGo;
    Engine::Ref<Engine::Label> timeDataTmpu, timesDataTmpu;
    Engine::Ref<Engine::Button> infoBtn;
};

class UIInventoryEntityNodeWidget : public UIInventoryEntityNodeWidgetBase {
public:
    // Once, after instantiation: binds the rect, reads whether the two counter groups are shown and puts the
    // clock icon under its place.
    void Prepare();
    // The item to show (null: an empty slot) and whether the slot is locked.
    void SetEntity(MergeEntity* item, bool locked);
    // The uses left ("x3") and the booster time left, each group shown only when above 0. Written here only:
    // they do not count down while the screen is open.
    void RefreshCounters();

    MergeEntity* Entity() const { return entity; }
    bool Locked() const { return locked; }
    bool TimesShown() const { return timesShown; }
    bool TimeShown() const { return timeShown; }

    // The uses left of an item: its split tool's, else its upgrade tool's, else 0.
    static int UsesLeft(const MergeEntity* item);
    // The booster seconds left of an item, else 0.
    static int BoosterSecondsLeft(const MergeEntity* item);

private:
    MergeEntity* entity = nullptr;
    bool locked = false;
    bool timesShown = false;
    bool timeShown = false;
};

class UIInventoryPropNodeWidgetBase : public Engine::Component {
public:
    Engine::UiRect* Rect();
    Engine::Image* IconImg();
    Engine::Node* LockGo();
    Engine::Label* CountTmpu();

protected:
    void OnDestroyed() override;

private:
    Engine::Ref<Engine::UiRect> rect;
    Engine::Ref<Engine::Image> iconImg;
    Engine::Ref<Engine::Node> lockGo;
    Engine::Ref<Engine::Label> countTmpu;
};

class UIInventoryPropNodeWidget : public UIInventoryPropNodeWidgetBase {
public:
    void SetProp(PropType type);
    // The icon, or the lock while the material is not unlocked, and the count: "x12", or a bare number up to 0.
    void RefreshCount();
    PropType GetPropType() const { return type; }

    static std::string CountText(int count);

private:
    PropType type = PropType::None;
};

class UIInventoryEntityBuyWidgetBase : public Engine::Component {
public:
    Engine::UiRect* Rect();
    Engine::Button* BuyBtn();
    Engine::Label* PriceTmpu();
    Engine::Label* DescTmpu();

protected:
    void OnDestroyed() override;

private:
    Engine::Ref<Engine::UiRect> rect;
    Engine::Ref<Engine::Button> buyBtn;
    Engine::Ref<Engine::Label> priceTmpu, descTmpu;
};

class UIInventoryEntityBuyWidget : public UIInventoryEntityBuyWidgetBase {
public:
    void SetPrice(int value);
    int Price() const { return price; }

private:
    int price = 0;
};

} // namespace Game
