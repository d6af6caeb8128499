#pragma once
// The item information screen: an item's name, picture and level, the whole merge chain of its group (levels the
// player never met drawn unknown, levels met only in an order grey, the current one framed), what the item
// produces and what produces it, with buy buttons where the flash sale sells an item, and a hint with the formula
// of a producer.
//
//   UIMgr::Instance().Open(UIId::EntityInfo, Args(id, level));                  // group id, 0-based level
//   UIMgr::Instance().Open(UIId::EntityInfo, Args(id, level, UIId::Inventory)); // reopens the bag on closing
//
// A purchase is checked before it is paid: the shop must still sell the item and the balance cover the price;
// then the shop grants it (into the board's reward cache) and only then is the price charged. Too little of the
// currency closes the screen and opens the currency's own flow: the coin screen for coins, the diamond shop for
// diamonds. While the screen is shown the board takes no touches.
#include "core/EntityInfoData.h"
#include "core/UIId.h"
#include "engine/anim/Routine.h"
#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/scene/Ref.h"
#include "proto/merge_config.pb.h"
#include "screens/board/UIEntityInfoNodeWidget.h"
#include "ui/UIBindings.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <deque>
#include <optional>
#include <span>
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

class ShopProduct;
class UiEntityInfoWidget;

struct EntityInfoPaths {
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Infos = "main_rect/infos_rect";
    static constexpr std::string_view Entity = "main_rect/infos_rect/entity_rect";
    static constexpr std::string_view EntityPos = "main_rect/infos_rect/entity_rect/entity_pos_rect";
    static constexpr std::string_view EntityImage = "main_rect/infos_rect/entity_rect/entity_pos_rect/entity_img";
    static constexpr std::string_view Level = "main_rect/infos_rect/entity_rect/entity_lv_tmpu";
    static constexpr std::string_view Desc = "main_rect/infos_rect/entity_desc_txt";
    static constexpr std::string_view Merge = "main_rect/infos_rect/merge_rect";
    static constexpr std::string_view CreateLine = "main_rect/infos_rect/line_create_rect";
    static constexpr std::string_view CreateDesc = "main_rect/infos_rect/line_create_rect/create_desc_tmpu";
    static constexpr std::string_view Create = "main_rect/infos_rect/create_rect";
    static constexpr std::string_view CreatedLine = "main_rect/infos_rect/line_created_rect";
    static constexpr std::string_view CreatedDesc = "main_rect/infos_rect/line_created_rect/created_desc_tmpu";
    static constexpr std::string_view Created = "main_rect/infos_rect/created_rect";
    static constexpr std::string_view Title = "main_rect/tittle/tittle_tmpu";
    static constexpr std::string_view Close = "main_rect/tittle/close_btn";
    static constexpr std::string_view Hint = "hint_close_go";
    static constexpr std::string_view HintCorner = "hint_close_go/hint_corner_rect";
    static constexpr std::string_view HintShow = "hint_close_go/hint_show_rect";
    static constexpr std::string_view HintContent = "hint_close_go/hint_show_rect/hint_content_rect";
    static constexpr std::string_view HintTop = "hint_close_go/hint_show_rect/hint_top_rect";
    static constexpr std::string_view HintTitle = "hint_close_go/hint_show_rect/hint_top_rect/hint_tittle_txt";
    static constexpr std::string_view HintDesc = "hint_close_go/hint_show_rect/hint_top_rect/hint_desc_txt";
    static constexpr std::string_view Show = "show_rect";
};

class UIEntityInfoViewBase : public UIViewBase {
public:
    Engine::Node* BgClose();
    Engine::UiRect* MainRect();
    Engine::UiRect* InfosRect();
    Engine::UiRect* EntityRect();
    Engine::Image* EntityImg();
    Engine::Label* LevelTxt();
    Engine::UiRect* MergeRect();
    Engine::UiRect* CreateLineRect();
    Engine::Label* CreateDescTxt();
    Engine::UiRect* CreateRect();
    Engine::UiRect* CreatedLineRect();
    Engine::Label* CreatedDescTxt();
    Engine::UiRect* CreatedRect();
    Engine::Label* TitleTxt();
    Engine::Button* CloseBtn();
    Engine::Node* HintClose();
    Engine::UiRect* HintCornerRect();
    Engine::UiRect* HintShowRect();
    Engine::UiRect* HintContentRect();
    Engine::UiRect* HintTopRect();
    Engine::Label* HintTitleTxt();
    Engine::Label* HintDescTxt();

    void Bind() override;
    void Unbind() override;

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::Node> bgClose, hintClose;
    Engine::Ref<Engine::UiRect> mainRect, infosRect, entityRect, mergeRect, createLineRect, createRect, createdLineRect,
        createdRect, hintCornerRect, hintShowRect, hintContentRect, hintTopRect;
    Engine::Ref<Engine::Image> entityImg;
    Engine::Ref<Engine::Label> levelTxt, createDescTxt, createdDescTxt, titleTxt, hintTitleTxt, hintDescTxt;
    Engine::Ref<Engine::Button> closeBtn;
};

class UIEntityInfoView : public UIEntityInfoViewBase {
public:
    static constexpr const char* CreateDescKey = "EntityInfoCreateDesc";
    static constexpr const char* CreatedDescKey = "EntityInfoCreatedDesc";
    static constexpr const char* HintTitleKey = "EntityInfoHintTittle";
    static constexpr const char* HintDescKey = "EntityInfoHintDesc";
    static constexpr const char* LevelKey = "EntityInfoLevelDesc";
    static constexpr int PerRow = 5;
    static constexpr float ChainGap = 10;
    static constexpr float HintMinWidth = 550;
    static constexpr float HintMargin = 40;
    static constexpr float HintOverlap = 1.5f;
    // Items whose results are random: their products are not listed.
    static constexpr int NoProductInfoGroups[] = {9702, 9703};
    // The scale the bought item's picture starts from when it pops up.
    static constexpr float GetEntityScale = 0.78f;

    static std::span<const UIBoundTemplate> BoundTemplates();

    // The x of node k's left edge in a row of `inRow` nodes centred on 0, and the row's y (top edge).
    static float NodeX(int k, int inRow);

    void Show(int id, int level, UIId returnTo);
    // Fills the whole screen for the item; an item without configuration is logged and changes nothing.
    void Rebuild(int id, int level);
    // A tap on a node's buy button.
    void OnProductClick(std::optional<EntityInfoOffer> offer, UIEntityInfoNodeWidget* node);
    void OnVideoAdOver(const EventArgs& args);
    // The hint: the tapped item (a, b) with the ingredients of its formula stacked, an arrow, then the screen's
    // item (c, d); pointing at a screen point.
    void ShowHint(Engine::Vec2 screenPoint, int a, int b, int c, int d,
                  const google::protobuf::RepeatedPtrField<MergeProto::MergeFormulaConfig>* formula);
    void HideHint();
    void OnCloseClick();
    void Close();

    int GroupId() const { return groupId; }
    int Level() const { return level; }
    UIId ReturnScreen() const { return returnScreen; }
    // The nodes in use of the chain, the products and the producers sections (hidden pool nodes left out).
    std::vector<UIEntityInfoNodeWidget*> ChainNodes() const { return Shown(mergeNodes); }
    std::vector<UIEntityInfoNodeWidget*> ProductNodes() const { return Shown(createNodes); }
    std::vector<UIEntityInfoNodeWidget*> ProducerNodes() const { return Shown(createdNodes); }
    // The item each shown node of a section stands for, in order.
    const std::vector<EntityInfoData>& ShownProducts() const { return shownProducts; }
    const std::vector<EntityInfoData>& ShownProducers() const { return shownProducers; }
    const std::vector<UiEntityInfoWidget*>& HintItems() const { return activeItems; }
    const std::vector<Engine::UiRect*>& HintAdds() const { return activeAdds; }
    const std::vector<Engine::UiRect*>& HintArrows() const { return activeArrows; }
    std::size_t PooledNodes() const { return mergeNodes.size() + createNodes.size() + createdNodes.size(); }

    template <class V> void Fields(V& v) {
        v("marginTop", marginTop);
        v("marginBottom", marginBottom);
        v("marginLeft", marginLeft);
        v("marginRight", marginRight);
        v("rowGap", rowGap);
    }

    void OnCreate() override;
    void RefreshTexts() override;
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;
    void OnShow() override;
    void OnHide() override;

private:
    using NodeList = std::vector<Engine::Ref<UIEntityInfoNodeWidget>>;

    static std::vector<UIEntityInfoNodeWidget*> Shown(const NodeList& nodes);
    float LayoutSection(float top, Engine::UiRect* line, Engine::UiRect* section, NodeList& nodes, bool onBoardOnly,
                        std::vector<EntityInfoData>& shown);
    // Grows the pool to `count` nodes under `parent`.
    void EnsureNodes(NodeList& nodes, Engine::UiRect* parent, int count);
    // The flash sale's offer of exactly this item, if any.
    static std::optional<EntityInfoOffer> FindFlashSaleOffer(int id, int level);
    static ShopProduct* FindFlashSaleProduct(int id, int level);
    void DeliverVideoProduct();
    void AfterPurchase(int id, int level, UIEntityInfoNodeWidget* node);
    void CloseForCurrency(ResourceType currency);
    static Engine::Routine CloseSteps(UIId returnTo);

    void ReleaseHintWidgets();
    UiEntityInfoWidget* TakeItemWidget();
    Engine::UiRect* TakeAddWidget();
    Engine::UiRect* TakeArrowWidget();
    Engine::UiRect* TakePiece(std::deque<Engine::Ref<Engine::UiRect>>& free, std::vector<Engine::UiRect*>& active,
                              std::string_view templateName);

    Engine::Vec2 mainSize{}, infosSize{};
    std::vector<EntityInfoData> entries, nextEntries, shownProducts, shownProducers;
    NodeList mergeNodes, createNodes, createdNodes;
    float nodeHeight = 0;
    Engine::Vec2 itemSize{}, addSize{}, arrowSize{};
    // The picture's offset from the top, the space below the last section, the chain's left and right insets.
    float marginTop = 0, marginBottom = 0, marginLeft = 0, marginRight = 0;
    float rowGap = 18;
    UIId returnScreen = UIId::None;
    int groupId = 0;
    int level = 0;

    std::vector<UiEntityInfoWidget*> activeItems;
    std::vector<Engine::UiRect*> activeAdds, activeArrows;
    std::deque<Engine::Ref<UiEntityInfoWidget>> freeItems;
    std::deque<Engine::Ref<Engine::UiRect>> freeAdds, freeArrows;

    // The video offer whose advert runs, and the node it was tapped on.
    std::optional<EntityInfoOffer> pendingOffer;
    Engine::Ref<UIEntityInfoNodeWidget> pendingNode;
    Engine::Subscription closeSub;
};

class UIEntityInfoViewCtrl : public UIController<UIEntityInfoView> {
public:
    // (group id, level[, return screen]).
    void OnOpen(const EventArgs& args) override;
};

} // namespace Game
