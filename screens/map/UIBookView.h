#pragma once
// The collection book: one window with two panels. The category panel lists every category with its progress
// (known items of all items) over the overall progress; a tap on a row slides in the group panel, the item
// groups of that category in rows of four with the category's progress, and its back button slides the
// categories back. A tap on an item whose reward waits collects it (3 energy, once). The window carries its own
// resource bar and closes by its close button or a tap beside it.
//
//   UIMgr::Instance().Open(UIId::Book);
//
// Both panels count a group's total over its non-empty entries, so a group whose every item is known is full on
// each.
#include "engine/anim/Routine.h"
#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "screens/map/UICollection.h"
#include "systems/props/PropType.h"
#include "ui/UIController.h"
#include "ui/UITopWidget.h"
#include "ui/UIViewBase.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class Image;
class Label;
class Node;
class ScrollView;
class UiRect;
} // namespace Engine

namespace Game {

class UITopWidget;

struct BookPaths {
    static constexpr std::string_view Top = "top_rect";
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Title = "main_rect/tittle_txt";
    static constexpr std::string_view Close = "main_rect/close_btn";
    static constexpr std::string_view Categories = "main_rect/category_rect";
    static constexpr std::string_view CategoryCaption =
        "main_rect/category_rect/category_pro_rect/category_pro_desc_txt";
    static constexpr std::string_view CategoryBar =
        "main_rect/category_rect/category_pro_rect/category_pro_bg/category_pro";
    static constexpr std::string_view CategoryText =
        "main_rect/category_rect/category_pro_rect/category_pro_bg/category_pro_txt";
    static constexpr std::string_view CategoryScroll = "main_rect/category_rect/category_sr";
    static constexpr std::string_view CategoryContent =
        "main_rect/category_rect/category_sr/viewport/category_content_rect";
    static constexpr std::string_view Groups = "main_rect/entity_rect";
    static constexpr std::string_view GroupCaption = "main_rect/entity_rect/entity_pro_rect/entity_pro_desc_txt";
    static constexpr std::string_view GroupBar = "main_rect/entity_rect/entity_pro_rect/entity_pro_bg/entity_pro";
    static constexpr std::string_view GroupText = "main_rect/entity_rect/entity_pro_rect/entity_pro_bg/entity_pro_txt";
    static constexpr std::string_view GroupScroll = "main_rect/entity_rect/entity_sr";
    static constexpr std::string_view GroupContent = "main_rect/entity_rect/entity_sr/viewport/entity_content_rect";
    static constexpr std::string_view Back = "main_rect/entity_rect/back_btn";
    static constexpr std::string_view BackText = "main_rect/entity_rect/back_btn/back_txt";
};

struct BookRowPaths {
    static constexpr std::string_view Icon = "icon_img";
    static constexpr std::string_view Name = "name_txt";
    static constexpr std::string_view Desc = "desc_txt";
    static constexpr std::string_view Progress = "pro_rect";
    static constexpr std::string_view Bar = "pro_rect/collect_pro";
    static constexpr std::string_view Text = "pro_rect/pro_txt";
    static constexpr std::string_view Unlock = "unlock_txt";
    static constexpr std::string_view Notify = "notify_go";
};

// A progress as the book shows it: the fill known / total and "{known}/{total}"; empty for no total.
void ShowBookProgress(Engine::Image* bar, Engine::Label* text, int known, int total);

// One category row: icon, name and description (or the level that unlocks it), progress, waiting-reward dot.
class UIBookCategoryNodeWidget : public Engine::Component {
public:
    static constexpr std::string_view Template = "UI_BOOK_CATEGORY_NODE_WIDGET";
    static constexpr const char* UnlockKey = "BookCategoryUnlockDesc";
    static constexpr float IconBox = 110;

    void SetIcon(int sprite);
    void SetInfo(int unlockLevel, const std::string& name, const std::string& description);
    void SetProgress(int known, int total);
    void SetNotify(bool shown);
    const std::string& Key() const { return key; }
    void SetKey(const std::string& value) { key = value; }
    Engine::UiRect* Rect();
    Engine::Node* Part(std::string_view path);

private:
    std::string key;
};

class UIBookView : public UIViewBase {
public:
    static constexpr const char* TitleKey = "BookTittle";
    static constexpr const char* CategoryCaptionKey = "BookProDesc";
    static constexpr const char* GroupCaptionKey = "BookCategoryProDesc";
    static constexpr const char* BackKey = "BookGoBackDesc";
    static constexpr float SwitchSeconds = 0.33f;
    static constexpr std::string_view GroupTemplate = "UI_BOOK_ENTITY_GROUP_WIDGET";
    static constexpr std::string_view NodeTemplate = "UI_ENTITY_INFO_NODE_WIDGET";
    // The board's item node: its pitch with spacing and its width; rows as far apart as columns.
    static constexpr float NodeStep = 112;
    static constexpr float NodeWidth = 84;
    static constexpr float RowHeight = 112;

    void Bind() override;
    void Unbind() override;
    void OnCreate() override;
    void RefreshTexts() override;
    void OnShow() override;
    void OnHide() override;
    void OnTick() override;
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;

    void OnPropChanged(PropType type, int total);
    void OnCloseClick();
    void OnBackgroundClick();
    void OnBackClick();
    void OnCategoryClick(const std::string& key);
    void RefreshCategoryList();
    // Lists the category's groups; the category progress over them.
    void ShowCategory(const std::string& key);
    void ShowCategoryPanel(bool instant);
    void ShowGroupPanel(bool instant);
    bool OnEntityClick(UICollectionEntityNode* node, int groupId, int index);

    // The overall counts of the category panel and the counts of the category on show.
    const CollectionCount& OverallCount() const { return overall; }
    const CollectionCount& CategoryCount() const { return shownCount; }
    const std::string& ShownCategory() const { return shownCategory; }
    const std::vector<Engine::Ref<UIBookCategoryNodeWidget>>& CategoryNodes() const { return categoryNodes; }
    UICollectionList& Groups() { return groups; }
    UITopWidget* TopWidget() const { return topWidget.Get(); }
    void SetTopWidget(UITopWidget* bar) { topWidget = bar; }
    bool IsSwitching() const { return switching; }
    Engine::UiRect* CategoryPanel() { return Rect(categoryPanel, BookPaths::Categories); }
    Engine::UiRect* GroupPanel() { return Rect(groupPanel, BookPaths::Groups); }

private:
    Engine::Routine SwitchPanelRoutine(Engine::UiRect* show, Engine::UiRect* hide, bool instant);
    Engine::UiRect* Rect(Engine::Ref<Engine::UiRect>& cache, std::string_view path);
    void SwitchPanels(bool toCategories, bool instant);

    Engine::Vec2 panelHome{0, 0};
    Engine::Vec2 panelSize{0, 0};
    CollectionCount overall;
    CollectionCount shownCount;
    std::string shownCategory;
    bool showing = false;
    bool switching = false;
    bool groupPanelShown = false;
    std::vector<Engine::Ref<UIBookCategoryNodeWidget>> categoryNodes;
    UICollectionList groups;
    Engine::Ref<Engine::Node> root;
    Engine::Ref<Engine::UiRect> mainRect, categoryPanel, groupPanel, categoryContent;
    Engine::Ref<Engine::ScrollView> categoryScroll;
    Engine::Ref<Engine::Label> title, categoryCaption, groupCaption, backText, categoryText, groupText;
    Engine::Ref<Engine::Image> categoryBar, groupBar;
    Engine::Ref<Engine::Button> closeBtn, backBtn;
    Engine::Ref<UITopWidget> topWidget;
    Engine::Subscription closeSub, backSub;
};

class UIBookController : public UICollectionController<UIBookView> {};

} // namespace Game
