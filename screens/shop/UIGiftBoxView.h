#pragma once
// The gift box: a wrapped box flies in along a curve from a point of the screen, growing to full size in the
// middle, and waits for a tap ("Tap to open"). The tap grants its contents, once, and reveals them: the box
// bursts, the awards pop up where it stood with the collect sparkle, and "Tap to continue" appears, whose tap
// closes the screen. A box without contents reveals nothing and offers to continue at once. The board takes no
// touches while the box is open.
//
//   std::vector<MergeGiftAward> contents{{true, static_cast<int>(PropType::Diamond), 0, 20}, {false, 1024, 0, 1}};
//   UIMgr::Instance().Open(UIId::GiftBox, Args(Engine::Vec3{x, y, 0}, contents));
//
// Open arguments: [0] the start point, a screen point in pixels (Vec3 or Vec2; the bottom-left corner when
// absent), [1] the contents (std::vector<MergeGiftAward>; none when absent). Props are granted through PropMgr,
// items go into the main board's reward cache. Contents not yet granted when the screen closes by other means
// (a scene switch closes every screen) are granted then, so that none is lost.
#include "board/timed/EnergyGiftMgr.h"
#include "engine/anim/Routine.h"
#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <deque>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {
class ComponentRegistry;
class FadeGroup;
class Image;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

class ParticleObject;

// Registers the gift box's view and award node components and its controller.
void RegisterGiftBoxScreen(Engine::ComponentRegistry& registry);

struct GiftBoxPaths {
    static constexpr std::string_view Content = "ui_cg";
    static constexpr std::string_view Top = "ui_cg/top_rect";
    static constexpr std::string_view Title = "ui_cg/tittle_txt";
    static constexpr std::string_view Box = "ui_cg/gift_box_rect";
    static constexpr std::string_view Prizes = "ui_cg/prize_group_rect";
    static constexpr std::string_view Claim = "ui_cg/claim_go";
    static constexpr std::string_view ClaimText = "ui_cg/claim_go/claim_txt";
    static constexpr std::string_view Continue = "ui_cg/continue_go";
    static constexpr std::string_view ContinueText = "ui_cg/continue_go/continue_txt";
};

struct GiftBoxAwardPaths {
    static constexpr std::string_view Icon = "icon_img";
    static constexpr std::string_view Count = "count_txt";
};

// One revealed award: its picture and its count.
class UIGiftBoxAwardNodeWidget : public Engine::Component {
public:
    static constexpr float IconSide = 120;

    void SetAward(const MergeGiftAward& award);
    Engine::Image* Icon();
    Engine::Label* Count();
    Engine::UiRect* Rect();

    template <class V> void Fields(V&) {}

private:
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Label> count;
};

class UIGiftBoxView : public UIViewBase {
public:
    static constexpr float FlySeconds = 0.5f;
    static constexpr float StartScale = 0.25f;
    static constexpr float ControlDip = 300;
    static constexpr float AwardGap = 24;
    static constexpr int AwardsPerRow = 4;
    static constexpr float CollectSeconds = 1.2f;
    static constexpr const char* TitleKey = "RevealBonus";
    static constexpr const char* ClaimKey = "TapToOpen";
    static constexpr const char* ContinueKey = "TapToContinue";
    // The reason the contents' props are granted under.
    static constexpr const char* PropReason = "GiftBox";

    // The box's anchored point at t (0..1) of its flight from start to the middle (0, 0): a quadratic curve
    // through (start.x / 2, start.y - ControlDip).
    static Engine::Vec2 FlightPoint(Engine::Vec2 start, float t);

    void Bind() override;
    void Unbind() override;
    void OnCreate() override;
    void RefreshTexts() override;
    void OnShow() override;
    void OnHide() override;

    // A screen point in pixels (bottom left, y up).
    void SetStartPoint(Engine::Vec2 screen);
    void SetContents(std::vector<MergeGiftAward> awards);
    void OnOpenClick();
    void OnContinueClick();

    const std::vector<MergeGiftAward>& Contents() const { return contents; }
    bool Granted() const { return granted; }
    bool Revealed() const { return revealed; }
    // The box's start point as an anchored point of the box (known once the box has started its flight).
    Engine::Vec2 StartPoint() const { return startPoint; }
    // The award nodes shown, in the order of the contents.
    std::vector<UIGiftBoxAwardNodeWidget*> AwardNodes() const;
    Engine::Node* ClaimGo();
    Engine::Node* ContinueGo();
    Engine::UiRect* BoxRect();
    ParticleObject* CollectEffect() const { return collectEffect; }

private:
    Engine::Routine OpenBoxRoutine();
    Engine::Routine RevealRoutine();
    Engine::Routine CollectEffectRoutine();
    void Grant();
    UIGiftBoxAwardNodeWidget* TakeAwardNode();
    void RecycleAwardNode(UIGiftBoxAwardNodeWidget* node);
    void RecycleAllAwardNodes();
    void PlayCollectEffect();
    // The anchored point of a box in the content area at a screen point.
    Engine::Vec2 AnchoredAt(Engine::Vec2 screen);

    Engine::Ref<Engine::Node> root;
    Engine::Ref<Engine::FadeGroup> content;
    Engine::Ref<Engine::UiRect> box;
    Engine::Ref<Engine::Label> titleTxt, claimTxt, continueTxt;
    Engine::Subscription claimSub, continueSub;
    std::vector<Engine::Ref<UIGiftBoxAwardNodeWidget>> awardNodes;
    std::deque<Engine::Ref<UIGiftBoxAwardNodeWidget>> awardPool;
    std::vector<MergeGiftAward> contents;
    ParticleObject* collectEffect = nullptr;
    Engine::Vec2 screenStart{0, 0};
    Engine::Vec2 startPoint{0, 0};
    bool granted = false;
    bool revealed = false;
};

class UIGiftBoxCtrl : public UIController<UIGiftBoxView> {
public:
    void OnOpen(const EventArgs& args) override;
};

// The elements each template of the screen must have (checked against the shipped templates).
std::span<const UIBoundTemplate> GiftBoxTemplates();

} // namespace Game
