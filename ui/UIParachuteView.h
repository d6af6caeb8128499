#pragma once
// A bonus item that arrives by parachute. UIParachuteView lets a parachute carrying the item's picture drift
// down across the screen (100 units a second); a tap on it opens UIParachuteAwardView, which offers the item
// for a rewarded video. While the offer is open the parachute stops and the board ignores touches. When the
// video has been watched to its end the item goes to the main board's cache and both screens close; a parachute
// that reaches the bottom closes on its own.
//
//   UIMgr::Instance().Open(UIId::Parachute, Args(itemId, itemLevel));
//
// What sends a parachute, and with which item, is the caller's business.
#include "core/Types.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <functional>
#include <span>

namespace Engine {
class Image;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

struct ParachutePaths {
    static constexpr std::string_view Parachute = "parachute_rect";
    static constexpr std::string_view Picture = "parachute_rect/entity_img";
};

struct ParachuteAwardPaths {
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Title = "main_rect/tittle_txt";
    static constexpr std::string_view Close = "main_rect/close_btn";
    static constexpr std::string_view Desc = "main_rect/parachute_award_rect/bubble_rect/desc_txt";
    static constexpr std::string_view Picture = "main_rect/parachute_award_rect/entity_img";
    static constexpr std::string_view Advert = "main_rect/ad_btn";
    static constexpr std::string_view AdvertText = "main_rect/ad_btn/ad_txt";
};

// Shows the picture of an item (its configuration's sprite) on an image; nothing for an unknown item.
void ShowItemPicture(Engine::Image* image, int id, int level);

class UIParachuteView : public UIViewBase {
public:
    static constexpr float FallSpeed = 100.0f;

    void Bind() override;
    void Unbind() override;
    void OnShow() override;
    void OnTick() override;

    void SetItem(int id, int level);
    void SetPaused(bool value) { paused = value; }
    bool Paused() const { return paused; }
    float EndLine() const { return endLine; }
    Engine::UiRect* ParachuteRect();
    int ItemId() const { return itemId; }
    int ItemLevel() const { return itemLevel; }

private:
    Engine::Ref<Engine::Node> root;
    Engine::Ref<Engine::Image> picture;
    int itemId = 0;
    int itemLevel = 0;
    bool paused = false;
    float endLine = 0;
};

class UIParachuteAwardView : public UIViewBase {
public:
    static constexpr const char* TitleKey = "ParachuteAwardTittle";
    static constexpr const char* DescKey = "ParachuteAwardDesc";
    static constexpr const char* AdvertKey = "FREE";

    // What the offer needs of the layers above it; app/ installs them. Unset: no item is given (logged), the
    // board's touches are not held.
    struct Hooks {
        // The item goes to the main board's cache, or waits for the main board (reason Parachute).
        std::function<void(int id, int level)> giveItem;
        std::function<void(bool lock)> lockBoardTouch;
    };
    static void SetHooks(Hooks value) { hooks = std::move(value); }
    static const Hooks& GetHooks() { return hooks; }

    void Bind() override;
    void Unbind() override;
    void OnRefresh() override;
    void RefreshTexts() override;
    void OnShow() override;
    void OnHide() override;
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;

    void SetItem(int id, int level);
    // A rewarded video has ended: for the parachute's placement the item is given and both screens close.
    void OnVideoOver(AdPlacement placement);

private:
    void OnAdvertClick();

    Engine::Ref<Engine::Node> root;
    Engine::Ref<Engine::Image> picture;
    Engine::Ref<Engine::Label> title, desc, advertText;
    int itemId = 0;
    int itemLevel = 0;
    bool touchLocked = false;
    bool given = false;

    static inline Hooks hooks;
};

class UIParachuteCtrl : public UIController<UIParachuteView> {
public:
    // (item id, item level); a missing argument counts as 0.
    void OnOpen(const EventArgs& args) override;
    // While open: OnPauseParachute (first argument: paused).
    void OnOpened() override;
    void OnClosed() override;
};

class UIParachuteAwardCtrl : public UIController<UIParachuteAwardView> {
public:
    void OnOpen(const EventArgs& args) override;
    // While open: OnVideoAdOver (first argument: the placement).
    void OnOpened() override;
    void OnClosed() override;
};

std::span<const UIBoundTemplate> ParachuteTemplates();

} // namespace Game
