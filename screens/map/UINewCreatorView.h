#pragma once
// The introduction of a generator the first time the board makes it: its picture, name, level and description,
// what improved against the generator's previous level (more items per charge, a faster recharge), and a grid of
// what it produces, the products the previous level did not make marked as new and those whose chance rose
// marked with an arrow.
//
//   UIMgr::Instance().Open(UIId::NewCreator, Args(groupId, levelIndex));
//
// The board manager opens it (from level 3 of the player on). While it is shown the board takes no touches.
#include "engine/anim/Routine.h"
#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gen/ResName.h"
#include "ui/UIBindings.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <array>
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

namespace MergeProto {
class MergeCreatorComponentConfig;
class MergeSpawnWeightConfigGroup;
} // namespace MergeProto

namespace Game {

class ParticleObject;

struct NewCreatorPaths {
    static constexpr std::string_view Bg = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Entity = "main_rect/entity_rect";
    static constexpr std::string_view Light = "main_rect/entity_rect/light_rect";
    static constexpr std::string_view Picture = "main_rect/entity_rect/light_rect/entity_img";
    static constexpr std::string_view NewFlag = "main_rect/entity_rect/light_rect/new_flag/new_tmpu";
    static constexpr std::string_view Title = "main_rect/entity_rect/tittle_rect";
    static constexpr std::string_view TitleText = "main_rect/entity_rect/tittle_rect/tittle_tmpu";
    static constexpr std::string_view Level = "main_rect/entity_rect/level_tmpu";
    static constexpr std::string_view Desc = "main_rect/desc_tmpu";
    static constexpr std::string_view Upgrades = "main_rect/upgrade_rect";
    static constexpr std::string_view Details = "main_rect/detail_rect";
    static constexpr std::string_view Func = "main_rect/func_rect";
    static constexpr std::string_view Confirm = "main_rect/func_rect/confirm_btn";
    static constexpr std::string_view ConfirmText = "main_rect/func_rect/confirm_btn/confirm_tmpu";
};

struct NewCreatorDetailPaths {
    static constexpr std::string_view Bg = "entity_bg_img";
    static constexpr std::string_view Picture = "entity_bg_img/entity_img";
    static constexpr std::string_view Up = "entity_bg_img/up_grade_go";
};

struct NewCreatorUpgradePaths {
    static constexpr std::string_view Icon = "func_img";
    static constexpr std::string_view Text = "desc_tmpu";
};

// One product of the generator as its spawn table shows it.
struct DetailData {
    int entityId = 0;
    int entityLevel = 0;
    // The share of the table (a fraction of the total weight), or the weight itself in a table of shared rates.
    float rate = 0;
    bool operator==(const DetailData&) const = default;
};

// One product in the grid: its picture on a plain or a "new" background, and an arrow when its chance rose.
class UINewCreatorDetailNode : public Engine::Component {
public:
    static constexpr std::string_view Template = "UI_NEW_CREATOR_DETAIL_NODE";

    void Init();
    void SetDetail(int sprite, bool isNew, bool rateUp);
    bool IsNew() const { return isNew; }
    bool IsRateUp() const { return rateUp; }
    Engine::UiRect* Root();
    Engine::Image* BgImg();
    Engine::Image* PictureImg();
    Engine::Node* UpMark();

    template <class V> void Fields(V& v) {
        v("normalSprite", normalSprite);
        v("newEntitySprite", newEntitySprite);
    }

private:
    std::string normalSprite;
    std::string newEntitySprite;
    Engine::Ref<Engine::Image> bg, picture;
    Engine::Ref<Engine::Node> upMark;
    bool isNew = false;
    bool rateUp = false;
};

// One improvement over the previous level: an icon and its text.
class UINewCreatorUpgradeNode : public Engine::Component {
public:
    static constexpr std::string_view Template = "UI_NEW_CREATOR_UPGRADE_NODE";

    void SetIcon(SpriteName sprite);
    void SetKey(std::string_view key);
    void RefreshText();
    const std::string& Key() const { return key; }
    Engine::UiRect* Root();
    Engine::Image* IconImg();
    Engine::Label* TextLabel();

private:
    std::string key;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Label> text;
};

class UINewCreatorViewBinding : public UIViewBase {
public:
    Engine::UiRect* MainRect();
    Engine::UiRect* EntityRect();
    Engine::UiRect* LightRect();
    Engine::Image* PictureImg();
    Engine::Label* NewFlagTxt();
    Engine::UiRect* TitleRect();
    Engine::Label* TitleTxt();
    Engine::Label* LevelTxt();
    Engine::Label* DescTxt();
    Engine::UiRect* UpgradeRect();
    Engine::UiRect* DetailRect();
    Engine::UiRect* FuncRect();
    Engine::Button* ConfirmBtn();
    Engine::Label* ConfirmTxt();

    void Bind() override;
    void Unbind() override;

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::UiRect> mainRect, entityRect, lightRect, titleRect, upgradeRect, detailRect, funcRect;
    Engine::Ref<Engine::Image> pictureImg;
    Engine::Ref<Engine::Label> newFlagTxt, titleTxt, levelTxt, descTxt, confirmTxt;
    Engine::Ref<Engine::Button> confirmBtn;
};

class UINewCreatorView : public UINewCreatorViewBinding {
public:
    static constexpr const char* NewFlagKey = "NewEntityNewFlag";
    static constexpr const char* ConfirmKey = "NewCreatorConfirmBtn";
    static constexpr const char* LevelKey = "NeweCreatorLv";
    static constexpr const char* CountKey = "NewCreatorUpgradeCount";
    static constexpr const char* CdKey = "NewCreatorUpgradeCd";
    static constexpr int MaxPerRow = 4;
    static constexpr Engine::Vec2 DetailGap{10, 14};
    // Gaps of the panel's column: below the description, above the grid, below it.
    static constexpr float DescGap = 40;
    static constexpr float GridGap = 25;
    static constexpr float FuncGap = 20;

    static std::span<const UIBoundTemplate> BoundTemplates();

    // The products of a generator: its spawn table, then its automatic one; none for none.
    static std::vector<DetailData> CollectCreatorDetails(const MergeProto::MergeCreatorComponentConfig* creator);
    // The products of one table, bubbles left out: shared rates as they stand, else each weight over the total of
    // all the table's weights (bubbles and empty entries included); nothing for a total of 0 or less.
    static std::vector<DetailData> CollectSpawnDetails(const MergeProto::MergeSpawnWeightConfigGroup* group);
    // The generator holds more per charge, or recharges faster, than the one before it.
    static bool MorePerCharge(const MergeProto::MergeCreatorComponentConfig& creator,
                              const MergeProto::MergeCreatorComponentConfig& previous);
    static bool FasterRecharge(const MergeProto::MergeCreatorComponentConfig& creator,
                               const MergeProto::MergeCreatorComponentConfig& previous);

    void Bind() override;
    void OnCreate() override;
    void RefreshTexts() override;
    void OnShow() override;
    void OnHide() override;
    Engine::Routine PlayOpenAnim() override;

    void ShowCreator(int groupId, int index);
    void OnConfirmClick();

    const std::vector<DetailData>& Details() const { return details; }
    const std::vector<Engine::Ref<UINewCreatorDetailNode>>& DetailNodes() const { return detailNodes; }
    UINewCreatorUpgradeNode* UpgradeNode(int index) const;
    Engine::Vec2 DetailSize() const { return detailSize; }
    ParticleObject* LightEffect() const { return lightEffect; }

protected:
    void OnDestroyed() override;

private:
    UINewCreatorUpgradeNode* AddUpgradeNode(SpriteName sprite, std::string_view key);

    std::vector<DetailData> details;
    std::vector<Engine::Ref<UINewCreatorDetailNode>> detailNodes;
    std::array<Engine::Ref<UINewCreatorUpgradeNode>, 2> upgradeNodes;
    Engine::Vec2 detailSize{0, 0};
    Engine::Vec2 upgradeSize{0, 0};
    ParticleObject* lightEffect = nullptr;
    Engine::Subscription confirmSub;
};

class UINewCreatorController : public UIController<UINewCreatorView> {
public:
    // (item group id, level index in the group), both 0 when missing.
    void OnOpen(const EventArgs& args) override;
};

} // namespace Game
