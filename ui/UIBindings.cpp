/*
 * Lists, for each interface template, the node paths the code relies on together with a component
 * name for each, and offers two small helpers for working with nodes at run time. Each template
 * has its own compile-time table of path and component pairs, and one last table joins every one
 * of them to its template name. A caller walks that joined table through All() and gets from a
 * template name to its pairs without any registration step at start-up. Find and OnTap keep no
 * state and do not consult the tables: one resolves a path below a node, the other attaches a tap
 * handler to a button.
 */
#include "ui/UIBindings.h"

#include "engine/canvas/Button.h"

#include "core/Log.h"
#include "engine/scene/Node.h"

#include <array>

namespace Game {

namespace {

// The element count of this and the following tables is deduced from the initialiser, so a row can
// be added or removed without touching a size. Deduction needs elements of one type, which is why
// each row spells out UIBinding. The unit of a table is the pair, not the path: Mask has two rows
// because two components, Image and Canvas, are named for the same node. Merging rows by path
// would lose one of them.
constexpr std::array kViewRoot = {
    UIBinding{ViewRootPaths::Block, "Image"},
    UIBinding{ViewRootPaths::Camera, "Camera"},
    UIBinding{ViewRootPaths::BackCanvas, "Canvas"},
    UIBinding{ViewRootPaths::MiddleCanvas, "Canvas"},
    UIBinding{ViewRootPaths::Loading, "Canvas"},
    UIBinding{ViewRootPaths::LoadingBackground, "TextureImage"},
    UIBinding{ViewRootPaths::LoadingPhoto, "TextureImage"},
    UIBinding{ViewRootPaths::LoadingProgress, "Image"},
    UIBinding{ViewRootPaths::Notices, "Canvas"},
    UIBinding{ViewRootPaths::Mask, "Image"},
    UIBinding{ViewRootPaths::Mask, "Canvas"},
    UIBinding{ViewRootPaths::GlyphProbe, "Label"},
};

// With a single row the deduced type is an array of one UIBinding, so even the smallest template
// has the same form as the large ones and kAll can take it unchanged.
constexpr std::array kNotice = {
    UIBinding{NoticePaths::Text, "Label"},
};

// The seven constants named here are the same seven that kExit uses, but they come from
// ClearDataPaths. The two dialogs are independent templates, so moving a node in one means
// changing only that one's path constants.
constexpr std::array kClearData = {
    UIBinding{ClearDataPaths::Title, "Label"},
    UIBinding{ClearDataPaths::Desc, "Label"},
    UIBinding{ClearDataPaths::Confirm, "Button"},
    UIBinding{ClearDataPaths::ConfirmText, "Label"},
    UIBinding{ClearDataPaths::Main, ""},
    UIBinding{ClearDataPaths::Cancel, "Button"},
    UIBinding{ClearDataPaths::CancelText, "Label"},
};

// The largest of the confirmation tables: beyond the rows that kSellConfirm also has, it names
// SplitterImage and TargetImage. Code that handles both dialogs alike can count on the nine shared
// names only.
constexpr std::array kSplitConfirm = {
    UIBinding{SplitConfirmPaths::Backdrop, "Image"},    UIBinding{SplitConfirmPaths::Main, ""},
    UIBinding{SplitConfirmPaths::Title, "Label"},       UIBinding{SplitConfirmPaths::Close, "Button"},
    UIBinding{SplitConfirmPaths::Desc, "Label"},        UIBinding{SplitConfirmPaths::SplitterImage, "Image"},
    UIBinding{SplitConfirmPaths::TargetImage, "Image"}, UIBinding{SplitConfirmPaths::Confirm, "Button"},
    UIBinding{SplitConfirmPaths::ConfirmText, "Label"}, UIBinding{SplitConfirmPaths::Cancel, "Button"},
    UIBinding{SplitConfirmPaths::CancelText, "Label"},
};

// Adds Backdrop and Close to the seven names found in kClearData and kExit, which makes nine rows.
// Those two dialogs list no Close, so a handler for it belongs to this dialog and the split dialog
// only.
constexpr std::array kSellConfirm = {
    UIBinding{SellConfirmPaths::Backdrop, "Image"},    UIBinding{SellConfirmPaths::Main, ""},
    UIBinding{SellConfirmPaths::Title, "Label"},       UIBinding{SellConfirmPaths::Close, "Button"},
    UIBinding{SellConfirmPaths::Desc, "Label"},        UIBinding{SellConfirmPaths::Confirm, "Button"},
    UIBinding{SellConfirmPaths::ConfirmText, "Label"}, UIBinding{SellConfirmPaths::Cancel, "Button"},
    UIBinding{SellConfirmPaths::CancelText, "Label"},
};

constexpr std::array kExit = {
    UIBinding{ExitPaths::Main, ""},           UIBinding{ExitPaths::Title, "Label"},
    UIBinding{ExitPaths::Desc, "Label"},      UIBinding{ExitPaths::Confirm, "Button"},
    UIBinding{ExitPaths::ConfirmText, "Label"}, UIBinding{ExitPaths::Cancel, "Button"},
    UIBinding{ExitPaths::CancelText, "Label"},
};

constexpr std::array kGameShowTxt = {
    UIBinding{GameShowTxtPaths::ShowTxtRect, "UiRect"},
};

// Bg appears twice, once for its Image and once for its ZEventListener; both rows are needed. Main
// stands for a GridLayout here but for a FadeGroup in kShowPropChangeNode, because each Paths
// scope has its own Main. A row copied from another table therefore needs its component name
// checked as well as its scope.
constexpr std::array kShowAwards = {
    UIBinding{ShowAwardsPaths::Bg, "Image"},         UIBinding{ShowAwardsPaths::Bg, "ZEventListener"},
    UIBinding{ShowAwardsPaths::Main, "GridLayout"},  UIBinding{ShowAwardsPaths::Claim, ""},
    UIBinding{ShowAwardsPaths::ClaimText, "Label"},  UIBinding{ShowAwardsPaths::Tittle, ""},
    UIBinding{ShowAwardsPaths::TittleText, "Label"},
};

// The single award cell is a template of its own, registered separately from the screen in
// kShowAwards. Its paths come from ShowAwardsNodePaths and do not belong in the screen's table.
constexpr std::array kShowAwardsNode = {
    UIBinding{ShowAwardsNodePaths::Icon, "Image"},
    UIBinding{ShowAwardsNodePaths::Count, "Label"},
};

constexpr std::array kFlyElement = {
    UIBinding{FlyElementPaths::Element, "Image"},
};

constexpr std::array kGameEntityFly = {
    UIBinding{GameEntityFlyPaths::Entity, "Image"},
};

constexpr std::array kBackground = {
    UIBinding{BackgroundPaths::Background, "TextureImage"},
};

// Energy, Money and Diamond each have a text, an icon and a change row, while experience has a bar
// and a level text instead and no change row. Code that loops over the counters must treat
// experience as a separate case. Exp, Energy and Diamond are listed with a ZEventListener; Money
// is not.
constexpr std::array kTopWidget = {
    UIBinding{TopWidgetPaths::Exp, "ZEventListener"},
    UIBinding{TopWidgetPaths::ExpBar, "Image"},
    UIBinding{TopWidgetPaths::Level, ""},
    UIBinding{TopWidgetPaths::LevelText, "Label"},
    UIBinding{TopWidgetPaths::ExpEffect, ""},
    UIBinding{TopWidgetPaths::Energy, "ZEventListener"},
    UIBinding{TopWidgetPaths::EnergyTime, ""},
    UIBinding{TopWidgetPaths::EnergyTimeText, "Label"},
    UIBinding{TopWidgetPaths::EnergyText, "Label"},
    UIBinding{TopWidgetPaths::EnergyIcon, "Image"},
    UIBinding{TopWidgetPaths::EnergyAdd, ""},
    UIBinding{TopWidgetPaths::EnergyInfinity, ""},
    UIBinding{TopWidgetPaths::EnergyChange, ""},
    UIBinding{TopWidgetPaths::Money, ""},
    UIBinding{TopWidgetPaths::MoneyText, "Label"},
    UIBinding{TopWidgetPaths::MoneyIcon, "Image"},
    UIBinding{TopWidgetPaths::MoneyChange, ""},
    UIBinding{TopWidgetPaths::Diamond, "ZEventListener"},
    UIBinding{TopWidgetPaths::DiamondText, "Label"},
    UIBinding{TopWidgetPaths::DiamondIcon, "Image"},
    UIBinding{TopWidgetPaths::DiamondAdd, ""},
    UIBinding{TopWidgetPaths::DiamondChange, ""},
};

// ClaimButton has two rows, since both a Button and a Canvas are named for it; Claim is a
// different constant, listed with an Image. The items inside an order have their own template,
// described by kOrderEntity, so this table stops at the Orders row.
constexpr std::array kOrderNode = {
    UIBinding{OrderNodePaths::Claim, "Image"},
    UIBinding{OrderNodePaths::PortraitPos, ""},
    UIBinding{OrderNodePaths::Portrait, "SkeletonImage"},
    UIBinding{OrderNodePaths::Unlock, ""},
    UIBinding{OrderNodePaths::NormalBg, ""},
    UIBinding{OrderNodePaths::AwardAndMoneyBg, ""},
    UIBinding{OrderNodePaths::MoneyBg, ""},
    UIBinding{OrderNodePaths::AwardBg, ""},
    UIBinding{OrderNodePaths::PartBg, ""},
    UIBinding{OrderNodePaths::Orders, ""},
    UIBinding{OrderNodePaths::Money, ""},
    UIBinding{OrderNodePaths::MoneyIcon, ""},
    UIBinding{OrderNodePaths::MoneyCount, "Label"},
    UIBinding{OrderNodePaths::PropChange, ""},
    UIBinding{OrderNodePaths::Award, ""},
    UIBinding{OrderNodePaths::AwardImage, "Image"},
    UIBinding{OrderNodePaths::AwardCount, "Label"},
    UIBinding{OrderNodePaths::ClaimButton, "Button"},
    UIBinding{OrderNodePaths::ClaimButton, "Canvas"},
    UIBinding{OrderNodePaths::ClaimText, "Label"},
    UIBinding{OrderNodePaths::Lock, ""},
    UIBinding{OrderNodePaths::UnlockLevel, ""},
    UIBinding{OrderNodePaths::UnlockLevelText, "Label"},
    UIBinding{OrderNodePaths::UnlockDesc, "Label"},
    UIBinding{OrderNodePaths::OrderId, "Label"},
    UIBinding{OrderNodePaths::Skip, "Button"},
};

constexpr std::array kOrderEntity = {
    UIBinding{OrderEntityPaths::AllComplete, ""}, UIBinding{OrderEntityPaths::PartComplete, ""},
    UIBinding{OrderEntityPaths::Entity, "Image"}, UIBinding{OrderEntityPaths::Center, ""},
    UIBinding{OrderEntityPaths::ShopHint, ""},
};

// Covers the bubble and its two arrows only. The entries shown for a formula are described by
// kFormulaNode under a template name of their own.
constexpr std::array kFormula = {
    UIBinding{FormulaPaths::Bubble, ""},
    UIBinding{FormulaPaths::BubbleContent, ""},
    UIBinding{FormulaPaths::ArrowDown, ""},
    UIBinding{FormulaPaths::ArrowUp, ""},
};

// Each of the two states has its own background row and its own image row. Changing how one state
// is built therefore leaves the other's rows as they are, and both have to be kept in step by
// hand.
constexpr std::array kFormulaNode = {
    UIBinding{FormulaNodePaths::CompleteBg, ""},
    UIBinding{FormulaNodePaths::UncompleteBg, ""},
    UIBinding{FormulaNodePaths::Entity, "Image"},
    UIBinding{FormulaNodePaths::EntityDisable, "Image"},
};

// The captions of the sell, undo, advert, box and skip buttons are gathered at the end, far from
// their buttons: SellBtn is among the first rows, SellText among the last. Look there before
// adding a caption, or the pair ends up listed twice. The Cd and Bubble groups have a currency, a
// price and a free label; the Unlock group has a currency and a price but no free label.
constexpr std::array kInfoPanel = {
    UIBinding{InfoPanelPaths::TotalContent, ""},
    UIBinding{InfoPanelPaths::EmptyDesc, "Label"},
    UIBinding{InfoPanelPaths::NameBg, ""},
    UIBinding{InfoPanelPaths::InfoBtn, "Button"},
    UIBinding{InfoPanelPaths::Name, "Label"},
    UIBinding{InfoPanelPaths::Content, ""},
    UIBinding{InfoPanelPaths::Line, ""},
    UIBinding{InfoPanelPaths::DescScroll, "ScrollView"},
    UIBinding{InfoPanelPaths::Desc, "Label"},
    UIBinding{InfoPanelPaths::SellBtn, "Button"},
    UIBinding{InfoPanelPaths::CdBtn, "Button"},
    UIBinding{InfoPanelPaths::CdCurrency, "Image"},
    UIBinding{InfoPanelPaths::CdPrice, "Label"},
    UIBinding{InfoPanelPaths::CdFree, "Label"},
    UIBinding{InfoPanelPaths::CdAdBtn, "Button"},
    UIBinding{InfoPanelPaths::BubbleRect, ""},
    UIBinding{InfoPanelPaths::BubbleBtn, "Button"},
    UIBinding{InfoPanelPaths::BubbleCurrency, "Image"},
    UIBinding{InfoPanelPaths::BubblePrice, "Label"},
    UIBinding{InfoPanelPaths::BubbleFree, "Label"},
    UIBinding{InfoPanelPaths::AdBtn, "Button"},
    UIBinding{InfoPanelPaths::BoxRect, ""},
    UIBinding{InfoPanelPaths::BoxBtn, "Button"},
    UIBinding{InfoPanelPaths::UnlockRect, ""},
    UIBinding{InfoPanelPaths::UnlockBtn, "Button"},
    UIBinding{InfoPanelPaths::UnlockCurrency, "Image"},
    UIBinding{InfoPanelPaths::UnlockPrice, "Label"},
    UIBinding{InfoPanelPaths::ShowFormula, ""},
    UIBinding{InfoPanelPaths::UndoSellBtn, "Button"},
    UIBinding{InfoPanelPaths::SkipBubbleBtn, "Button"},
    UIBinding{InfoPanelPaths::SkipBubbleTime, "Label"},
    UIBinding{InfoPanelPaths::UseTimesRect, ""},
    UIBinding{InfoPanelPaths::UseTimesDesc, "Label"},
    UIBinding{InfoPanelPaths::UseTimes, "Label"},
    UIBinding{InfoPanelPaths::UseTimeRect, ""},
    UIBinding{InfoPanelPaths::UseTimeDesc, "Label"},
    UIBinding{InfoPanelPaths::UseTime, "Label"},
    UIBinding{InfoPanelPaths::BoosterTimeRect, ""},
    UIBinding{InfoPanelPaths::BoosterTimeDesc, "Label"},
    UIBinding{InfoPanelPaths::BoosterTime, "Label"},
    UIBinding{InfoPanelPaths::SellText, "Label"},
    UIBinding{InfoPanelPaths::UndoSellText, "Label"},
    UIBinding{InfoPanelPaths::CdAdText, "Label"},
    UIBinding{InfoPanelPaths::AdText, "Label"},
    UIBinding{InfoPanelPaths::BoxText, "Label"},
    UIBinding{InfoPanelPaths::SkipBubbleText, "Label"},
};

constexpr std::array kShowPropChangeNode = {
    UIBinding{ShowPropChangeNodePaths::Main, "FadeGroup"},
    UIBinding{ShowPropChangeNodePaths::Icon, "Image"},
    UIBinding{ShowPropChangeNodePaths::Count, "Label"},
};

// The captions of Shop, Bag, Map and Editor stand at the end, while those of the two gift buttons
// follow their button directly. DailyGift and NewbieGift also exist in kMain, but under MainPaths:
// the screens share the names, not the constants, so a path changed for one screen has no effect
// on the other.
constexpr std::array kGame = {
    UIBinding{GamePaths::Clouds, ""},
    UIBinding{GamePaths::Top, ""},
    UIBinding{GamePaths::TopStrip, "ScrollView"},
    UIBinding{GamePaths::TopViewport, ""},
    UIBinding{GamePaths::TopContent, ""},
    UIBinding{GamePaths::Orders, ""},
    UIBinding{GamePaths::Shop, "Button"},
    UIBinding{GamePaths::ShopNotify, ""},
    UIBinding{GamePaths::Right, ""},
    UIBinding{GamePaths::DailyGift, "Button"},
    UIBinding{GamePaths::DailyGiftText, "Label"},
    UIBinding{GamePaths::NewbieGift, "Button"},
    UIBinding{GamePaths::NewbieGiftText, "Label"},
    UIBinding{GamePaths::Bottom, ""},
    UIBinding{GamePaths::Bag, "Button"},
    UIBinding{GamePaths::BagHint, ""},
    UIBinding{GamePaths::BagEffect, ""},
    UIBinding{GamePaths::BagLbPos, ""},
    UIBinding{GamePaths::Info, ""},
    UIBinding{GamePaths::Map, "Button"},
    UIBinding{GamePaths::TaskHintPos, ""},
    UIBinding{GamePaths::Editor, "Button"},
    UIBinding{GamePaths::Show, ""},
    UIBinding{GamePaths::ShowTxt, ""},
    UIBinding{GamePaths::ShopText, "Label"},
    UIBinding{GamePaths::BagText, "Label"},
    UIBinding{GamePaths::MapText, "Label"},
    UIBinding{GamePaths::EditorText, "Label"},
};

constexpr std::array kCacheWidget = {
    UIBinding{CacheWidgetPaths::Cache, ""},
    UIBinding{CacheWidgetPaths::EntityImg, "Image"},
    UIBinding{CacheWidgetPaths::Count, "Label"},
};

constexpr std::array kUpgradeWidget = {
    UIBinding{UpgradeWidgetPaths::Upgrade, ""},
    UIBinding{UpgradeWidgetPaths::Icon, "Image"},
    UIBinding{UpgradeWidgetPaths::Count, "Label"},
};

constexpr std::array kGiftEntry = {
    UIBinding{GiftEntryPaths::NewbieFace, ""},
    UIBinding{GiftEntryPaths::DiamondFace, ""},
    UIBinding{GiftEntryPaths::TimeLeft, "Label"},
};

constexpr std::array kCommonPropConfig = {
    UIBinding{CommonPropConfigPaths::Icon, "Image"},
    UIBinding{CommonPropConfigPaths::Info, "Button"},
    UIBinding{CommonPropConfigPaths::Count, "Label"},
};

constexpr std::array kBuildingCost = {
    UIBinding{BuildingCostPaths::Icon, "Image"},
    UIBinding{BuildingCostPaths::Count, "Label"},
    UIBinding{BuildingCostPaths::Fill, "Image"},
};

// Two faces of one panel share this table. Upgrade and Finish each have their own title, close
// button and message button, the latter with a normal and a disabled state, for example
// MsgDisabled and FinishMsgDisabled. A change to the title, close or message part usually has to
// be made for both faces.
constexpr std::array kBuildingInfo = {
    UIBinding{BuildingInfoPaths::Pos, ""},
    UIBinding{BuildingInfoPaths::Bubble, ""},
    UIBinding{BuildingInfoPaths::Info, ""},
    UIBinding{BuildingInfoPaths::Title, "Label"},
    UIBinding{BuildingInfoPaths::Close, "Button"},
    UIBinding{BuildingInfoPaths::Upgrade, ""},
    UIBinding{BuildingInfoPaths::Level, "Label"},
    UIBinding{BuildingInfoPaths::Awards, ""},
    UIBinding{BuildingInfoPaths::AwardDesc, "Label"},
    UIBinding{BuildingInfoPaths::StageFill, "Image"},
    UIBinding{BuildingInfoPaths::StageText, "Label"},
    UIBinding{BuildingInfoPaths::AwardPos, ""},
    UIBinding{BuildingInfoPaths::CostDesc, "Label"},
    UIBinding{BuildingInfoPaths::Costs, ""},
    UIBinding{BuildingInfoPaths::UpgradeBtn, "Button"},
    UIBinding{BuildingInfoPaths::UpgradeText, "Label"},
    UIBinding{BuildingInfoPaths::DisabledBtn, "Button"},
    UIBinding{BuildingInfoPaths::DisabledText, "Label"},
    UIBinding{BuildingInfoPaths::MsgBtn, "Button"},
    UIBinding{BuildingInfoPaths::MsgNormal, ""},
    UIBinding{BuildingInfoPaths::MsgDisabled, ""},
    UIBinding{BuildingInfoPaths::Finish, ""},
    UIBinding{BuildingInfoPaths::FinishTitle, "Label"},
    UIBinding{BuildingInfoPaths::FinishClose, "Button"},
    UIBinding{BuildingInfoPaths::FinishDesc, "Label"},
    UIBinding{BuildingInfoPaths::FinishMsgBtn, "Button"},
    UIBinding{BuildingInfoPaths::FinishMsgNormal, ""},
    UIBinding{BuildingInfoPaths::FinishMsgDisabled, ""},
    UIBinding{BuildingInfoPaths::Duck, ""},
};

constexpr std::array kBuildingFinish = {
    UIBinding{BuildingFinishPaths::Mask, "FadeGroup"},
    UIBinding{BuildingFinishPaths::TopMask, "Image"},
    UIBinding{BuildingFinishPaths::BottomMask, "Image"},
    UIBinding{BuildingFinishPaths::Balloon, "SkeletonImage"},
    UIBinding{BuildingFinishPaths::Title, ""},
    UIBinding{BuildingFinishPaths::TitleText, "Label"},
    UIBinding{BuildingFinishPaths::Bottom, ""},
    UIBinding{BuildingFinishPaths::Confirm, "Button"},
    UIBinding{BuildingFinishPaths::ConfirmText, "Label"},
    UIBinding{BuildingFinishPaths::TopEffect, ""},
    UIBinding{BuildingFinishPaths::BottomEffect, ""},
};

constexpr std::array kGameLoading = {
    UIBinding{GameLoadingPaths::Block, "Image"},
};

// BookText and CopyLevelText are listed at the end, away from Book and CopyLevel; the other
// captions follow their button. EndlessTreasureRect and EndlessTreasure are separate rows, and the
// Button is named for the second one.
constexpr std::array kMain = {
    UIBinding{MainPaths::Top, ""},
    UIBinding{MainPaths::Setting, "Button"},
    UIBinding{MainPaths::Bottom, ""},
    UIBinding{MainPaths::Shop, "Button"},
    UIBinding{MainPaths::ShopText, "Label"},
    UIBinding{MainPaths::Play, "Button"},
    UIBinding{MainPaths::PlayText, "Label"},
    UIBinding{MainPaths::BottomFunc, ""},
    UIBinding{MainPaths::Book, "Button"},
    UIBinding{MainPaths::BookNotify, ""},
    UIBinding{MainPaths::Left, ""},
    UIBinding{MainPaths::CopyLevel, "Button"},
    UIBinding{MainPaths::EndlessTreasureRect, ""},
    UIBinding{MainPaths::EndlessTreasure, "Button"},
    UIBinding{MainPaths::EndlessTreasureText, "Label"},
    UIBinding{MainPaths::NewbieGift, "Button"},
    UIBinding{MainPaths::NewbieGiftText, "Label"},
    UIBinding{MainPaths::LimitBoosterGift, "Button"},
    UIBinding{MainPaths::LimitBoosterGiftText, "Label"},
    UIBinding{MainPaths::Right, ""},
    UIBinding{MainPaths::DailyGift, "Button"},
    UIBinding{MainPaths::DailyGiftText, "Label"},
    UIBinding{MainPaths::EnergyGift, "Button"},
    UIBinding{MainPaths::EnergyGiftText, "Label"},
    UIBinding{MainPaths::DiamondGift, "Button"},
    UIBinding{MainPaths::DiamondGiftText, "Label"},
    UIBinding{MainPaths::BookText, "Label"},
    UIBinding{MainPaths::CopyLevelText, "Label"},
};

// The tables differ in length and so in type, yet fit one element type because UIBoundTemplate
// refers to them without the length. They must be defined above this point. A new table is found
// by callers only once it has a row here: leaving it out still compiles, but All() then knows
// nothing of the template.
constexpr std::array kAll = {
    UIBoundTemplate{"UI_CANVAS", kViewRoot},
    UIBoundTemplate{"UI_NOTICE", kNotice},
    UIBoundTemplate{"UI_CLEAR_DATA", kClearData},
    UIBoundTemplate{"UI_SPLIT_CONFIRM", kSplitConfirm},
    UIBoundTemplate{"UI_SELL_CONFIRM", kSellConfirm},
    UIBoundTemplate{"UI_GAME_CACHE_WIDGET", kCacheWidget},
    UIBoundTemplate{"UI_GAME_UPGRADE_WIDGET", kUpgradeWidget},
    UIBoundTemplate{"UI_GAME_GIFT_ENTRY", kGiftEntry},
    UIBoundTemplate{"UI_BACKGROUD", kBackground},
    UIBoundTemplate{"UI_EXIT", kExit},
    UIBoundTemplate{"UI_GAME_SHOW_TXT", kGameShowTxt},
    UIBoundTemplate{"UI_SHOW_AWARDS", kShowAwards},
    UIBoundTemplate{"UI_SHOW_AWARDS_NODE_WIDGET", kShowAwardsNode},
    UIBoundTemplate{"UI_FLY_ELEMENT_WIDGET", kFlyElement},
    UIBoundTemplate{"UI_TOP_WIDGET", kTopWidget},
    UIBoundTemplate{"UI_GAME_ENTITY_FLY_WIDGET", kGameEntityFly},
    UIBoundTemplate{"UI_GAME_ORDER_NODE_WIDGET", kOrderNode},
    UIBoundTemplate{"UI_GAME_ORDER_ENTITY_WIDGET", kOrderEntity},
    UIBoundTemplate{"UI_GAME_INFO_PANEL", kInfoPanel},
    UIBoundTemplate{"UI_SHOW_PROP_CHANGE_NODE", kShowPropChangeNode},
    UIBoundTemplate{"UI_GAME", kGame},
    UIBoundTemplate{"UI_COMMON_PROP_CONFIG_WIDGET", kCommonPropConfig},
    UIBoundTemplate{"UI_BUILDING_COST_WIDGET", kBuildingCost},
    UIBoundTemplate{"UI_BUILDING_INFO", kBuildingInfo},
    UIBoundTemplate{"UI_BUILDING_FINISH", kBuildingFinish},
    UIBoundTemplate{"UI_GAME_LOADING", kGameLoading},
    UIBoundTemplate{"UI_MAIN", kMain},
    UIBoundTemplate{"UI_GAME_FORMULA_WIDGET", kFormula},
    UIBoundTemplate{"UI_GAME_FORMULA_NODE_WIDGET", kFormulaNode},
};

} // namespace

// Hands out a view, not a copy: the call allocates nothing, and the elements are read-only.
std::span<const UIBoundTemplate> UIBindings::All() {
    // kAll has static storage duration, so the returned span stays valid for the whole run and may
    // be kept by the caller.
    return kAll;
}

// Connects an action to a button's tap signal and returns the subscription that the signal gives
// back. The button may be null, which lets a caller pass the result of a lookup straight in. A
// pointer that is not null must refer to a live button, because the signal is a member of it.
Engine::Subscription UIBindings::OnTap(Engine::Button* button, Engine::LifetimeToken token,
                                       std::function<void()> action) {
    // An absent button yields a default-constructed subscription and no log entry, so a caller
    // that needs to know about a missing button has to test for it beforehand.
    if (!button) return {};
    // Both parameters were taken by value, so they can be moved on here; the caller's own objects
    // are affected only if it moved them in.
    return button->onTap.Connect(std::move(token), std::move(action));
}

// Resolves a path below a root node and reports a path that leads nowhere. The result is null in
// every failing case, so callers must test it before use. Only one of those cases is logged: a
// live root without the node. For a root named Panel and a missing path Main/Title, the log says
// that there is no Main/Title below Panel.
Engine::Node* UIBindings::Find(Engine::Node* root, std::string_view path) {
    // The null test has to come first, since IsDestroyed is called on the root itself. A root that
    // is gone ends the lookup quietly, as it says nothing about whether the path is right.
    if (!root || root->IsDestroyed()) return nullptr;
    Engine::Node* node = root->Find(path);
    // This point is reached only with a live root, so its name can be read for the message. The
    // log does not change the result: null is still returned below.
    if (!node) Log::Error("UIBindings.Find failed, no {0} below {1}", path, root->Name());
    return node;
}

} // namespace Game
