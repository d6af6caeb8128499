#pragma once
// The screen that presents what the player has just received: a title, a grid of reward icons whose counts pop
// in one after the other, and a tap-to-continue line. A tap anywhere closes it; on closing, resources fly from
// their icons to the top widget, board items float up and fade (the board's reward cache holds them), and
// privileges vanish. Once every icon has landed it can open a follow-up screen and run a callback.
//
//   UIMgr::Instance().Open(UIId::ShowAwards, Args(awards, UIId::Shop, ActionWrapper{[] { ... }}));
//
// The rewards are granted by whoever opens the screen; the flights only show them (their "already added" flag
// is set), so a flight that cannot start (no top widget, no counter) loses nothing.
#include "engine/anim/Routine.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/ShowAwardInfo.h"
#include "ui/UIController.h"
#include "ui/UIId.h"
#include "ui/UIViewBase.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {
class FadeGroup;
class GridLayout;
class Image;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

class ParticleObject;
class PropFlight;

// A callback handed through screen arguments.
struct ActionWrapper {
    std::function<void()> action;
};

// The highlight of a reward node.
enum class AwardEffect : std::int32_t { None = 0, Normal = 1, Premium = 2 };

class UIShowAwardsNodeWidget : public Engine::Component {
public:
    // Binds, keeps the sorting and gives the node's own canvas the sorting layer and order + 100.
    void Init(int layer, int order);
    // The sprite at its native size, scaled uniformly (and further up to minIconSize when the result would be
    // smaller: small resource icons stay readable); -1 shows no picture.
    void SetContent(int sprite, std::string_view text, float scale);
    void SetEffect(AwardEffect effect);
    Engine::FadeGroup* GetFadeGroup() { return group.Get(); }
    Engine::Image* Icon();
    Engine::Label* Count();
    Engine::UiRect* Rect();

    template <class V> void Fields(V& v) { v("minIconSize", minIconSize); }

protected:
    // The effects go back to the particle manager.
    void OnDestroyed() override;

private:
    ParticleObject* MakeEffect(bool premium);
    static void ShowEffect(ParticleObject* effect, bool on);

    ParticleObject* normalEffect = nullptr;
    ParticleObject* premiumEffect = nullptr;
    int sortingLayer = 0;
    int sortingOrder = 0;
    // The smallest side a picture is shown with (0: native size times the scale, always).
    float minIconSize = 0;
    Engine::Ref<Engine::FadeGroup> group;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Label> count;
};

class UIShowAwardsViewBinding : public UIViewBase {
public:
    Engine::Node* BgImg();
    Engine::Node* MainRect();
    Engine::Node* ClaimRect();
    Engine::Label* ClaimTxt();
    Engine::Node* TittleRect();
    Engine::Label* TittleTxt();

    void Bind() override;
    void Unbind() override;

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::Label> claimTxt, tittleTxt;
};

class UIShowAwardsView : public UIShowAwardsViewBinding {
public:
    static constexpr const char* TapKey = "TapToContinue";
    static constexpr const char* TitleKey = "ShowAwardsTittle";
    static constexpr float NodeStep = 0.1f;
    static constexpr float NodePop = 0.2f;
    static constexpr float BgAlpha = 210.0f / 255.0f;

    // The icon of a privilege (the privileges live above the interface); unset or null: no picture.
    using PrivilegeIconHook = std::function<int(const Privilege* privilege)>;
    static void SetPrivilegeIconHook(PrivilegeIconHook hook) { privilegeIcon = std::move(hook); }
    static const PrivilegeIconHook& GetPrivilegeIconHook() { return privilegeIcon; }

    // Orders rewards by kind (privilege, resource, item), resources by rank (energy, diamond, experience,
    // infinite energy, coins, materials), items and privileges by descending id. True when a goes first.
    static bool CompareAwards(const ShowAwardInfo& a, const ShowAwardInfo& b);
    // The count text of a reward node: "x500", "x30m" for 1800 s of infinite energy.
    static std::string CountText(const ShowAwardInfo& award);

    void Bind() override;
    void OnRefresh() override;
    void RefreshTexts() override;
    void SetAwards(std::vector<ShowAwardInfo> list, UIId nextScreen, ActionWrapper done);
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;

    const std::vector<ShowAwardInfo>& Awards() const { return awards; }
    const std::vector<Engine::Ref<UIShowAwardsNodeWidget>>& Nodes() const { return nodes; }
    // Builds the sequences without playing them through a routine (the routines wait for them).
    Engine::Tween BuildOpenSequence();
    Engine::Tween BuildCloseSequence();

private:
    int ShownCount() const;
    void FillNode(UIShowAwardsNodeWidget& node, const ShowAwardInfo& award);

    std::vector<Engine::Ref<UIShowAwardsNodeWidget>> nodes;
    std::vector<ShowAwardInfo> awards;
    UIId next = UIId::None;
    ActionWrapper onDone;
    Engine::Ref<Engine::GridLayout> grid;
    std::vector<PropFlight*> flights;

    static inline PrivilegeIconHook privilegeIcon;
};

class UIShowAwardsCtrl : public UIController<UIShowAwardsView> {
public:
    // (reward list, follow-up screen, ActionWrapper), the last two optional.
    void OnOpen(const EventArgs& args) override;
};

} // namespace Game
