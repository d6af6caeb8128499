#pragma once
// The growth screen: the growth ladder (thirteen steps, the lowest at the bottom, rising upwards), each step
// with its level badge, its free award and its pass award and their claim buttons, the three pass privileges
// along the top, the activity's time left, and the buy button of the pass (or the badge that it is active).
// Opening it scrolls to the first step that can be claimed and, when the growth level rose since the last visit,
// fills the bars of the steps reached since then while the list glides up to the newest one.
//
//   UIMgr::Instance().Open(UIId::GrowUp);
//
// The ladder, the claims and the privileges come from the installed growth source (ui/UIGrowUpSource.h); the
// claimed flags are the player data's, GrowUpShowLv is the growth level the ladder last showed.
#include "engine/anim/Routine.h"
#include "engine/anim/Tween.h"
#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"
#include "ui/UIController.h"
#include "ui/UIGrowUpSource.h"
#include "ui/UIViewBase.h"

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class FadeGroup;
class Image;
class Label;
class ScrollView;
class UiRect;
} // namespace Engine

namespace Game {

struct GrowUpPaths {
    static constexpr std::string_view Top = "top_rect";
    static constexpr std::string_view ShowPrivacy = "top_rect/top_bg_rect/show_privacy_rect";
    static constexpr std::string_view Bottom = "bottom_rect";
    static constexpr std::string_view Close = "bottom_rect/close_btn";
    static constexpr std::string_view Desc = "bottom_rect/desc_txt";
    static constexpr std::string_view ActiveBg = "bottom_rect/active_bg_go";
    static constexpr std::string_view ActiveText = "bottom_rect/active_bg_go/active_txt";
    static constexpr std::string_view Inactive = "bottom_rect/inactive_btn";
    static constexpr std::string_view InactiveText = "bottom_rect/inactive_btn/inactive_txt";
    static constexpr std::string_view Tittle = "bottom_rect/tittle_txt";
    static constexpr std::string_view Scroll = "bottom_rect/grow_up_sr";
    static constexpr std::string_view Content = "bottom_rect/grow_up_sr/viewport/grow_up_node_rect";
    static constexpr std::string_view Func = "bottom_rect/func_rect";
    static constexpr std::string_view Play = "bottom_rect/func_rect/play_btn";
    static constexpr std::string_view PlayText = "bottom_rect/func_rect/play_btn/play_txt";
    static constexpr std::string_view TimeLeft = "bottom_rect/time_left/time_left_txt";
    static constexpr std::string_view Show = "show_rect";

    static constexpr std::array Bindings = {
        UIBinding{Top, ""},           UIBinding{ShowPrivacy, ""},         UIBinding{Bottom, ""},
        UIBinding{Close, "Button"},   UIBinding{Desc, "Label"},           UIBinding{ActiveBg, ""},
        UIBinding{ActiveText, "Label"}, UIBinding{Inactive, "Button"},    UIBinding{InactiveText, "Label"},
        UIBinding{Tittle, "Label"},   UIBinding{Scroll, "ScrollView"},    UIBinding{Content, ""},
        UIBinding{Func, ""},          UIBinding{Play, "Button"},          UIBinding{PlayText, "Label"},
        UIBinding{TimeLeft, "Label"}, UIBinding{Show, ""},
    };
};

struct GrowUpNodePaths {
    static constexpr std::string_view Progress = "level_pro_bg/level_pro";
    static constexpr std::string_view Badge = "level_pro_bg/level_node_img";
    static constexpr std::string_view LevelText = "level_pro_bg/level_node_img/level_txt";
    static constexpr std::string_view Free = "free_award_go";
    static constexpr std::string_view FreePos = "free_award_go/free_award_pos_rect";
    static constexpr std::string_view FreeClaim = "free_award_go/free_claim_btn";
    static constexpr std::string_view FreeClaimText = "free_award_go/free_claim_btn/free_claim_btn_txt";
    static constexpr std::string_view FreeDone = "free_award_go/free_complete_go";
    static constexpr std::string_view Pay = "pay_award_go";
    static constexpr std::string_view PayPos = "pay_award_go/pay_award_pos_rect";
    static constexpr std::string_view PayClaim = "pay_award_go/pay_claim_btn";
    static constexpr std::string_view PayClaimText = "pay_award_go/pay_claim_btn/pay_claim_btn_txt";
    static constexpr std::string_view PayDone = "pay_award_go/pay_complete_go";
    static constexpr std::string_view PayLock = "pay_award_go/pay_lock_go";

    static constexpr std::array Bindings = {
        UIBinding{Progress, "Image"},    UIBinding{Badge, "Image"},          UIBinding{LevelText, "Label"},
        UIBinding{Free, "ZEventListener"}, UIBinding{FreePos, ""},          UIBinding{FreeClaim, "Button"},
        UIBinding{FreeClaimText, "Label"}, UIBinding{FreeDone, ""},          UIBinding{Pay, "ZEventListener"},
        UIBinding{PayPos, ""},           UIBinding{PayClaim, "Button"},      UIBinding{PayClaimText, "Label"},
        UIBinding{PayDone, ""},          UIBinding{PayLock, ""},
    };
};

struct GrowUpAwardNodePaths {
    static constexpr std::string_view Icon = "icon_img";
    static constexpr std::string_view Count = "count_txt";
    static constexpr std::string_view Info = "info_btn";

    static constexpr std::array Bindings = {UIBinding{Icon, "Image"}, UIBinding{Count, "Label"},
                                            UIBinding{Info, "Button"}};
};

// One award of a step: its picture, its count and, for items and the privileges, an info button.
class UIGrowUpAwardNode : public Engine::Component {
public:
    // Items at 1.25 with an info button (the item's information), resources at 0.6 with "+count", the
    // privileges' combined icon with an info button (the pass screen).
    void Show(const GrowUpAward& award);
    const GrowUpAward& Award() const { return award; }
    Engine::Image* Icon();
    Engine::Label* Count();
    Engine::Button* InfoBtn();

    template <class V> void Fields(V& v) {
        v("minIconSize", minIconSize);
        v("maxIconSize", maxIconSize);
    }

private:
    GrowUpAward award;
    // The picture's longer side is kept within these (0: no bound).
    float minIconSize = 0;
    float maxIconSize = 0;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Label> count;
    Engine::Ref<Engine::Button> info;
    Engine::Subscription infoSub;
};

// One step of the ladder.
class UIGrowUpNode : public Engine::Component {
public:
    using ClaimAction = std::function<void(int step, bool pass)>;

    // Shows the step's level and awards (their nodes made on the first call); claim runs on a tap on an award
    // or its claim button.
    void Setup(int step, const GrowUpLevel& level, ClaimAction claim);
    // The look for the step's state.
    void Refresh(bool reached, bool freeDone, bool paidDone, bool passBought);
    void SetProgress(float fill);
    void RefreshTexts();
    int Step() const { return step; }
    UIGrowUpAwardNode* FreeAwardNode() const { return freeAward.Get(); }
    UIGrowUpAwardNode* PayAwardNode() const { return payAward.Get(); }
    Engine::Image* ProgressImage();
    Engine::Button* FreeClaimBtn();
    Engine::Button* PayClaimBtn();
    Engine::Node* Part(std::string_view path);

    template <class V> void Fields(V& v) {
        v("NormalLvBg", normalLvBg);
        v("GrayLvBg", grayLvBg);
    }

private:
    int step = -1;
    std::string normalLvBg, grayLvBg;
    Engine::Ref<UIGrowUpAwardNode> freeAward, payAward;
    Engine::Ref<Engine::Image> progress;
    Engine::Ref<Engine::Button> freeClaim, payClaim;
    std::vector<Engine::Subscription> subs;
};

class UIGrowUpViewBinding : public UIViewBase {
public:
    void Bind() override;
    void Unbind() override;
    Engine::Node* Find(std::string_view path);
    template <class T> T* Element(Engine::Ref<T>& cache, std::string_view path) {
        return UIBindings::Element(root, cache, path);
    }

protected:
    Engine::Ref<Engine::Node> root;
};

class UIGrowUpView : public UIGrowUpViewBinding {
public:
    static constexpr const char* TittleKey = "GrowUpTittle";
    static constexpr const char* ActiveKey = "GrowUpActiveDesc";
    static constexpr const char* InactiveKey = "GrowUpInactiveDesc";
    static constexpr const char* DescKey = "GrowUpDesc";
    static constexpr const char* PlayKey = "Play";
    static constexpr const char* ClaimKey = "Claim";
    static constexpr float RowGap = 7.5f;
    static constexpr float LowestOffset = 17.3f;
    static constexpr float IconGap = 10.0f;
    static constexpr double TimeLeftSeconds = 1.0;
    static constexpr float ScrollSpeed = 200.0f;

    void Bind() override;
    void OnShow() override;
    void OnHide() override;
    void OnTick() override;
    void RefreshTexts() override;
    Engine::Routine PlayOpenAnim() override;

    // The look of every step for the current state.
    void RefreshNodes();
    // Claims a step's award of one track (see the source's ClaimAward); a paid award shows in flight.
    void Claim(int step, bool pass);
    // The content's upward offset that centres the step in the view (clamped to the content).
    float OffsetOf(int step);
    // The rise from step `from` to step `to`: the content glides and the bars fill one after another.
    Engine::Tween BuildRise(int from, int to);

    const std::vector<Engine::Ref<UIGrowUpNode>>& Nodes() const { return nodes; }
    Engine::ScrollView* ScrollView();
    Engine::UiRect* Content();
    Engine::Label* TimeLeftTxt();
    Engine::Button* CloseBtn();
    Engine::Button* BuyBtn();
    Engine::Button* PlayBtn();
    Engine::Node* ActiveBadge();
    // Award nodes in flight now.
    int FlyingCount() const { return flying; }

private:
    void LayoutScreen();
    void BuildTopRow();
    void BuildNodes();
    void FlyAward(int step, bool pass);
    UIGrowUpAwardNode* TakeFlyNode(bool pass);
    // The steps' node height (0 before the nodes are made).
    float NodeHeight() const { return nodeHeight; }

    std::vector<Engine::Ref<UIGrowUpNode>> nodes;
    std::array<std::deque<Engine::Ref<UIGrowUpAwardNode>>, 2> flyPools;
    float nodeHeight = 0;
    double lastTimeLeft = -1000;
    int flying = 0;
    Engine::Tween rise;
    std::vector<Engine::Subscription> subs;
    Engine::Ref<Engine::ScrollView> scroll;
    Engine::Ref<Engine::UiRect> content;
    Engine::Ref<Engine::Label> timeLeft, tittle, desc, activeTxt, inactiveTxt, playTxt;
    Engine::Ref<Engine::Button> closeBtn, buyBtn, playBtn;
};

class UIGrowUpCtrl : public UIController<UIGrowUpView> {
public:
    // While open: the step nodes follow OnPrivilegeWidgetRefresh.
    void OnOpened() override;
    void OnClosed() override;
};

} // namespace Game
