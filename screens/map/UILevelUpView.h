#pragma once
// The level-up screen, in two modes.
//
//   UIMgr::Instance().Open(UIId::LevelUp);              // info: the level, its experience and what it will give
//   UIMgr::Instance().Open(UIId::LevelUp, Args(true));  // the celebration after a level gained
//
// Info mode shows the experience bar of the current level and the awards that completing it gives, an OK button
// and an information button (the play introduction). Level-up mode flies the experience bar out of the resource
// bar below (the map's or the board's), shows the level just completed with its awards, and on closing flies each
// award to its counter (board items to the map's play button or the board's reward cache) and the bar back.
//
// The screen grants nothing: the level and its awards were applied before it opens (GameUtil::TryLevelUp). As
// each resource award lands, the resource bar is told to count up to the true total (OnAddProp). While the screen
// is shown the board takes no touches.
#include "engine/anim/Routine.h"
#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/scene/Ref.h"
#include "proto/merge_config.pb.h"
#include "ui/UIBindings.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class Canvas;
class Image;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

class ParticleObject;
class UICommonPropConfigWidget;
class UITopWidget;

struct LevelUpPaths {
    static constexpr std::string_view Bg = "bg_img";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view ExpPos = "main_rect/exp_pos_rect";
    static constexpr std::string_view Exp = "main_rect/exp_pos_rect/exp_rect";
    static constexpr std::string_view ExpNormal = "main_rect/exp_pos_rect/exp_rect/exp_normal_go";
    static constexpr std::string_view ExpFill = "main_rect/exp_pos_rect/exp_rect/exp_normal_go/exp_pro";
    static constexpr std::string_view ExpFull = "main_rect/exp_pos_rect/exp_rect/exp_full_go";
    static constexpr std::string_view Level = "main_rect/exp_pos_rect/exp_rect/lv_tmpu";
    static constexpr std::string_view LevelDesc = "main_rect/level_desc_rect";
    static constexpr std::string_view LevelComplete = "main_rect/level_desc_rect/level_complete_tmpu";
    static constexpr std::string_view CurLevel = "main_rect/level_desc_rect/cur_level_tmpu";
    static constexpr std::string_view AwardDesc = "main_rect/level_award_desc_rect";
    static constexpr std::string_view AwardInfo = "main_rect/level_award_desc_rect/info_btn";
    static constexpr std::string_view AwardDescText = "main_rect/level_award_desc_rect/level_award_desc_tmpu";
    static constexpr std::string_view Awards = "main_rect/awards_rect";
    static constexpr std::string_view NextDesc = "main_rect/next_level_desc_rect";
    static constexpr std::string_view NextDescText = "main_rect/next_level_desc_rect/next_level_desc_tmpu";
    static constexpr std::string_view NormalRect = "main_rect/normal_btn_rect";
    static constexpr std::string_view Normal = "main_rect/normal_btn_rect/normal_btn";
    static constexpr std::string_view NormalText = "main_rect/normal_btn_rect/normal_btn/normal_btn_tmpu";
    static constexpr std::string_view LevelUpRect = "main_rect/level_up_btn_rect";
    static constexpr std::string_view LevelUpBtn = "main_rect/level_up_btn_rect/level_up_btn";
    static constexpr std::string_view LevelUpText = "main_rect/level_up_btn_rect/level_up_btn/level_up_btn_tmpu";
    static constexpr std::string_view Show = "show_rect";
    static constexpr std::string_view TopEffect = "ui_top_effect_pos_rect";
    static constexpr std::string_view BottomEffect = "ui_bottom_effect_pos_rect";
};

class UILevelUpViewBinding : public UIViewBase {
public:
    Engine::Image* BgImg();
    Engine::UiRect* MainRect();
    Engine::UiRect* ExpPosRect();
    Engine::UiRect* ExpRect();
    Engine::Node* ExpNormal();
    Engine::Image* ExpFill();
    Engine::Node* ExpFull();
    Engine::Label* LevelTxt();
    Engine::UiRect* LevelDescRect();
    Engine::Label* LevelCompleteTxt();
    Engine::Label* CurLevelTxt();
    Engine::UiRect* AwardDescRect();
    Engine::Button* AwardInfoBtn();
    Engine::Label* AwardDescTxt();
    Engine::UiRect* AwardsRect();
    Engine::UiRect* NextDescRect();
    Engine::Label* NextDescTxt();
    Engine::UiRect* NormalRect();
    Engine::Button* NormalBtn();
    Engine::Label* NormalTxt();
    Engine::UiRect* LevelUpRect();
    Engine::Button* LevelUpBtn();
    Engine::Label* LevelUpTxt();
    Engine::UiRect* ShowRect();
    Engine::Node* TopEffectPos();
    Engine::Node* BottomEffectPos();

    void Bind() override;
    void Unbind() override;

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::Image> bgImg, expFill;
    Engine::Ref<Engine::UiRect> mainRect, expPosRect, expRect, levelDescRect, awardDescRect, awardsRect, nextDescRect,
        normalRect, levelUpRect, showRect;
    Engine::Ref<Engine::Node> expNormal, expFull, topEffectPos, bottomEffectPos;
    Engine::Ref<Engine::Label> levelTxt, levelCompleteTxt, curLevelTxt, awardDescTxt, nextDescTxt, normalTxt,
        levelUpTxt;
    Engine::Ref<Engine::Button> awardInfoBtn, normalBtn, levelUpBtn;
};

class UILevelUpView : public UILevelUpViewBinding {
public:
    static constexpr std::string_view AwardTemplate = "UI_LEVEL_UP_AWARD_NODE_WIDGET";
    static constexpr const char* NextDescKey = "LevelUpNextDesc";
    static constexpr const char* OkKey = "OK";
    static constexpr const char* LevelUpKey = "LevelUpConfirmBtn";
    static constexpr const char* CompleteKey = "LevelUpCompleteDesc";
    static constexpr const char* LevelKey = "LevelUpCompleteLevelDesc";
    static constexpr const char* AwardDescKey = "LevelUpAwardDesc";
    static constexpr float SlotSize = 150;
    static constexpr float SlotGap = 10;
    static constexpr int PerRow = 3;
    static constexpr float BgAlpha = 210.0f / 255.0f;
    // The experience bar's scale when it sits over the resource bar's.
    static constexpr float BarScale = 0.38f;
    static constexpr int MainOrderAbove = 10;
    // The info panel pops in from this scale.
    static constexpr float PopFrom = 0.85f;
    static constexpr float PopSeconds = 0.25f;

    static std::span<const UIBoundTemplate> BoundTemplates();

    void SetLevelUp(bool levelUp) { isLevelUp = levelUp; }
    bool IsLevelUp() const { return isLevelUp; }

    void Bind() override;
    void OnCreate() override;
    void RefreshTexts() override;
    void OnShow() override;
    void OnHide() override;
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;

    // Fills the award grid: up to three a row, each row centred; the grid's height follows the rows.
    void ShowAwards(const google::protobuf::RepeatedPtrField<MergeProto::MergePropConfig>* awards);
    // Stacks the panel's blocks of the mode, centred in the screen.
    void LayoutPanel();
    void RefreshAwardDesc();
    void RefreshLevelText();
    void OnOkClick();
    void OnLevelUpClick();
    void OnAwardInfoClick();

    // Where an award flies on closing, as a screen point; none when there is nothing to fly to.
    std::optional<Engine::Vec2> GetFlyTarget(const MergeProto::MergePropConfig& award);
    int Level() const { return level; }
    int ShownAwards() const;
    const std::vector<Engine::Ref<UICommonPropConfigWidget>>& AwardWidgets() const { return awardWidgets; }
    UITopWidget* TopWidget() const;
    ParticleObject* ExpIdleEffect() const { return expIdleEffect; }

protected:
    void OnDestroyed() override;

private:
    Engine::Routine LevelUpOpenRoutine();
    Engine::Routine LevelUpCloseRoutine();
    // The resource bar's experience block as a local point of the bar's slot; false without one.
    bool BarPointInSlot(Engine::Vec2& local);
    void OnAwardArrived(UICommonPropConfigWidget* slot, MergeProto::MergePropConfig award);
    void FindTopWidget();
    std::optional<Engine::Vec2> FindItemFlyTarget() const;
    void ShowEffect(ParticleObject* effect, bool shown);
    void SetBgAlpha(float alpha);

    bool isLevelUp = false;
    int level = 0;
    std::vector<Engine::Ref<UICommonPropConfigWidget>> awardWidgets;
    std::vector<MergeProto::MergePropConfig> shownAwards;
    Engine::Ref<Engine::Canvas> mainCanvas;
    Engine::Ref<UITopWidget> topWidget;
    std::optional<Engine::Vec2> itemFlyTarget;
    ParticleObject* expIdleEffect = nullptr;
    ParticleObject* expShowEffect = nullptr;
    ParticleObject* expTrailEffect = nullptr;
    ParticleObject* topRibbonEffect = nullptr;
    ParticleObject* bottomFireworkEffect = nullptr;
    Engine::Subscription okSub, levelUpSub, infoSub;
};

class UILevelUpController : public UIController<UILevelUpView> {
public:
    // (level-up mode), optional: info mode without it.
    void OnOpen(const EventArgs& args) override;
};

} // namespace Game
