#pragma once
// The child paths that the interface's views find below their template's root, with the component each
// element must carry. The views read their paths from here, and the template check walks this list, so
// that a path and its template cannot drift apart unnoticed.
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

#include <span>
#include <string_view>

namespace Game {

struct UIBinding {
    std::string_view path;
    // The registered component type the element needs (empty: the node alone).
    std::string_view component;
};

struct UIBoundTemplate {
    std::string_view templateName;
    std::span<const UIBinding> bindings;
};

class UIBindings {
public:
    // Every template of the interface with the paths its view binds.
    static std::span<const UIBoundTemplate> All();
    // The node at a bound path below root; null (logged) when it is missing.
    static Engine::Node* Find(Engine::Node* root, std::string_view path);
    // The component T of the element at a bound path below root, found (and added when missing) on the first
    // call and kept in cache; null (logged) when the element is missing.
    template <class T>
    static T* Element(Engine::Ref<Engine::Node>& root, Engine::Ref<T>& cache, std::string_view path) {
        if (T* cached = cache.Get()) return cached;
        Engine::Node* node = Find(root.Get(), path);
        if (!node) return nullptr;
        cache = node->GetOrAdd<T>();
        return cache.Get();
    }
};

// --- the paths, by template ---

struct ViewRootPaths {
    static constexpr std::string_view Block = "ui_block";
    static constexpr std::string_view Camera = "Camera";
    static constexpr std::string_view BackCanvas = "BackCanvas";
    static constexpr std::string_view MiddleCanvas = "MiddleCanvas";
    static constexpr std::string_view Loading = "ui_loading";
    static constexpr std::string_view LoadingBackground = "ui_loading/bg_raw";
    static constexpr std::string_view LoadingPhoto = "ui_loading/photo";
    static constexpr std::string_view LoadingProgress = "ui_loading/progressbg/progress_img";
    static constexpr std::string_view Notices = "ui_notice";
    static constexpr std::string_view Mask = "ui_bg";
    static constexpr std::string_view GlyphProbe = "duck_72_txt";
};

struct NoticePaths {
    static constexpr std::string_view Text = "notice_txt";
};

struct ClearDataPaths {
    static constexpr std::string_view Title = "main_rect/title_txt";
    static constexpr std::string_view Desc = "main_rect/desc_txt";
    static constexpr std::string_view Confirm = "main_rect/confirm_btn";
    static constexpr std::string_view ConfirmText = "main_rect/confirm_btn/label_txt";
};

struct SplitConfirmPaths {
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Title = "main_rect/tittle_tmpu";
    static constexpr std::string_view Close = "main_rect/close_btn";
    static constexpr std::string_view Desc = "main_rect/inner/desc_tmpu";
    static constexpr std::string_view SplitterImage = "main_rect/inner/splite_item/splite_item_img";
    static constexpr std::string_view TargetImage = "main_rect/inner/splited_item/splited_item_img";
    static constexpr std::string_view Confirm = "main_rect/confirm_btn";
    static constexpr std::string_view ConfirmText = "main_rect/confirm_btn/confirm_tmpu";
    static constexpr std::string_view Cancel = "main_rect/cancel_btn";
    static constexpr std::string_view CancelText = "main_rect/cancel_btn/cancel_tmpu";
};

struct SellConfirmPaths {
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Title = "main_rect/tittle/tittle_tmpu";
    static constexpr std::string_view Close = "main_rect/tittle/close_btn";
    static constexpr std::string_view Desc = "main_rect/desc_tmpu";
    static constexpr std::string_view Confirm = "main_rect/confirm_btn";
    static constexpr std::string_view ConfirmText = "main_rect/confirm_btn/confirm_tmpu";
    static constexpr std::string_view Cancel = "main_rect/cancel_btn";
    static constexpr std::string_view CancelText = "main_rect/cancel_btn/cancel_tmpu";
};

struct BackgroundPaths {
    static constexpr std::string_view Background = "bg_rect";
};

struct GameShowTxtPaths {
    static constexpr std::string_view ShowTxtRect = "show_txt_rect";
};

struct ShowAwardsPaths {
    static constexpr std::string_view Bg = "bg_img";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Claim = "claim_rect";
    static constexpr std::string_view ClaimText = "claim_rect/claim_tmpu";
    static constexpr std::string_view Tittle = "tittle_rect";
    static constexpr std::string_view TittleText = "tittle_rect/tittle_tmpu";
};

struct ShowAwardsNodePaths {
    static constexpr std::string_view Icon = "icon_img";
    static constexpr std::string_view Count = "count_tmpu";
};

struct FlyElementPaths {
    static constexpr std::string_view Element = "element_img";
};

struct CacheWidgetPaths {
    static constexpr std::string_view Cache = "cache_rect";
    static constexpr std::string_view EntityImg = "cache_rect/entity_img";
    static constexpr std::string_view Count = "cache_rect/countbg/count_tmpu";
};

} // namespace Game
