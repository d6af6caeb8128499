/*
 * Shows one item: its picture, its merge chain, what it produces and what produces it, with
 * flash-sale buttons on the nodes. The controller passes the item to Show, which stores the key
 * and calls Rebuild; Rebuild lays the sections out from top to bottom, each one returning where
 * the next begins. Nodes and hint pieces are kept and reused, and every purchase path that changes
 * an offer ends in another Rebuild. The entries lists are scratch space shared by Rebuild and
 * LayoutSection, so they must be filled anew before each section. Closing runs as a routine
 * outside the screen and may open another screen afterwards.
 */
#include "screens/board/UIEntityInfoView.h"

#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/MergeTouchInput.h"
#include "board/shop/ShopMgr.h"
#include "core/Log.h"
#include "core/ResMgr.h"
#include "core/RoutineTask.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/Context.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "screens/board/UiEntityInfoWidget.h"
#include "systems/language/LanguageMgr.h"
#include "systems/services/AnalyticsMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/ZEventListener.h"

#include <algorithm>
#include <array>

namespace Game {

namespace {

using Paths = EntityInfoPaths;
using Engine::UiRect;
using Engine::Vec2;

constexpr std::array kScreenBindings = {
    UIBinding{Paths::Backdrop, "Image"},   UIBinding{Paths::Main, ""},          UIBinding{Paths::Infos, ""},
    UIBinding{Paths::Entity, ""},          UIBinding{Paths::EntityPos, ""},     UIBinding{Paths::EntityImage, "Image"},
    UIBinding{Paths::Level, "Label"},      UIBinding{Paths::Desc, "Label"},     UIBinding{Paths::Merge, ""},
    UIBinding{Paths::CreateLine, ""},      UIBinding{Paths::CreateDesc, "Label"}, UIBinding{Paths::Create, ""},
    UIBinding{Paths::CreatedLine, ""},     UIBinding{Paths::CreatedDesc, "Label"}, UIBinding{Paths::Created, ""},
    UIBinding{Paths::Title, "Label"},      UIBinding{Paths::Close, "Button"},   UIBinding{Paths::Hint, "Image"},
    UIBinding{Paths::HintCorner, ""},      UIBinding{Paths::HintShow, ""},      UIBinding{Paths::HintContent, ""},
    UIBinding{Paths::HintTop, ""},         UIBinding{Paths::HintTitle, "Label"}, UIBinding{Paths::HintDesc, "Label"},
    UIBinding{Paths::Show, ""},
};

// Not constexpr, because the Bindings() calls run when the program starts. It names each template
// the screen spawns from, next to the screen's own.
const std::array kTemplates = {
    UIBoundTemplate{"UI_ENTITY_INFO", kScreenBindings},
    UIBoundTemplate{UIEntityInfoNodeWidget::Template, UIEntityInfoNodeWidget::Bindings()},
    UIBoundTemplate{UiEntityInfoWidget::Template, UiEntityInfoWidget::Bindings()},
    UIBoundTemplate{UiEntityInfoWidget::AddTemplate, UiEntityInfoWidget::AddBindings()},
    UIBoundTemplate{UiEntityInfoWidget::ArrowTemplate, UiEntityInfoWidget::ArrowBindings()},
};

// Relies on Bind having set the root: unlike the node widget, the accessors here do not fetch it
// themselves.
Engine::Node* FindNode(Engine::Ref<Engine::Node>& root, Engine::Ref<Engine::Node>& cache, std::string_view path) {
    if (Engine::Node* cached = cache.Get()) return cached;
    cache = UIBindings::Find(root.Get(), path);
    return cache.Get();
}

UiRect* RectOf(Engine::Component* element) {
    return element ? element->GetNode()->GetOrAdd<UiRect>() : nullptr;
}

UiRect* RectOf(Engine::Node* node) {
    return node ? node->GetOrAdd<UiRect>() : nullptr;
}

// A missing rectangle counts as height 0, so it takes no room in the layout sums.
float HeightOf(const UiRect* rect) {
    return rect ? rect->Size().y : 0;
}

// The size of a template's root rectangle (its prototype is never shown).
Vec2 TemplateSize(std::string_view name) {
    // Reading the prototype gives the sizes before anything is spawned; without a context or the
    // template the size is zero.
    if (!Engine::HasContext() || !Engine::Ctx().templates) return {};
    Engine::Node* prototype = Engine::Ctx().templates->Prototype(name);
    const UiRect* rect = prototype ? prototype->Get<UiRect>() : nullptr;
    return rect ? rect->Size() : Vec2{};
}

int Rows(int count) {
    // Rounds up. If PerRow were 4, 8 items would give 2 rows and 9 items 2 + 1 = 3; 0 items give 0
    // rows.
    return count / UIEntityInfoView::PerRow + (count % UIEntityInfoView::PerRow != 0 ? 1 : 0);
}

int EntitySprite(const MergeProto::MergeEntityConfig* config) {
    ResMgr* res = ResMgr::Instance();
    if (!res) return -1;
    // An item without a configuration gets the common null sprite; -1 is returned only while there
    // is no resource manager.
    return config ? res->GetEntitySprite(config->sprite()) : res->GetSprite(SpriteName::SPRITE_COMMON_NULL);
}

// The group id of the configuration object, or none.
std::optional<int> GroupOf(const MergeProto::MergeEntityConfig* config) {
    int id = 0;
    int lv = 0;
    // The key is found from the address of the configuration object, so the pointer must come from
    // the table now loaded.
    if (!config || !ConfigMgr::Instance().FindItemKey(config, id, lv)) return std::nullopt;
    return id;
}

// An item of this key stands on a cell of the board.
bool IsOnBoard(int id, int level) {
    // Without a board manager or a grid nothing counts as standing on the board.
    MergeGrid* grid = MergeGameMgr::HasInstance() ? MergeGameMgr::Instance().Grid() : nullptr;
    return grid && grid->FindEntityForOrder(id, level, false) != nullptr;
}

// A producer that makes items by itself: a generator that wears out or a transforming item.
bool ProducesByItself(const MergeProto::MergeEntityConfig& config) {
    // A generator whose spawnmax is 0 and which has no deform component gives false, and
    // LayoutSection then lists it only while it is on the board.
    return (config.has_creatorcomp() && config.creatorcomp().spawnmax() > 0) || config.has_deformcomp();
}

// The formula a producer's hint shows: the transformation's when it has one, else the generator's.
const google::protobuf::RepeatedPtrField<MergeProto::MergeFormulaConfig>* FormulaOf(
    const MergeProto::MergeEntityConfig* config) {
    if (!config) return nullptr;
    // The deform formula is assigned last and so wins when both exist. An empty formula counts as
    // none, which also hides the info button. The result points into the configuration and lives
    // only as long as it does.
    const google::protobuf::RepeatedPtrField<MergeProto::MergeFormulaConfig>* formula = nullptr;
    if (config->has_creatorcomp() && config->creatorcomp().formula_size() > 0) formula = &config->creatorcomp().formula();
    if (config->has_deformcomp() && config->deformcomp().formula_size() > 0) formula = &config->deformcomp().formula();
    return formula;
}

void EraseIf(std::vector<EntityInfoData>& list, const std::function<bool(const EntityInfoData&)>& drop) {
    // The remaining entries keep their order, which is the order they are drawn in.
    list.erase(std::remove_if(list.begin(), list.end(), drop), list.end());
}

} // namespace

// --- binding ---

std::span<const UIBoundTemplate> UIEntityInfoView::BoundTemplates() {
    return kTemplates;
}

void UIEntityInfoViewBase::Bind() {
    root = GetNode();
}

void UIEntityInfoViewBase::Unbind() {
    // Each cached part is dropped along with the root, so that a later Bind does not hand out
    // parts of the previous node. A newly added cached part must be reset here too.
    root.Reset();
    bgClose.Reset();
    hintClose.Reset();
    for (auto* rect : {&mainRect, &infosRect, &entityRect, &mergeRect, &createLineRect, &createRect, &createdLineRect,
                       &createdRect, &hintCornerRect, &hintShowRect, &hintContentRect, &hintTopRect})
        rect->Reset();
    entityImg.Reset();
    for (auto* label : {&levelTxt, &createDescTxt, &createdDescTxt, &titleTxt, &hintTitleTxt, &hintDescTxt})
        label->Reset();
    closeBtn.Reset();
}

Engine::Node* UIEntityInfoViewBase::BgClose() {
    return FindNode(root, bgClose, Paths::Backdrop);
}
UiRect* UIEntityInfoViewBase::MainRect() {
    return UIBindings::Element(root, mainRect, Paths::Main);
}
UiRect* UIEntityInfoViewBase::InfosRect() {
    return UIBindings::Element(root, infosRect, Paths::Infos);
}
UiRect* UIEntityInfoViewBase::EntityRect() {
    return UIBindings::Element(root, entityRect, Paths::Entity);
}
Engine::Image* UIEntityInfoViewBase::EntityImg() {
    return UIBindings::Element(root, entityImg, Paths::EntityImage);
}
Engine::Label* UIEntityInfoViewBase::LevelTxt() {
    return UIBindings::Element(root, levelTxt, Paths::Level);
}
UiRect* UIEntityInfoViewBase::MergeRect() {
    return UIBindings::Element(root, mergeRect, Paths::Merge);
}
UiRect* UIEntityInfoViewBase::CreateLineRect() {
    return UIBindings::Element(root, createLineRect, Paths::CreateLine);
}
Engine::Label* UIEntityInfoViewBase::CreateDescTxt() {
    return UIBindings::Element(root, createDescTxt, Paths::CreateDesc);
}
UiRect* UIEntityInfoViewBase::CreateRect() {
    return UIBindings::Element(root, createRect, Paths::Create);
}
UiRect* UIEntityInfoViewBase::CreatedLineRect() {
    return UIBindings::Element(root, createdLineRect, Paths::CreatedLine);
}
Engine::Label* UIEntityInfoViewBase::CreatedDescTxt() {
    return UIBindings::Element(root, createdDescTxt, Paths::CreatedDesc);
}
UiRect* UIEntityInfoViewBase::CreatedRect() {
    return UIBindings::Element(root, createdRect, Paths::Created);
}
Engine::Label* UIEntityInfoViewBase::TitleTxt() {
    return UIBindings::Element(root, titleTxt, Paths::Title);
}
Engine::Button* UIEntityInfoViewBase::CloseBtn() {
    return UIBindings::Element(root, closeBtn, Paths::Close);
}
Engine::Node* UIEntityInfoViewBase::HintClose() {
    return FindNode(root, hintClose, Paths::Hint);
}
UiRect* UIEntityInfoViewBase::HintCornerRect() {
    return UIBindings::Element(root, hintCornerRect, Paths::HintCorner);
}
UiRect* UIEntityInfoViewBase::HintShowRect() {
    return UIBindings::Element(root, hintShowRect, Paths::HintShow);
}
UiRect* UIEntityInfoViewBase::HintContentRect() {
    return UIBindings::Element(root, hintContentRect, Paths::HintContent);
}
UiRect* UIEntityInfoViewBase::HintTopRect() {
    return UIBindings::Element(root, hintTopRect, Paths::HintTop);
}
Engine::Label* UIEntityInfoViewBase::HintTitleTxt() {
    return UIBindings::Element(root, hintTitleTxt, Paths::HintTitle);
}
Engine::Label* UIEntityInfoViewBase::HintDescTxt() {
    return UIBindings::Element(root, hintDescTxt, Paths::HintDesc);
}

// --- the screen ---

void UIEntityInfoView::OnCreate() {
    // The template's own sizes are taken before Rebuild changes them. Rebuild needs the widths and
    // the height difference between the two rectangles.
    if (UiRect* main = MainRect()) mainSize = main->Size();
    if (UiRect* infos = InfosRect()) infosSize = infos->Size();
    // Row heights come from the template, so a section can be measured before its nodes exist.
    nodeHeight = TemplateSize(UIEntityInfoNodeWidget::Template).y;
    itemSize = TemplateSize(UiEntityInfoWidget::Template);
    addSize = TemplateSize(UiEntityInfoWidget::AddTemplate);
    arrowSize = TemplateSize(UiEntityInfoWidget::ArrowTemplate);
    // A tap on the backdrop closes without the click sound that the close button plays.
    if (ZEventListener* listener = ZEventListener::Get(BgClose())) listener->OnClick = [this] { Close(); };
    if (ZEventListener* listener = ZEventListener::Get(HintClose())) listener->OnClick = [this] { HideHint(); };
    closeSub = UIBindings::OnTap(CloseBtn(), Life().Token(), [this] { OnCloseClick(); });
    HideHint();
}

// Sets the texts that depend on the language. Rebuild writes the title itself but leaves the level
// label to this method.
void UIEntityInfoView::RefreshTexts() {
    LanguageMgr& texts = LanguageMgr::Instance();
    texts.SetText(CreateDescTxt(), CreateDescKey);
    texts.SetText(CreatedDescTxt(), CreatedDescKey);
    texts.SetText(HintTitleTxt(), HintTitleKey);
    texts.SetText(HintDescTxt(), HintDescKey, true);
    // Levels count from 0 inside the game and from 1 on screen: level 0 is shown as 1.
    texts.SetTextFormat(LevelTxt(), LevelKey, false, level + 1);
    // The name follows the language too.
    if (ConfigMgr::Instance().GetItemConfig(groupId, level))
        texts.SetRawText(TitleTxt(), ConfigMgr::Instance().GetItemName(groupId, level), false, true);
}

Engine::Routine UIEntityInfoView::PlayOpenAnim() {
    return GameUtil::PunchScaleRoutine(MainRect());
}

Engine::Routine UIEntityInfoView::PlayCloseAnim() {
    return GameUtil::EmptySequenceRoutine(MainRect());
}

void UIEntityInfoView::OnShow() {
    // Keeps the board from taking touches while the screen is up. OnHide must undo both steps, or
    // the board would stay blocked and the event would still call this screen.
    MergeTouchInput::Instance().Block();
    ZEventSystem::Regist(ZEventType::OnVideoAdOver, this, &UIEntityInfoView::OnVideoAdOver);
}

void UIEntityInfoView::OnHide() {
    ZEventSystem::Unregist(ZEventType::OnVideoAdOver, this);
    MergeTouchInput::Instance().Unblock();
}

void UIEntityInfoView::Show(int id, int lv, UIId returnTo) {
    // The key is stored before the rebuild because the tap handlers and later rebuilds read it
    // from the fields. For an unknown item Rebuild returns early and the earlier contents stay,
    // though the fields already hold the new key.
    groupId = id;
    level = lv;
    returnScreen = returnTo;
    Rebuild(id, lv);
}

float UIEntityInfoView::NodeX(int k, int inRow) {
    const float pitch = UIEntityInfoNodeWidget::GetWidth(true);
    const float width = UIEntityInfoNodeWidget::GetWidth(false);
    // Gives the left edge of node k in a row centred on 0. With a pitch of 112, a width of 84 and
    // 3 nodes, half the row is (2 * 112 + 84) / 2 = 154, so the nodes start at -154, -42 and 70,
    // and the last ends at 154.
    return static_cast<float>(k % PerRow) * pitch - (static_cast<float>(inRow - 1) * pitch + width) / 2;
}

std::vector<UIEntityInfoNodeWidget*> UIEntityInfoView::Shown(const NodeList& nodes) {
    std::vector<UIEntityInfoNodeWidget*> shown;
    // Leaves out nodes that were destroyed and spare ones that are switched off.
    for (const auto& node : nodes)
        if (UIEntityInfoNodeWidget* widget = node.Get(); widget && widget->GetNode()->IsActiveSelf())
            shown.push_back(widget);
    return shown;
}

void UIEntityInfoView::EnsureNodes(NodeList& nodes, UiRect* parent, int count) {
    if (!parent || !Engine::HasContext() || !Engine::Ctx().templates) return;
    // The list only grows; callers switch off the nodes they do not need. If a spawn fails it
    // stays shorter than count, so callers must loop over its real size.
    while (static_cast<int>(nodes.size()) < count) {
        Engine::Node* made = Engine::Ctx().templates->Spawn(UIEntityInfoNodeWidget::Template, parent->GetNode());
        if (!made) return;
        // The spawned node takes its parent's layer, children included, so that it is drawn along
        // with the rest of the screen.
        made->SetLayerRecursive(parent->GetNode()->Layer());
        UIEntityInfoNodeWidget* node = made->GetOrAdd<UIEntityInfoNodeWidget>();
        node->Init(false);
        nodes.emplace_back(node);
    }
}

void UIEntityInfoView::Rebuild(int id, int lv) {
    ConfigMgr& configs = ConfigMgr::Instance();
    const MergeProto::MergeEntityConfig* config = configs.GetItemConfig(id, lv);
    if (!config) {
        Log::Warn("找不到实体配置, id {0} lv {1}", id, lv);
        return;
    }
    LanguageMgr::Instance().SetRawText(TitleTxt(), configs.GetItemName(id, lv), false, true);

    // The picture.
    UiRect* entity = EntityRect();
    // Positions run downwards from the top, so each distance from the top becomes a negative y.
    if (entity) entity->SetAnchorPos({0, -marginTop});
    if (Engine::Image* picture = EntityImg()) {
        // The picture is fitted into its parent's rectangle and not into its own, which changes
        // with the sprite.
        const UiRect* box = RectOf(picture->GetNode()->Parent());
        ShowFittedSprite(picture, EntitySprite(config), box ? box->Size() : Vec2{});
    }
    const float h = HeightOf(entity);

    // The chain: every level of the group.
    const MergeProto::MergeEntityConfigGroup* group = configs.GetItemGroup(id);
    entries.clear();
    if (group)
        for (int i = 0; i < group->group_size(); ++i)
            entries.emplace_back(group->id(), i, &group->group(i), false);
    const int n = static_cast<int>(entries.size());
    const int rows = Rows(n);
    if (UiRect* merge = MergeRect()) {
        merge->SetAnchorPos({0, -(marginTop + h)});
        merge->SetSize({std::max(0.0f, infosSize.x - marginLeft - marginRight),
                        rowGap + nodeHeight * static_cast<float>(rows)});
    }
    EnsureNodes(mergeNodes, MergeRect(), n);
    // The width of the first row is used for every row, so a shorter last row lines up on the left
    // instead of being centred.
    const int inRow = std::min(PerRow, n);
    // Goes over all the nodes ever made, not just n, so that those left from a longer chain are
    // switched off.
    for (int k = 0; k < static_cast<int>(mergeNodes.size()); ++k) {
        UIEntityInfoNodeWidget* node = mergeNodes[static_cast<std::size_t>(k)].Get();
        if (!node) continue;
        node->GetNode()->SetActive(k < n);
        if (k >= n) continue;
        const EntityInfoData& e = entries[static_cast<std::size_t>(k)];
        const bool current = e.entityId == id && e.entityLv == lv;
        const std::optional<EntityInfoOffer> offer = FindFlashSaleOffer(e.entityId, e.entityLv);
        // No arrow at the end of a row or of the chain. With 5 per row and 7 levels, the nodes 4
        // and 6 have none.
        const bool showNext = (k + 1) % PerRow != 0 && k != n - 1;
        node->Setup(EntitySprite(e.config), 0, false, current, showNext, false, ConfigMgr::IsGenerator(e.config),
                    false, offer);
        // The item the screen was opened for is always drawn in full, even if the player has not
        // obtained it; the others follow the player's knowledge.
        node->SetState(current ? KnowState::Known : PlayerDataMgr::GetKnowState(e.entityId, e.entityLv));
        // The handler holds its own copy of the offer and is replaced at each rebuild, since the
        // same node may then stand for another item.
        node->onShopTap = [this, offer, node] { OnProductClick(offer, node); };
        node->onInfoTap = nullptr;
        if (UiRect* rect = node->Rect())
            rect->SetAnchorPos({NodeX(k, inRow), -static_cast<float>(k / PerRow) * HeightOf(rect) - rowGap});
    }
    // The chain's rectangle begins at marginTop + h and is rowGap plus its rows high; the next
    // section starts ChainGap below that.
    float y = marginTop + h + rowGap + nodeHeight * static_cast<float>(rows) + ChainGap;

    // What the item produces, then what only its next level adds (drawn with the next-level mark).
    entries.clear();
    nextEntries.clear();
    // For the groups in this list both lists stay empty, and the section is then hidden.
    if (std::find(std::begin(NoProductInfoGroups), std::end(NoProductInfoGroups), id) ==
        std::end(NoProductInfoGroups)) {
        const auto ofOwnGroup = [id](const EntityInfoData& e) { return e.config && GroupOf(e.config) == id; };
        configs.GetProducts(&entries, id, lv);
        EraseIf(entries, ofOwnGroup);
        configs.GetProducts(&nextEntries, id, lv + 1);
        // Keeps only what is new at the next level. If this level makes A and B and the next A, B
        // and C, only C remains. Two entries are the same when they point to the same
        // configuration; entries without one are kept.
        EraseIf(nextEntries, [&](const EntityInfoData& e) {
            if (!e.config) return false;
            if (ofOwnGroup(e)) return true;
            return std::any_of(entries.begin(), entries.end(),
                               [&](const EntityInfoData& known) { return known.config == e.config; });
        });
    }
    y = LayoutSection(y, CreateLineRect(), CreateRect(), createNodes, false, shownProducts);

    // What produces the item (for a merged item also what produces the group's first level).
    entries.clear();
    // Must be empty here, or LayoutSection would add the next level's products to the producers.
    nextEntries.clear();
    if (config->has_mergedefaultcomp()) configs.GetProducers(&entries, id, 0, SpawnSourceFlags::All);
    configs.GetProducers(&entries, id, lv, SpawnSourceFlags::All);
    EraseIf(entries, [id](const EntityInfoData& e) { return e.config && GroupOf(e.config) == id; });
    y = LayoutSection(y, CreatedLineRect(), CreatedRect(), createdNodes, true, shownProducers);

    // The inner panel grows with its contents, and the outer one keeps its fixed surplus: with
    // template heights of 900 and 700 and contents of 500, the outer panel becomes 500 + 900 - 700
    // = 700 high.
    if (UiRect* infos = InfosRect()) infos->SetSize({infosSize.x, y + marginBottom});
    if (UiRect* main = MainRect()) main->SetSize({mainSize.x, y + marginBottom + mainSize.y - infosSize.y});
}

// Draws entries followed by nextEntries as one grid under its heading line and returns the y below
// it. The drawn items are also left in shown, in the same order.
float UIEntityInfoView::LayoutSection(float top, UiRect* line, UiRect* section, NodeList& nodes, bool onBoardOnly,
                                      std::vector<EntityInfoData>& shown) {
    if (onBoardOnly) {
        // Producers that make items only while they stand on the board are listed only then.
        EraseIf(entries, [](const EntityInfoData& e) {
            // Entries without a configuration stay in the list, as do producers that work by
            // themselves.
            if (!e.config || ProducesByItself(*e.config)) return false;
            int id = 0;
            int lv = 0;
            return ConfigMgr::Instance().FindItemKey(e.config, id, lv) && !IsOnBoard(id, lv);
        });
    }
    const int k = static_cast<int>(entries.size());
    shown.clear();
    // Only entries decide whether the section appears; items of the next level alone do not open
    // it. The unchanged top lets the next section move up into the space.
    if (k == 0) {
        UIBindings::SetShown(line, false);
        UIBindings::SetShown(section, false);
        // Each node is switched off as well as the section, because Shown tests the node's own
        // flag and not its parent's.
        for (const auto& node : nodes)
            if (node) node->GetNode()->SetActive(false);
        return top;
    }
    if (line) line->SetAnchorPos({0, -top});
    const float s = top + HeightOf(line);
    if (section) section->SetAnchorPos({0, -s});
    // Items of both lists share the rows: 3 entries and 2 next-level ones fill the indices 0 to 2
    // and 3 to 4.
    const int count = k + static_cast<int>(nextEntries.size());
    const int inRow = std::min(PerRow, count);
    EnsureNodes(nodes, section, count);
    const float result = s + nodeHeight * static_cast<float>(Rows(count));
    if (section) section->SetHeight(nodeHeight * static_cast<float>(Rows(count)));

    for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
        UIEntityInfoNodeWidget* node = nodes[static_cast<std::size_t>(i)].Get();
        if (!node) continue;
        node->GetNode()->SetActive(i < count);
        if (i >= count) continue;
        const EntityInfoData e =
            i < k ? entries[static_cast<std::size_t>(i)] : nextEntries[static_cast<std::size_t>(i - k)];
        shown.push_back(e);
        const bool hasFormula = FormulaOf(e.config) != nullptr;
        const std::optional<EntityInfoOffer> offer = FindFlashSaleOffer(e.entityId, e.entityLv);
        // From index k on the items belong to the next level, which draws them dim with the up
        // mark. A disabled item gets no generator mark.
        node->Setup(EntitySprite(e.config), 0, e.disable, false, false, hasFormula,
                    !e.disable && ConfigMgr::IsGenerator(e.config), i >= k, offer);
        // Products and producers are pictured whether or not the player knows them. The buy button
        // still depends on the player's knowledge, which Setup checks by itself.
        node->SetState(KnowState::Known);
        node->onShopTap = [this, offer, node] { OnProductClick(offer, node); };
        // The node's item is captured by value, while groupId and level are read at the tap and so
        // name the item on screen then. If the point cannot be found, the hint falls back to (0,
        // 0).
        node->onInfoTap = [this, node, a = e.entityId, b = e.entityLv] {
            Vec2 point{};
            if (!GameUtil::ScreenPointOf(node->InfoTopRect(), point)) point = {};
            // Looked up at the tap: the table may have been read again since the rebuild.
            ShowHint(point, a, b, groupId, level, FormulaOf(ConfigMgr::Instance().GetItemConfig(a, b)));
        };
        if (UiRect* rect = node->Rect())
            rect->SetAnchorPos({NodeX(i, inRow), -static_cast<float>(i / PerRow) * HeightOf(rect)});
    }
    UIBindings::SetShown(line, true);
    UIBindings::SetShown(section, true);
    return result;
}

// --- buying ---

ShopProduct* UIEntityInfoView::FindFlashSaleProduct(int id, int lv) {
    // Returns the first flash-sale product with this key, or null when the shop or the group is
    // absent. The pointer belongs to the shop, so it is used at once and not stored.
    if (!ShopMgr::HasInstance()) return nullptr;
    ShopGroup* group = ShopMgr::Instance().GetGroup(ShopGroupKind::FlashSale);
    if (!group) return nullptr;
    for (ShopProduct* product : group->GetProducts())
        if (product && product->ID() == id && product->Lv() == lv) return product;
    return nullptr;
}

std::optional<EntityInfoOffer> UIEntityInfoView::FindFlashSaleOffer(int id, int lv) {
    const ShopProduct* product = FindFlashSaleProduct(id, lv);
    if (!product) return std::nullopt;
    // Copies plain values, so a node can keep its offer after the shop has replaced the product.
    EntityInfoOffer offer;
    offer.id = id;
    offer.level = lv;
    offer.currency = product->currency;
    offer.price = product->GetPrice();
    offer.video = product->adPlacement;
    offer.remaining = product->GetRemaining();
    return offer;
}

// The offer is passed by value because a Rebuild below replaces the handler it came from.
void UIEntityInfoView::OnProductClick(std::optional<EntityInfoOffer> offer, UIEntityInfoNodeWidget* node) {
    Log::Info("Click Product {0} {1}", offer ? offer->id : -1, offer ? offer->level : -1);
    if (!offer) return;
    // The product is looked up again: the shop may have renewed its offers since the node was set up.
    ShopProduct* product = FindFlashSaleProduct(offer->id, offer->level);
    if (!product || product->GetRemaining() == 0) {
        // Sold out or no longer offered since the screen was built: nothing is bought, the button goes.
        Rebuild(groupId, level);
        return;
    }
    // A video is paid for by watching: the offer and the node are kept until OnVideoAdOver reports
    // the end, and nothing is delivered here.
    if (product->adPlacement != AdPlacement::None) {
        pendingOffer = offer;
        pendingNode = node;
        AnalyticsMgr::ShowVideo(product->adPlacement, VideoAdSource::EntityInfo);
        return;
    }
    // Price, currency and report texts are copied before the purchase, so the reports do not read
    // a product that buying may have changed.
    const int price = product->GetPrice();
    const ResourceType currency = product->currency;
    const std::string itemId = product->analyticsKey;
    const std::string itemName = product->analyticsLabel;
    switch (ShopMgr::Instance().BuyWithCurrency(ShopGroupKind::FlashSale, product, ShopBuySource::EntityInfo, true)) {
    case ShopPayResult::NotEnough:
        CloseForCurrency(currency);
        AnalyticsMgr::ReportDiamondPurchase(false, OrderSource::EntityInfo, PayEnterway::None, price, itemId, itemName);
        return;
    case ShopPayResult::Refused:
        Log::Info("UIEntityInfoView: the shop refused {0} {1}; nothing was charged", offer->id, offer->level);
        Rebuild(groupId, level);
        return;
    case ShopPayResult::Bought:
        AnalyticsMgr::ReportDiamondPurchase(true, OrderSource::EntityInfo, PayEnterway::None, price, itemId, itemName);
        AfterPurchase(offer->id, offer->level, node);
        return;
    }
}

void UIEntityInfoView::OnVideoAdOver(const EventArgs& args) {
    // The event also comes for videos started elsewhere; only those that this screen's source
    // started are delivered here.
    if (ArgAt<VideoAdSource>(args, 1, VideoAdSource::None) != VideoAdSource::EntityInfo) return;
    DeliverVideoProduct();
}

void UIEntityInfoView::DeliverVideoProduct() {
    if (!pendingOffer) return;
    // Looked up by key, because the shop's offers can change while the video plays.
    ShopProduct* product = FindFlashSaleProduct(pendingOffer->id, pendingOffer->level);
    if (!ShopMgr::Instance().Buy(ShopGroupKind::FlashSale, product, ShopBuySource::EntityInfo, true)) {
        Rebuild(groupId, level);
        return;
    }
    // The node is held by reference and may be gone by now; AfterPurchase then skips the flight.
    AfterPurchase(pendingOffer->id, pendingOffer->level, pendingNode.Get());
}

void UIEntityInfoView::AfterPurchase(int id, int lv, UIEntityInfoNodeWidget* node) {
    // A sold-out offer is no longer offered.
    Rebuild(groupId, level);
    // Rebuild sets existing nodes up again without destroying them, so the pointer still holds.
    // The point is measured after the rebuild, from where the node's picture then stands.
    if (!node) return;
    Vec2 point{};
    if (GameUtil::ScreenPointOf(RectOf(node->EntityImg()), point))
        GameUtil::ShowGetEntity(id, lv, {point.x, point.y, 0}, GetEntityScale);
}

void UIEntityInfoView::CloseForCurrency(ResourceType currency) {
    Close();
    // Coins lead to the coin screen, every other currency to the diamond shop.
    if (currency == ResourceType::Money)
        UIMgr::Instance().Open(UIId::GetCoins);
    else
        UIMgr::Instance().Open(UIId::Buy, Args(GameUtil::BuySourceBuyFailed, GameUtil::ShopGroupDiamond));
}

// --- the hint ---

void UIEntityInfoView::ShowHint(Vec2 screenPoint, int a, int b, int c, int d,
                                const google::protobuf::RepeatedPtrField<MergeProto::MergeFormulaConfig>* formula) {
    Engine::Node* layer = HintClose();
    if (!layer) return;
    layer->SetActive(true);
    Vec2 local{};
    // The tap point arrives in screen coordinates and is turned into the hint layer's own; if that
    // fails, the hint is placed around the layer's origin.
    if (UiRect* own = RectOf(layer); !own || !own->ScreenToLocal(screenPoint, local)) local = {};
    UiRect* corner = HintCornerRect();
    UiRect* panel = HintShowRect();
    if (corner) corner->SetAnchorPos(local);
    // The panel keeps x at 0 and follows the tap only in height, while the corner piece marks the
    // tapped spot itself.
    if (panel) panel->SetAnchorPos({0, local.y + HeightOf(corner) - HintOverlap});

    const float iw = itemSize.x;
    const float ih = itemSize.y;
    const float ah = addSize.y;
    const float aw = arrowSize.x;
    // Without a formula m is 0, and the left column holds the single item a, b with no plus sign.
    const int m = formula ? formula->size() : 0;
    const float cw = 2 * iw + aw;
    const float pw = std::max(HintMinWidth, cw + HintMargin);
    // There are m + 1 items with m plus signs between them. With items 80 high, signs 30 high and
    // m = 2, the column is 60 + 240 = 300 high.
    const float ch = ah * static_cast<float>(m) + ih * static_cast<float>(m + 1);
    if (UiRect* content = HintContentRect()) content->SetSize({pw, ch + HintMargin});
    if (panel) panel->SetSize({pw, ch + HintMargin + HeightOf(HintTopRect())});

    // The pieces of the last hint go back to the pools first; otherwise they would stay visible
    // beneath the new ones.
    ReleaseHintWidgets();
    const float x = iw / 2 - cw / 2;
    for (int j = 0; j <= m; ++j) {
        int id = a;
        int lv = b;
        if (j >= 1 && formula) {
            const MergeProto::MergeFormulaConfig& entry = formula->Get(j - 1);
            id = entry.id();
            lv = entry.lv();
        }
        // Starts at the upper edge and goes down one item and one sign per step. In the example of
        // 300 the tops are 150, 40 and -70, the item centres 110, 0 and -110, and the signs sit at
        // 55 and -55.
        const float top = ch / 2 - static_cast<float>(j) * (ih + ah);
        if (UiEntityInfoWidget* item = TakeItemWidget()) {
            item->SetEntity(id, lv);
            if (UiRect* rect = item->Rect()) rect->SetAnchorPos({x, top - ih / 2});
        }
        if (j < m)
            if (UiRect* add = TakeAddWidget()) add->SetAnchorPos({x, top - ih - ah / 2});
    }
    // With items 80 wide and an arrow 40 wide, cw is 200: the left column is centred at -60, the
    // arrow at 0 and the target at 60.
    if (UiRect* arrow = TakeArrowWidget()) arrow->SetAnchorPos({iw + aw / 2 - cw / 2, 0});
    if (UiEntityInfoWidget* target = TakeItemWidget()) {
        target->SetEntity(c, d);
        if (UiRect* rect = target->Rect()) rect->SetAnchorPos({iw / 2 + iw + aw - cw / 2, 0});
    }
}

void UIEntityInfoView::HideHint() {
    // Hides only the layer; its pieces stay in the active lists until the next hint releases them.
    UIBindings::SetShown(HintClose(), false);
}

void UIEntityInfoView::ReleaseHintWidgets() {
    for (UiEntityInfoWidget* item : activeItems) {
        if (!item) continue;
        item->GetNode()->SetActive(false);
        // The pools hold references and not bare pointers, so a piece destroyed in the meantime is
        // noticed when it is taken out again.
        freeItems.emplace_back(item);
    }
    for (auto [active, free] : {std::pair{&activeAdds, &freeAdds}, std::pair{&activeArrows, &freeArrows}}) {
        for (UiRect* piece : *active) {
            if (!piece) continue;
            piece->GetNode()->SetActive(false);
            free->emplace_back(piece);
        }
        active->clear();
    }
    activeItems.clear();
}

UiEntityInfoWidget* UIEntityInfoView::TakeItemWidget() {
    UiEntityInfoWidget* item = nullptr;
    // Takes the oldest free widget and drops references whose widget is gone. A new one is spawned
    // only when the pool runs dry.
    while (!item && !freeItems.empty()) {
        item = freeItems.front().Get();
        freeItems.pop_front();
    }
    if (item) {
        item->GetNode()->SetActive(true);
    } else {
        UiRect* parent = HintContentRect();
        Engine::Node* made =
            parent ? Engine::Ctx().templates->Spawn(UiEntityInfoWidget::Template, parent->GetNode()) : nullptr;
        // The caller must accept null: ShowHint then leaves that place empty and goes on with the
        // rest.
        if (!made) return nullptr;
        made->SetLayerRecursive(parent->GetNode()->Layer());
        item = made->GetOrAdd<UiEntityInfoWidget>();
    }
    // Reused and new widgets alike must be recorded here, or ReleaseHintWidgets would never return
    // them to the pool.
    activeItems.push_back(item);
    return item;
}

// The same pooling for pieces that are only placed and carry no item. Each template needs its own
// pair of lists, since a free piece is reused without checking what it was made from.
UiRect* UIEntityInfoView::TakePiece(std::deque<Engine::Ref<UiRect>>& free, std::vector<UiRect*>& active,
                                    std::string_view templateName) {
    UiRect* piece = nullptr;
    while (!piece && !free.empty()) {
        piece = free.front().Get();
        free.pop_front();
    }
    if (piece) {
        piece->GetNode()->SetActive(true);
    } else {
        UiRect* parent = HintContentRect();
        Engine::Node* made = parent ? Engine::Ctx().templates->Spawn(templateName, parent->GetNode()) : nullptr;
        if (!made) return nullptr;
        made->SetLayerRecursive(parent->GetNode()->Layer());
        piece = made->GetOrAdd<UiRect>();
    }
    active.push_back(piece);
    return piece;
}

UiRect* UIEntityInfoView::TakeAddWidget() {
    return TakePiece(freeAdds, activeAdds, UiEntityInfoWidget::AddTemplate);
}

UiRect* UIEntityInfoView::TakeArrowWidget() {
    return TakePiece(freeArrows, activeArrows, UiEntityInfoWidget::ArrowTemplate);
}

// --- closing ---

void UIEntityInfoView::OnCloseClick() {
    GameUtil::PlayClickSound();
    Close();
}

void UIEntityInfoView::Close() {
    // On the shared runner: the steps outlive the screen's own routines.
    RoutineTask::Get()->Run(CloseSteps(returnScreen));
}

// Uses no member of the screen: the target is copied into the routine, which goes on after the
// screen has closed.
Engine::Routine UIEntityInfoView::CloseSteps(UIId returnTo) {
    UIMgr& ui = UIMgr::Instance();
    if (returnTo == UIId::None) {
        ui.Close(UIId::EntityInfo);
        co_return;
    }
    // The backdrop stays between the two screens.
    ui.KeepBackdrop() = true;
    ui.Close(UIId::EntityInfo);
    // The next screen opens only once this one has really gone.
    co_await GameUtil::WaitWhileOpen(UIId::EntityInfo);
    ui.Open(returnTo);
    // Cleared only after Open, so that the backdrop is held through the whole change; left set, it
    // would also affect later closings.
    ui.KeepBackdrop() = false;
}

void UIEntityInfoViewCtrl::OnOpen(const EventArgs& args) {
    // The arguments are the item's group id, its level counted from 0, and optionally the screen
    // to open after closing. Without a view the call does nothing.
    if (UIEntityInfoView* v = view.Get())
        v->Show(ArgAt<int>(args, 0), ArgAt<int>(args, 1), ArgAt<UIId>(args, 2, UIId::None));
}

} // namespace Game
