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

constexpr std::array kGameShowTxt = {
    UIBinding{GameShowTxtPaths::ShowTxtRect, "UiRect"},
};

constexpr std::array kAll = {
    UIBoundTemplate{"UI_CANVAS", kViewRoot},
    UIBoundTemplate{"UI_NOTICE", kNotice},
    UIBoundTemplate{"UI_CLEAR_DATA", kClearData},
    UIBoundTemplate{"UI_GAME_SHOW_TXT", kGameShowTxt},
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
