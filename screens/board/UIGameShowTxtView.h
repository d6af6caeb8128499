#pragma once
// Short messages that pop up over the board at a point and float away ("InventoryWrongItem",
// "CreateorGridFull", the board's messages at a cell). The screen lies over the board screen while that is
// open and listens for OnGameShowText:
//
//   ZEventSystem::Dispatch(ZEventType::OnGameShowText, Args(Vec2{x, y}, std::string("CreateorGridFull"),
//                                                            ShowTxtStyle::Blue, std::optional<bool>(true)));
//
// Arguments, each optional from the end: the screen point (Vec2, (0, 0) when absent), the text key, the colour
// style, the fit mode (absent or an empty optional: the text shrinks to fit the screen's width; a bool, either
// value: it shifts inside), and a list of format arguments (EventArgs). Each text grows in while rising 55 units,
// drifts 15 more and is gone 1.8 s after it appeared; texts are pooled and a newer one is drawn on top. The same
// text in the same style asked for again while it still flies (a generator tapped over and over) starts over at
// the new point instead of stacking a second copy.
#include "core/Variant.h"
#include "engine/anim/Tween.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class ComponentRegistry;
class FadeGroup;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

class UIGameEntityShowTxtWidgetBase : public Engine::Component {
public:
    Engine::UiRect* Rect();
    Engine::Label* Text();

protected:
    Engine::Ref<Engine::UiRect> rect;
    Engine::Ref<Engine::Label> text;
};

class UIGameEntityShowTxtWidget : public UIGameEntityShowTxtWidgetBase {
public:
    static constexpr const char* TemplateName = "UI_GAME_ENTITY_SHOW_TMPU";

    // Binds the rect and takes the fade group on it (added when missing).
    void Init();
    void SetAlpha(float alpha);
    Engine::FadeGroup* Cg() const { return cg.Get(); }

    // What the text shows while it flies (the text as shown and its style), and its animation.
    std::string shownText;
    std::int32_t shownStyle = 0;
    Engine::Tween motion;

private:
    Engine::Ref<Engine::FadeGroup> cg;
};

class UIGameShowTxtViewBase : public UIViewBase {
public:
    Engine::UiRect* ShowTxtRect();
    Engine::Label* RootText();

    void Bind() override;
    void Unbind() override;

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::UiRect> showTxtRect;
    Engine::Ref<Engine::Label> rootText;
};

class UIGameShowTxtView : public UIGameShowTxtViewBase {
public:
    enum class ShowTxtStyle : std::int32_t { Normal = 0, Purple = 1, Blue = 2, Yellow = 3 };

    static constexpr float Rise = 55;
    static constexpr float Drift = 70;
    static constexpr float GrowSeconds = 0.8f;
    static constexpr float RiseSeconds = 0.4f;
    static constexpr float DriftAt = 0.8f;
    static constexpr float DriftSeconds = 1.0f;
    static constexpr float FadeAt = 1.5f;
    static constexpr float FadeSeconds = 0.2f;
    // A fitted text keeps this far from the screen's edges: its outline and the drawn glyphs, a little wider than
    // measured at some pixel sizes, are not cut.
    static constexpr float EdgeMargin = 12;

    // The rich-text format of a style ({0} is the text); Normal's for any value outside the list.
    static std::string_view StyleFormat(ShowTxtStyle style);

    void OnCreate() override;
    void Unbind() override;

    // The key's text in the player's language, formatted with values when there are any, then ShowText.
    void ShowKey(Engine::Vec2 screenPoint, std::string_view key, ShowTxtStyle style, std::optional<bool> fitMode,
                 const EventArgs& values);
    // One floating text at the screen point; fitMode absent shrinks it to fit the width, present shifts it; either
    // way it ends EdgeMargin inside the screen's edges as they are now.
    void ShowText(Engine::Vec2 screenPoint, std::string_view text, ShowTxtStyle style, std::optional<bool> fitMode);

    float LeftLimit() const { return leftLimit; }
    float RightLimit() const { return rightLimit; }
    int PoolCount() const { return static_cast<int>(pool.size()); }

private:
    // The text that flies with these words in this style, or null.
    UIGameEntityShowTxtWidget* Flying(std::string_view text, ShowTxtStyle style);
    UIGameEntityShowTxtWidget* Take();
    void PutBack(UIGameEntityShowTxtWidget* widget);
    void TakeLimits();

    std::deque<Engine::Ref<UIGameEntityShowTxtWidget>> pool;
    float leftLimit = 0;
    float rightLimit = 0;
};

using ShowTxtStyle = UIGameShowTxtView::ShowTxtStyle;

class UIGameShowTxtViewCtrl : public UIController<UIGameShowTxtView> {
public:
    void OnOpened() override;
    void OnClosed() override;
    // Ends with the controller, so that a manager rebuilt while the screen is open leaves no handler behind.
    const Engine::Lifetime& Life() const { return life; }
    // Unpacks the event's arguments (see the top of this file) and shows the text.
    void OnGameShowText(const EventArgs& args);

private:
    Engine::Lifetime life;
};

// The floating text screen's component types and controller; the game's registration calls it.
void RegisterGameShowTxtComponents(Engine::ComponentRegistry& registry);

} // namespace Game
