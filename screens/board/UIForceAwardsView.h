#pragma once
// The forced awards: awards the player did not claim in time and cannot refuse, in a grid of four a row under
// a title and a description. The only way out is the confirm button, which grants every award, lets the
// items' pictures rise from their nodes and closes; the back key, the backdrop and the close button do
// nothing. While it is open the board takes no touches.
//
//   UIMgr::Instance().Open(UIId::ForceAwards,
//                          Args(awards, titleKey, descKey, ActionWrapper{onGranted}, EntityGainSource::GrowUpActivity));
//
// Each award is (kind, id, amount): kind 0 or less an item (id, level), above 0 a prop (PropType, amount).
// Props are granted with the reason VersionUpdate and notify; items go to the board's reward cache with the
// source. The grant happens once per opening, and the callback runs right after it: an opener records there
// that the awards were handed over, so a game stopped while the screen is open offers them again.
#include "core/Types.h"
#include "engine/anim/Routine.h"
#include "engine/base/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"
#include "ui/UIController.h"
#include "ui/UIShowAwardsView.h"
#include "ui/UIViewBase.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class Image;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

struct ForceAward {
    int kind = 0; // 0 or less: an item; above 0: a prop
    int id = 0;   // item group id, or PropType value
    int value = 0; // item level, or amount
    bool operator==(const ForceAward&) const = default;
};

struct ForceAwardsPaths {
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Title = "main_rect/tittle/tittle_tmpu";
    static constexpr std::string_view Close = "main_rect/close_btn";
    static constexpr std::string_view Desc = "main_rect/desc_tmpu";
    static constexpr std::string_view Awards = "main_rect/awards_rect";
    static constexpr std::string_view Confirm = "main_rect/confirm_btn";
    static constexpr std::string_view ConfirmText = "main_rect/confirm_btn/confirm_tmpu";
};

struct ForceAwardNodePaths {
    static constexpr std::string_view Entity = "entity_img";
    static constexpr std::string_view Count = "count_txt";
};

class UIForceAwardNodeBase : public Engine::Component {
public:
    Engine::UiRect* Root();
    Engine::Image* EntityImg();
    Engine::Label* CountTxt();

private:
    Engine::Ref<Engine::UiRect> root;
    Engine::Ref<Engine::Image> entityImg;
    Engine::Ref<Engine::Label> countTxt;
};

class UIForceAwardNode : public UIForceAwardNodeBase {
public:
    static constexpr float PropScale = 0.5f;
    // A prop: its icon scaled 0.5 and "+amount". An item: its picture, scale 1, no count; an item without
    // configuration leaves the node as it was. The picture keeps the node's box either way.
    void SetAward(const ForceAward& award);
};

class UIForceAwardsViewBase : public UIViewBase {
public:
    Engine::Node* Backdrop();
    Engine::UiRect* MainRect();
    Engine::Label* TitleTxt();
    Engine::Button* CloseBtn();
    Engine::Label* DescTxt();
    Engine::UiRect* AwardsRect();
    Engine::Button* ConfirmBtn();
    Engine::Label* ConfirmTxt();

    void Bind() override;
    void Unbind() override;

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::Node> backdrop;
    Engine::Ref<Engine::UiRect> mainRect, awardsRect;
    Engine::Ref<Engine::Label> titleTxt, descTxt, confirmTxt;
    Engine::Ref<Engine::Button> closeBtn, confirmBtn;
};

class UIForceAwardsView : public UIForceAwardsViewBase {
public:
    static constexpr const char* ConfirmKey = "ForceAwardsConfirm";
    static constexpr int PerRow = 4;
    static constexpr float Gap = 10;
    static constexpr const char* NodeTemplate = "UI_FORCE_AWARD_NODE";

    static std::span<const UIBoundTemplate> BoundTemplates();

    void Setup(std::vector<ForceAward> list, std::string title, std::string desc, ActionWrapper claimed,
               EntityGainSource from);

    void OnCreate() override;
    void RefreshTexts() override;
    void OnShow() override;
    void OnHide() override;
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;

    // Builds and places the award nodes and sizes the panel around them.
    void Layout();
    // Grants every award (once per opening), runs the callback, shows the items' pictures and closes.
    void Claim();
    void Close();

    const std::vector<ForceAward>& Awards() const { return awards; }
    const std::vector<Engine::Ref<UIForceAwardNode>>& Nodes() const { return nodes; }
    EntityGainSource Source() const { return source; }

private:
    std::vector<Engine::Ref<UIForceAwardNode>> nodes;
    std::vector<ForceAward> awards;
    std::string titleKey, descKey;
    ActionWrapper onClaimed;
    EntityGainSource source = EntityGainSource::UnKnown;
    float mainWidth = 0, mainExtraHeight = 0, minAwardsWidth = 0;
    bool granted = false;
    bool blocking = false;
    Engine::Subscription confirmSub;
};

class UIForceAwardsViewCtrl : public UIController<UIForceAwardsView> {
public:
    // (awards, title key, description key, ActionWrapper, EntityGainSource), each optional from the end.
    void OnOpen(const EventArgs& args) override;
};

// The growth awards the player left unclaimed when the activity ended, as forced awards (privileges are left
// out), and the screen opened with them. HasClaimedGrowUpUnclaimedAwards is saved when they are granted, not
// before. False when the screen did not open.
bool OpenGrowUpForceAwards();

} // namespace Game
