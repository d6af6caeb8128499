#pragma once
// The series screen, the collection as the map's book button opens it: a row of category tabs along the bottom
// and, above it, the item groups of the selected category, each a block of its items in rows of five, every
// item shown by how well the player knows it. A tap on an item whose reward waits collects it (3 energy, once)
// and the list scrolls on to the next waiting reward. The screen carries its own resource bar.
//
//   UIMgr::Instance().Open(UIId::Series);
//
// Each opening selects the first category with a waiting reward (or keeps the last one) and scrolls towards it.
#include "engine/anim/Tween.h"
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
class Canvas;
class ComponentRegistry;
class Image;
class Label;
class Node;
class ScrollView;
class UiRect;
} // namespace Engine

namespace Game {

class UITopWidget;

struct SeriesPaths {
    static constexpr std::string_view List = "series_rect";
    static constexpr std::string_view Scroll = "series_rect/series_sr";
    static constexpr std::string_view Content = "series_rect/series_sr/viewport/series_content_rect";
    static constexpr std::string_view Front = "front_canvas";
    static constexpr std::string_view Top = "front_canvas/top_rect";
    static constexpr std::string_view Close = "front_canvas/top_rect/close_btn";
    // Swaps this screen for the collection book: the same items by category, with the progress of each.
    static constexpr std::string_view Book = "front_canvas/top_rect/book_btn";
    static constexpr std::string_view Title = "front_canvas/top_rect/tittle_tmpu";
    static constexpr std::string_view Tabs = "front_canvas/bottom_rect/categories_sr";
    static constexpr std::string_view TabContent =
        "front_canvas/bottom_rect/categories_sr/viewport/categories_content_rect";
};

struct SeriesTabPaths {
    static constexpr std::string_view Select = "select_go";
    static constexpr std::string_view Icon = "icon_img";
    static constexpr std::string_view NotifyPos = "icon_img/notify_pos_go";
    static constexpr std::string_view Notify = "icon_img/notify_pos_go/notify_go";
    static constexpr std::string_view LeftLine = "left_line_go";
    static constexpr std::string_view RightLine = "right_line_go";
    static constexpr std::string_view Name = "category_tmpu";
};

// One category tab: its icon, name and waiting-reward dot; the selected tab is wider and its icon higher.
class UISeriesCategoryNode : public Engine::Component {
public:
    static constexpr std::string_view Template = "UI_SERIES_CATEGORY_NODE";
    static constexpr float NormalWidth = 120;
    static constexpr float SelectWidth = 150;
    static constexpr float NormalIconHeight = 0;
    static constexpr float SelectIconHeight = 40;
    static constexpr float IconBox = 80;

    void Bind();
    void SetCategory(const std::string& key, int iconSprite, const std::string& name, bool notify, bool firstShown);
    // The old selection moves into WasSelected.
    void SetSelected(bool selected);
    bool Selected() const { return selected; }
    bool WasSelected() const { return wasSelected; }
    const std::string& Key() const { return key; }
    Engine::UiRect* Rect();
    Engine::UiRect* IconRect() { return iconRect.Get(); }
    bool NotifyShown() const;

private:
    Engine::Node* Part(std::string_view path);

    std::string key;
    bool selected = false;
    bool wasSelected = false;
    Engine::Ref<Engine::UiRect> iconRect;
};

class UISeriesView : public UIViewBase {
public:
    static constexpr const char* TitleKey = "BookTittle";
    static constexpr float TabSeconds = 0.2f;
    static constexpr int FrontOrderAbove = 10;
    static constexpr std::string_view GroupTemplate = "UI_SERIES_GROUP";
    static constexpr std::string_view NodeTemplate = "UI_SERIES_ENTITY_NODE_WIDGET";

    void Bind() override;
    void Unbind() override;
    void OnCreate() override;
    void RefreshTexts() override;
    void OnShow() override;
    void OnHide() override;
    void OnTick() override;

    void OnPropChanged(PropType type, int total);
    void OnCloseClick();
    void SelectCategory(const std::string& key, bool automatic);
    void SelectFirstClaimableCategory();
    void RefreshCategoryTabs(bool animated);
    void RefreshGroups();
    // A tap on an item: its reward when it waits; true when it was collected.
    bool OnEntityClick(UICollectionEntityNode* node, int groupId, int index);

    const std::string& SelectedCategory() const { return selectedCategory; }
    const std::vector<Engine::Ref<UISeriesCategoryNode>>& CategoryNodes() const { return categoryNodes; }
    UICollectionList& Groups() { return groups; }
    UITopWidget* TopWidget() const { return topWidget.Get(); }
    void SetTopWidget(UITopWidget* bar) { topWidget = bar; }
    bool TabsAnimating() const { return tabSequence.IsActive(); }

private:
    void LayoutCategories(bool animated);
    void UpdateTabPositions();
    Engine::UiRect* TabContent();
    Engine::ScrollView* TabScroll();

    std::string selectedCategory;
    bool showing = false;
    std::vector<Engine::Ref<UISeriesCategoryNode>> categoryNodes;
    UICollectionList groups;
    Engine::Tween tabSequence;
    Engine::Ref<Engine::Node> root;
    Engine::Ref<Engine::Node> listRect;
    Engine::Ref<Engine::Canvas> front;
    Engine::Ref<Engine::UiRect> tabContent;
    Engine::Ref<Engine::ScrollView> tabScroll;
    Engine::Ref<Engine::Label> title;
    Engine::Ref<Engine::Button> closeBtn, bookBtn;
    Engine::Ref<UITopWidget> topWidget;
    Engine::Subscription closeSub, bookSub;
};

class UISeriesController : public UICollectionController<UISeriesView> {};

void RegisterCollectionScreens(Engine::ComponentRegistry& registry);

} // namespace Game
