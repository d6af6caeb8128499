#pragma once
// The energy gift ladder: a window of six consecutive gifts of the day (EnergyGiftMgr), claimed strictly in
// order. A free gift is claimed with a tap; a video gift with a rewarded video that this screen started. After a
// claim the gift's awards fly up from its icons; while the window can still move on, the claimed gift retires,
// the others slide one slot on and the next gift comes in at the last slot. A tap on any other gift only says
// that the gifts go in order. The title bar counts down to the next midnight of the game clock.
//
//   UIMgr::Instance().Open(UIId::EnergyGift);   // the town map's energy gift button
//
// The ladder follows the daily reset while it is open: after midnight it shows and pays the new day's gifts from
// the first. A video pays the gift it was started for, once, and only while that gift is still the current one.
#include "core/Types.h"
#include "engine/anim/Routine.h"
#include "engine/base/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "systems/services/AnalyticsMgr.h"
#include "ui/UIBindings.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <array>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class ComponentRegistry;
class FadeGroup;
class Image;
class Label;
class Node;
class Tween;
class UiRect;
} // namespace Engine

namespace Game {

struct MergeGiftAward;

// Registers the ladder's view, node and award components and its controller.
void RegisterEnergyGiftScreen(Engine::ComponentRegistry& registry);

struct EnergyGiftPaths {
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "bg_close_go/main_rect";
    static constexpr std::string_view Title = "bg_close_go/main_rect/tittle/tittle_txt";
    static constexpr std::string_view TimeLeft = "bg_close_go/main_rect/tittle/time_left_txt";
    static constexpr std::string_view Close = "bg_close_go/main_rect/close_btn";
    static constexpr std::string_view Awards = "bg_close_go/main_rect/awards_rect";
    static constexpr std::array<std::string_view, 6> Slots = {
        "bg_close_go/main_rect/awards_rect/node1_pos_rect", "bg_close_go/main_rect/awards_rect/node2_pos_rect",
        "bg_close_go/main_rect/awards_rect/node3_pos_rect", "bg_close_go/main_rect/awards_rect/node4_pos_rect",
        "bg_close_go/main_rect/awards_rect/node5_pos_rect", "bg_close_go/main_rect/awards_rect/node6_pos_rect",
    };
};

struct EnergyGiftNodePaths {
    static constexpr std::string_view Bg = "bg_img";
    static constexpr std::string_view UnlockBg = "unlock_bg_img";
    static constexpr std::string_view Awards = "awards_rect";
    static constexpr std::string_view Get = "get_btn";
    static constexpr std::string_view GetText = "get_btn/get_txt";
    static constexpr std::string_view Ad = "ad_btn";
    static constexpr std::string_view AdText = "ad_btn/ad_txt";
    static constexpr std::string_view AdMark = "ad_btn/ad_go";
    static constexpr std::string_view Lock = "lock_go";
    static constexpr std::string_view Complete = "complete_go";
};

struct EnergyGiftAwardPaths {
    static constexpr std::string_view Icon = "entity_img";
    static constexpr std::string_view Count = "count_txt";
    static constexpr std::string_view Info = "info_btn";
};

// One award icon of a gift: its picture, "+N" for a resource or "xN" for an item, and for an item the button
// to the item's information.
class UIEnergyGiftNodeAward : public Engine::Component {
public:
    // The longest side of an icon, in the award's own pixels.
    static constexpr float ItemIconSide = 84;
    static constexpr float PropIconSide = 70;

    void Show(const MergeGiftAward& award);
    // An empty text for a count below 1.
    static std::string CountText(const MergeGiftAward& award);
    // The award's picture: a resource's icon, an item's sprite (-1 for an item without configuration).
    static int SpriteOf(const MergeGiftAward& award);
    // Shows the sprite at its own proportions with its longest side at side pixels (hidden for -1).
    static void FitIcon(Engine::Image* image, int sprite, float side);
    // Shows the info button with that action (none: hidden).
    void SetInfoAction(std::function<void()> action);

    Engine::Image* Icon();
    Engine::Label* Count();
    Engine::Button* Info();
    Engine::UiRect* Rect();
    Engine::FadeGroup* Cg();

    template <class V> void Fields(V&) {}

private:
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Label> count;
    Engine::Ref<Engine::Button> info;
    Engine::Subscription infoSub;
    std::function<void()> infoAction;
};

// One gift of the ladder.
class UIEnergyGiftNodeWidget : public Engine::Component {
public:
    static constexpr float AwardScale = 1.2f;
    static constexpr float AwardOverlap = 20;
    // The brightness of a locked gift's button.
    static constexpr float LockedShade = 0.55f;
    static constexpr const char* FreeKey = "FREE";

    // Fills the node with the gift at that index: its award icons and whether it needs a video.
    void SetStage(int stage);
    // Claimed, locked (a later gift than the current one) or open, from the stored claim states.
    void RefreshState();
    void RefreshTexts();
    // Copies of the shown award icons rise and fade from t on; t moves on by the rise.
    void FlyAwards(Engine::Tween& sequence, float& t);
    // The claim: the awards fly, the button shrinks away and the complete mark pops in.
    void PlayClaim(Engine::Tween& sequence, float& t);
    // The lock shrinks away and the open background fades in, at t.
    void PlayUnlock(Engine::Tween& sequence, float t);

    int Stage() const { return stage; }
    bool NeedsVideo() const { return videoPlace != AdPlacement::None; }
    // The x of icon i of c in the award row (icons of width w overlap and the row is centred).
    static float AwardX(int i, int c, float w);

    // Tap actions, set by the screen.
    std::function<void(UIEnergyGiftNodeWidget&)> onGet;
    std::function<void(UIEnergyGiftNodeWidget&)> onAd;

    const std::vector<Engine::Ref<UIEnergyGiftNodeAward>>& Awards() const { return awards; }
    int ShownAwards() const { return shownAwards; }
    Engine::Node* GetBtn();
    Engine::Node* AdBtn();
    Engine::Node* AdMark();
    Engine::Node* LockGo();
    Engine::Node* CompleteGo();
    Engine::Image* UnlockBg();
    Engine::Label* GetTxt();
    Engine::Label* AdTxt();
    Engine::UiRect* Rect();

    template <class V> void Fields(V&) {}

protected:
    void OnDestroyed() override;

private:
    void Bind();
    UIEnergyGiftNodeAward* MakeAward(Engine::Node* parent);

    int stage = -1;
    int shownAwards = 0;
    AdPlacement videoPlace = AdPlacement::None;
    bool bound = false;
    bool buttonColorKnown = false;
    Engine::Color openButtonColor{1, 1, 1, 1};
    float awardWidth = 0;
    std::vector<Engine::Ref<UIEnergyGiftNodeAward>> awards;
    Engine::Subscription getSub, adSub;
    Engine::Ref<Engine::Image> unlockBg;
    Engine::Ref<Engine::Label> getTxt, adTxt;
};

class UIEnergyGiftView : public UIViewBase {
public:
    static constexpr int WindowSize = 6;
    static constexpr double CountdownSeconds = 1.0;
    static constexpr const char* TitleKey = "EnergyGiftTittle";
    static constexpr const char* WrongStageKey = "EnergyGiftWrongStage";

    // The first gift the window shows while cur is the current gift (-1: all claimed, the last six show).
    static int FirstShown(int cur, int count);

    void Bind() override;
    void Unbind() override;
    void OnCreate() override;
    void RefreshTexts() override;
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;
    void OnShow() override;
    void OnHide() override;
    void OnTick() override;

    // Lays the window out again from the stored claim states (no animation).
    void RefreshNodes();
    // Pays the gift and plays its claim; false when it could not be paid.
    bool ClaimStage(int stage);
    // The daily reset cleared the claims: the window starts again from the first gift.
    void OnDayReset();
    void OnVideoAdOver(AdPlacement place, VideoAdSource source);
    void OnVideoAdCancel();

    // The nodes of the window, in slot order.
    std::vector<UIEnergyGiftNodeWidget*> Nodes() const;
    // A claim animation runs (input is blocked meanwhile).
    bool Animating() const { return animating; }
    // The gift whose video this screen started (-1: none).
    int VideoStage() const { return videoStage; }
    Engine::Label* TimeLeftTxt();
    Engine::Node* CloseBtn();

private:
    void OnGetClick(UIEnergyGiftNodeWidget& node);
    void OnAdClick(UIEnergyGiftNodeWidget& node);
    UIEnergyGiftNodeWidget* TakeNode();
    void RecycleNode(UIEnergyGiftNodeWidget* node);
    void RecycleAllNodes();
    Engine::Vec2 SlotPos(int slot);
    void RefreshTimeLeft();
    Engine::Routine ShiftAnimation();
    Engine::Routine ClaimLastAnimation(int index);

    Engine::Ref<Engine::Node> root;
    Engine::Ref<Engine::UiRect> mainRect;
    Engine::Ref<Engine::Label> titleTxt, timeLeftTxt;
    Engine::Subscription closeSub;
    std::vector<Engine::Ref<UIEnergyGiftNodeWidget>> nodes;
    std::deque<Engine::Ref<UIEnergyGiftNodeWidget>> nodePool;
    // Every node made, for their texts.
    std::vector<Engine::Ref<UIEnergyGiftNodeWidget>> allNodes;
    double lastTickTime = -1e9;
    int videoStage = -1;
    bool animating = false;
};

class UIEnergyGiftCtrl : public UIController<UIEnergyGiftView> {
public:
    // While open: OnVideoAdOver, OnVideoAdCancel and OnRefreshEnergyGift (the daily reset).
    void OnOpened() override;
    void OnClosed() override;
};

// The elements each template of the screen must have (checked against the shipped templates).
std::span<const UIBoundTemplate> EnergyGiftTemplates();

} // namespace Game
