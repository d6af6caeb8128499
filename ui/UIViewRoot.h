#pragma once
// The root of the game's interface (the root of the UI_CANVAS template): a canvas scaled from the design
// resolution of 720 x 1280 that holds the screens of layers 8 to 11, the input blocker, the shared dark
// mask, the loading panel and the short notices that rise and fade. "BackCanvas" (layers 1 to 6) and
// "MiddleCanvas" (layer 7) take the lower screens; each of the three canvases is drawn by its own camera
// ("BackUI" below the board's camera, "MiddleUI" and "UI" above it).
//
// Named children: "ui_block" (the blocker), "Camera" (the camera of the UI render layer), "ui_loading"
// with "bg_raw", "photo" and "progressbg/progress_img", "ui_notice" (parent of the notices), "ui_bg" (the
// mask), "duck_72_txt" (the glyph probe). The view root lives for the whole game.
#include "engine/anim/Routine.h"
#include "engine/anim/Tween.h"
#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/input/PointerBlock.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Camera;
class Canvas;
class FadeGroup;
class Image;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

class UIViewRoot : public Engine::Component {
public:
    static constexpr float DesignWidth = 720;
    static constexpr float DesignHeight = 1280;
    static constexpr float ShowBgAlpha = 0.8203125f;
    static constexpr float MaskShowSeconds = 0.35f;
    static constexpr float MaskHideSeconds = 0.1f;
    static constexpr float LoadingSeconds = 3;

    // The live view root, or null.
    static UIViewRoot* Instance();
    // Half the screen size (integer halves), set when the view root is created.
    static Engine::Vec3 ScreenCenter() { return screenCenter; }
    // Told when the application is paused (true) or resumed (false); the play-time counters stop meanwhile.
    static void SetPauseHook(std::function<void(bool paused)> hook);
    static const std::function<void(bool paused)>& GetPauseHook();

    // Parent of the screens of layers 8 to 11 (the root's own rect); the root of the top layer.
    Engine::UiRect* FrontRoot() const;
    Engine::UiRect* GetTopLayerRect() const { return FrontRoot(); }
    // Parents of the screens of layers 1 to 6 and of layer 7, found by name in the loaded scenes.
    Engine::UiRect* BackCanvas();
    Engine::UiRect* MiddleCanvas();
    // The camera the interface is seen through, for conversions between screen and interface points;
    // null when the canvas sits straight on the screen (interface units are then screen pixels).
    Engine::Camera* UICamera() const;
    // The root rect's size, cached once it is not zero.
    Engine::Vec2 RootSize();
    Engine::Vec2 GetSize() { return RootSize(); }

    // Input blocks: the blocker is active, and the pointer blocked, while the count is above 0. A surplus
    // unblock is absorbed at 0.
    void BlockInput();
    void UnblockInput();
    int BlockCount() const { return blockCount; }
    void PushInputBlock() { BlockInput(); }
    void PopInputBlock() { UnblockInput(); }

    // Mask requests: the mask fades in (0.35 s) while the count is above 0 and out (0.1 s) at 0.
    void ShowMask(bool immediate);
    void HideMask(bool immediate);
    int MaskCount() const { return maskCount; }
    // Places the mask's canvas at that sorting layer and order.
    void PlaceMask(int layerId, int order);
    Engine::Canvas* MaskCanvas() const;
    // The mask's colour now.
    Engine::Color MaskColor() const;

    // The safe-area insets of the screen in interface units.
    float SafeTopInset();
    float SafeBottomInset();

    // A notice that rises and fades; with isKey the text is a localisation key. Nothing for an empty text. The
    // same notice asked for again while it is still on screen starts over where it first appeared instead of
    // stacking a second copy.
    void ShowNotice(std::string_view text, bool isKey);
    // Notice slots made so far (they are reused, never destroyed).
    int NoticeSlotCount() const { return static_cast<int>(notices.size()); }

    void ShowLoading();
    // Fills the loading bar from 0 to 1 in 3 seconds (linear); ends when it is full.
    Engine::Routine PlayLoadingProgress();
    void HideLoading();
    bool IsLoadingShown() const;

    // Gives the probe text "duck_72_txt" a font and a text (text caches warm up before a screen needs them).
    void SetGlyphProbe(std::string_view fontName, std::string_view text);

    template <class V> void Fields(V& v) {
        v("noticePrefab", UINoticePrefab);
        v("bgCanvas", bgCanvas);
    }

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    struct Notice {
        Engine::Ref<Engine::UiRect> rect;
        Engine::Ref<Engine::Label> text;
        Engine::Ref<Engine::FadeGroup> group;
        // What the slot shows while in use: the text or key as asked for.
        std::string shown;
        bool shownIsKey = false;
        Engine::Tween motion;
        bool inUse = false;
    };

    Engine::Node* MaskNode() const;
    Engine::Node* Child(std::string_view path, Engine::Ref<Engine::Node>& cache) const;
    // The interface's world camera ("Camera") draws the effects placed under the canvases (bursts, trails); the
    // canvases sit straight on the screen, one world unit a screen pixel, so the camera is fitted to the pixels.
    void FitWorldCamera(Engine::Vec2 screen);
    Engine::Image* MaskImage() const;
    Engine::Image* ProgressImage();
    void ApplyMask(bool immediate);
    void MatchAspect();
    Engine::Routine FitLoadingPictures();
    Notice* FreeNotice();
    Notice* ShownNotice(std::string_view text, bool isKey);

    // The template of one notice; the canvas of the shared mask.
    std::string UINoticePrefab = "UI_NOTICE";
    Engine::NodePath bgCanvas{"ui_bg", {}};

    static inline Engine::Vec3 screenCenter{};

    int blockCount = 0;
    int maskCount = 0;
    std::optional<Engine::PointerBlock> pointerBlock;
    Engine::Tween maskTween;
    std::vector<Notice> notices;
    Engine::Vec2 rootSize;
    Engine::Subscription pauseSub;
    Engine::Subscription resizeSub;
    Engine::Ref<Engine::Node> cameraNode;

    mutable Engine::Ref<Engine::Node> blockNode, loadingNode, noticeRoot, probeNode;
    Engine::Ref<Engine::Node> backCanvas, middleCanvas;
};

// Holds one input block of the view root for as long as it lives: a routine's hold is given back also when the
// routine is stopped during a wait. It gives back only the block it took, to the view root it took it from, and
// only once; nothing without a view root.
class InputBlockScope {
public:
    InputBlockScope() {
        if (UIViewRoot* root = UIViewRoot::Instance()) {
            root->BlockInput();
            held = root;
        }
    }
    ~InputBlockScope() { Release(); }
    InputBlockScope(const InputBlockScope&) = delete;
    InputBlockScope& operator=(const InputBlockScope&) = delete;
    // Lets go of the block now (once).
    void Release() {
        if (UIViewRoot* root = held.Get()) root->UnblockInput();
        held.Reset();
    }

private:
    Engine::Ref<UIViewRoot> held;
};

} // namespace Game
