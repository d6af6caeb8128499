#include "ui/UIBindings.h"

#include "core/Log.h"
#include "engine/scene/Node.h"

#include <array>

namespace Game {

namespace {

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

constexpr std::array kNotice = {
    UIBinding{NoticePaths::Text, "Label"},
};

constexpr std::array kClearData = {
    UIBinding{ClearDataPaths::Title, "Label"},
    UIBinding{ClearDataPaths::Desc, "Label"},
    UIBinding{ClearDataPaths::Confirm, "Button"},
    UIBinding{ClearDataPaths::ConfirmText, "Label"},
};

constexpr std::array kSplitConfirm = {
    UIBinding{SplitConfirmPaths::Backdrop, "Image"},    UIBinding{SplitConfirmPaths::Main, ""},
    UIBinding{SplitConfirmPaths::Title, "Label"},       UIBinding{SplitConfirmPaths::Close, "Button"},
    UIBinding{SplitConfirmPaths::Desc, "Label"},        UIBinding{SplitConfirmPaths::SplitterImage, "Image"},
    UIBinding{SplitConfirmPaths::TargetImage, "Image"}, UIBinding{SplitConfirmPaths::Confirm, "Button"},
    UIBinding{SplitConfirmPaths::ConfirmText, "Label"}, UIBinding{SplitConfirmPaths::Cancel, "Button"},
    UIBinding{SplitConfirmPaths::CancelText, "Label"},
};

constexpr std::array kSellConfirm = {
    UIBinding{SellConfirmPaths::Backdrop, "Image"},    UIBinding{SellConfirmPaths::Main, ""},
    UIBinding{SellConfirmPaths::Title, "Label"},       UIBinding{SellConfirmPaths::Close, "Button"},
    UIBinding{SellConfirmPaths::Desc, "Label"},        UIBinding{SellConfirmPaths::Confirm, "Button"},
    UIBinding{SellConfirmPaths::ConfirmText, "Label"}, UIBinding{SellConfirmPaths::Cancel, "Button"},
    UIBinding{SellConfirmPaths::CancelText, "Label"},
};

constexpr std::array kGameShowTxt = {
    UIBinding{GameShowTxtPaths::ShowTxtRect, "UiRect"},
};

constexpr std::array kShowAwards = {
    UIBinding{ShowAwardsPaths::Bg, "Image"},         UIBinding{ShowAwardsPaths::Bg, "ZEventListener"},
    UIBinding{ShowAwardsPaths::Main, "GridLayout"},  UIBinding{ShowAwardsPaths::Claim, ""},
    UIBinding{ShowAwardsPaths::ClaimText, "Label"},  UIBinding{ShowAwardsPaths::Tittle, ""},
    UIBinding{ShowAwardsPaths::TittleText, "Label"},
};

constexpr std::array kShowAwardsNode = {
    UIBinding{ShowAwardsNodePaths::Icon, "Image"},
    UIBinding{ShowAwardsNodePaths::Count, "Label"},
};

constexpr std::array kFlyElement = {
    UIBinding{FlyElementPaths::Element, "Image"},
};

constexpr std::array kBackground = {
    UIBinding{BackgroundPaths::Background, "TextureImage"},
};

constexpr std::array kCacheWidget = {
    UIBinding{CacheWidgetPaths::Cache, ""},
    UIBinding{CacheWidgetPaths::EntityImg, "Image"},
    UIBinding{CacheWidgetPaths::Count, "Label"},
};

constexpr std::array kAll = {
    UIBoundTemplate{"UI_CANVAS", kViewRoot},
    UIBoundTemplate{"UI_NOTICE", kNotice},
    UIBoundTemplate{"UI_CLEAR_DATA", kClearData},
    UIBoundTemplate{"UI_SPLIT_CONFIRM", kSplitConfirm},
    UIBoundTemplate{"UI_SELL_CONFIRM", kSellConfirm},
    UIBoundTemplate{"UI_GAME_CACHE_WIDGET", kCacheWidget},
    UIBoundTemplate{"UI_BACKGROUD", kBackground},
    UIBoundTemplate{"UI_GAME_SHOW_TXT", kGameShowTxt},
    UIBoundTemplate{"UI_SHOW_AWARDS", kShowAwards},
    UIBoundTemplate{"UI_SHOW_AWARDS_NODE_WIDGET", kShowAwardsNode},
    UIBoundTemplate{"UI_FLY_ELEMENT_WIDGET", kFlyElement},
};

} // namespace

std::span<const UIBoundTemplate> UIBindings::All() {
    return kAll;
}

Engine::Node* UIBindings::Find(Engine::Node* root, std::string_view path) {
    if (!root || root->IsDestroyed()) return nullptr;
    Engine::Node* node = root->Find(path);
    if (!node) Log::Error("UIBindings.Find failed, no {0} below {1}", path, root->Name());
    return node;
}

} // namespace Game
