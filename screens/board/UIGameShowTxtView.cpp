/*
 * Turns a request for a message into one floating label over the board. The controller unpacks the
 * event and calls ShowKey, which localises and formats the text and hands it to ShowText; that
 * picks a widget, measures and fits the text, then starts its motion. A widget is either flying,
 * as an active child of ShowTxtRect, or waiting switched off in the pool, and the end of its
 * motion moves it from the first state to the second. The view has to be bound before a text is
 * shown, since ShowTxtRect is looked up below the bound root.
 */
#include "screens/board/UIGameShowTxtView.h"

#include "core/Log.h"
#include "core/ZEventSystem.h"
#include "engine/anim/Tween.h"
#include "engine/app/Context.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/canvas/UiTweens.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "ui/UIBindings.h"
#include "ui/UIPopTextView.h"
#include "ui/UIText.h"

#include <algorithm>
#include <array>

namespace Game {

namespace {

// Wide and tall enough that measuring a text never wraps or shrinks it.
constexpr Engine::Vec2 MeasureBox{8192, 1024};

// Indexed by the value of ShowTxtStyle, so the order has to match the enum: Blue = 2 takes the
// third entry.
constexpr std::array<std::string_view, 4> kStyleFormats = {
    R"(<font="font_en SDF" material="font_en SDF - merge-pop-default">{0}</font>)",
    R"(<font="font_en SDF" material="font_en SDF - merge-pop-purple">{0}</font>)",
    R"(<font="font_en SDF" material="font_en SDF - merge-pop-blue">{0}</font>)",
    R"(<font="font_en SDF" material="font_en SDF - merge-pop-yellow">{0}</font>)",
};

// Keeps three cases apart: no value, false and true. ShowText tests just whether a value is
// present, so false shifts the text as true does, and an argument of an unsuitable type counts as
// absent.
std::optional<bool> FitModeArg(const EventArgs& args, std::size_t index) {
    if (index >= args.size() || !args[index].HasValue()) return std::nullopt;
    if (const auto* fit = args[index].TryGet<std::optional<bool>>()) return *fit;
    if (const auto* fit = args[index].TryGet<bool>()) return *fit;
    // A plain number also counts as a value: 0 gives a present false, which still selects shifting
    // over shrinking.
    if (auto n = args[index].Number()) return *n != 0;
    return std::nullopt;
}

Engine::Vec2 PointArg(const EventArgs& args) {
    if (args.empty()) return {0, 0};
    if (const auto* p = args[0].TryGet<Engine::Vec2>()) return *p;
    if (const auto* p = args[0].TryGet<Engine::Vec3>()) return {p->x, p->y};
    return {0, 0};
}

} // namespace

// --- floating text ---

Engine::UiRect* UIGameEntityShowTxtWidgetBase::Rect() {
    if (!rect && GetNode()) rect = GetNode()->GetOrAdd<Engine::UiRect>();
    return rect.Get();
}

// Unlike the rect, a missing label is not added; ShowText then leaves the size at zero.
Engine::Label* UIGameEntityShowTxtWidgetBase::Text() {
    if (!text && GetNode()) text = GetNode()->Get<Engine::Label>();
    return text.Get();
}

// Has to run before SetAlpha or Cg are of use, because the fade group is null until then. Take
// calls it once, right after spawning.
void UIGameEntityShowTxtWidget::Init() {
    Rect();
    cg = GetNode()->GetOrAdd<Engine::FadeGroup>();
}

void UIGameEntityShowTxtWidget::SetAlpha(float alpha) {
    if (Engine::FadeGroup* group = cg.Get()) group->SetAlpha(alpha);
}

// --- binding ---

void UIGameShowTxtViewBase::Bind() {
    root = GetNode();
}

void UIGameShowTxtViewBase::Unbind() {
    root.Reset();
    showTxtRect.Reset();
    rootText.Reset();
}

// A failed lookup is not remembered, so a later call searches again.
Engine::UiRect* UIGameShowTxtViewBase::ShowTxtRect() {
    if (Engine::UiRect* cached = showTxtRect.Get()) return cached;
    Engine::Node* node = UIBindings::Find(root.Get(), GameShowTxtPaths::ShowTxtRect);
    if (!node) return nullptr;
    showTxtRect = node->GetOrAdd<Engine::UiRect>();
    return showTxtRect.Get();
}

Engine::Label* UIGameShowTxtViewBase::RootText() {
    if (!rootText && root) rootText = root->Get<Engine::Label>();
    return rootText.Get();
}

// --- view ---

std::string_view UIGameShowTxtView::StyleFormat(ShowTxtStyle style) {
    // The style comes out of an event and may hold any number, so both ends are checked before the
    // unsigned cast: -1 and 7 both give Normal's format.
    const auto index = static_cast<std::int32_t>(style);
    if (index < 0 || index >= static_cast<std::int32_t>(kStyleFormats.size())) return kStyleFormats[0];
    return kStyleFormats[static_cast<std::size_t>(index)];
}

void UIGameShowTxtView::OnCreate() {
    TakeLimits();
}

void UIGameShowTxtView::Unbind() {
    // Pooled widgets hang under the old binding's ShowTxtRect; kept past this point, they could be
    // handed out after the view is bound to another root.
    pool.clear();
    UIGameShowTxtViewBase::Unbind();
}

// The limits lie evenly around zero: a width of 1080 gives -540 and 540. ShowText compares them
// with a position local to ShowTxtRect, so that rect has to share the view's centre and scale.
void UIGameShowTxtView::TakeLimits() {
    Engine::UiRect* own = GetNode()->Get<Engine::UiRect>();
    const float width = own ? own->Size().x : 0;
    leftLimit = -0.5f * width;
    rightLimit = 0.5f * width;
}

// Reuses the widget that has waited longest, passing over refs that have become empty, and spawns
// a new one when none is left. Returns null without a parent rect or when the spawn fails.
UIGameEntityShowTxtWidget* UIGameShowTxtView::Take() {
    while (!pool.empty()) {
        Engine::Ref<UIGameEntityShowTxtWidget> widget = pool.front();
        pool.pop_front();
        if (widget) return widget.Get();
    }
    Engine::UiRect* parent = ShowTxtRect();
    if (!parent) return nullptr;
    Engine::Node* node = Engine::Ctx().templates->Spawn(UIGameEntityShowTxtWidget::TemplateName, parent->GetNode());
    if (!node) return nullptr;
    auto* widget = node->GetOrAdd<UIGameEntityShowTxtWidget>();
    widget->Init();
    return widget;
}

// Looks through active children, as an inactive one is waiting in the pool. The comparison uses
// the final words after localising and formatting, so one key with two different values gives two
// separate texts.
UIGameEntityShowTxtWidget* UIGameShowTxtView::Flying(std::string_view text, ShowTxtStyle style) {
    Engine::UiRect* parent = ShowTxtRect();
    Engine::Node* node = parent ? parent->GetNode() : nullptr;
    for (int i = 0; node && i < node->ChildCount(); ++i) {
        Engine::Node* child = node->Child(i);
        auto* widget = child->IsActiveSelf() ? child->Get<UIGameEntityShowTxtWidget>() : nullptr;
        if (widget && widget->shownStyle == static_cast<std::int32_t>(style) && widget->shownText == text)
            return widget;
    }
    return nullptr;
}

void UIGameShowTxtView::PutBack(UIGameEntityShowTxtWidget* widget) {
    if (widget == nullptr || widget->GetNode()->IsDestroyed()) return;
    widget->shownText.clear();
    // Queuing a widget twice would let Take hand it to two texts at once.
    for (const auto& queued : pool)
        if (queued.Get() == widget) return;
    if (widget->GetNode()->IsActiveSelf()) widget->GetNode()->SetActive(false);
    pool.emplace_back(widget);
}

void UIGameShowTxtView::ShowKey(Engine::Vec2 screenPoint, std::string_view key, ShowTxtStyle style,
                                std::optional<bool> fitMode, const EventArgs& values) {
    std::string text = UIText::Localise(key);
    // Without values the text skips formatting here and keeps any placeholder as written.
    if (!values.empty()) text = FormatTextArgs(text, values);
    ShowText(screenPoint, text, style, fitMode);
}

void UIGameShowTxtView::ShowText(Engine::Vec2 screenPoint, std::string_view text, ShowTxtStyle style,
                                 std::optional<bool> fitMode) {
    UIGameEntityShowTxtWidget* widget = Flying(text, style);
    if (widget != nullptr)
        widget->motion.Kill();
    else
        widget = Take();
    if (widget == nullptr || !widget->Rect()) return;
    widget->shownText = std::string(text);
    widget->shownStyle = static_cast<std::int32_t>(style);
    Engine::Node* node = widget->GetNode();
    node->SetActive(true);
    node->MoveToLast();

    Engine::UiRect* parent = ShowTxtRect();
    Engine::Vec2 point{0, 0};
    // A point that can't be converted falls back to the local origin.
    if (parent && !parent->ScreenToLocal(screenPoint, point)) point = {0, 0};
    // The screen may have been resized since the last text.
    TakeLimits();
    const float leftEdge = leftLimit + EdgeMargin;
    const float rightEdge = rightLimit - EdgeMargin;

    Engine::UiRect* rect = widget->Rect();
    float width = 0;
    float height = 0;
    if (Engine::Label* label = widget->Text()) {
        const std::string_view format = StyleFormat(style);
        // The large box comes before measuring because a reused widget still has the size of its
        // last text; the final size is set further down.
        rect->SetSize(MeasureBox);
        label->SetText(format.empty() ? std::string(text)
                                      : FormatTextArgs(std::string(format), Args(std::string(text))));
        width = label->MeasuredWidth();
        height = label->MeasuredHeight();
    }

    float x = point.x;
    const float left = x - width / 2;
    const float right = x + width / 2;
    if (!fitMode) {
        // An empty text has no width to scale; a point far outside never gives a negative size.
        if (width > 0) {
            // The text shrinks around its centre, so each unit of overflow costs two of width.
            // With edges at -528 and 528, a text 400 wide at x = 400 reaches 600: overflow 72,
            // factor 1 - 144 / 400 = 0.64, new width 256, and its right side lands on 528. At x =
            // 800 the factor would be -1.36 and is clamped to 0.
            const float overflow = std::max({0.0f, leftEdge - left, right - rightEdge});
            const float factor = std::clamp(1 - 2 * overflow / width, 0.0f, 1.0f);
            width *= factor;
            height *= factor;
        }
    } else if (left < leftEdge) {
        // Shifting keeps the size and moves the centre: the text 400 wide at x = 400 goes to 328.
        // The left edge is tested first, so a text crossing both edges is aligned to the left one.
        x += leftEdge - left;
    } else if (right > rightEdge) {
        x += rightEdge - right;
    }

    rect->SetAnchorPos({x, point.y});
    rect->SetSize({width, height});
    // A reused widget ends its last flight at full scale and zero alpha, so both are reset before
    // the new motion.
    node->SetLocalScale(0.0f);
    widget->SetAlpha(1);

    Engine::Tween& seq = widget->motion;
    seq = Engine::Tweens::Sequence(node);
    // Rise and Drift are both measured from the start point, so the second move runs from 55 to
    // 70. Both moves write the anchor position, so DriftAt must not come before RiseSeconds. The
    // fade ends at 1.7 s, before the sequence does at 1.8 s, so the text is already invisible when
    // it is switched off.
    seq.At(0, Engine::Tweens::Scale(node, 1.0f, GrowSeconds).Ease(Engine::Ease::OutCubic))
        .At(0, Engine::UiTweens::AnchorMove(rect, {x, point.y + Rise}, RiseSeconds).Ease(Engine::Ease::OutCubic))
        .At(DriftAt, Engine::UiTweens::AnchorMove(rect, {x, point.y + Drift}, DriftSeconds).Ease(Engine::Ease::Linear));
    if (Engine::FadeGroup* cg = widget->Cg())
        seq.At(FadeAt, Engine::UiTweens::Fade(cg, 0, FadeSeconds).Ease(Engine::Ease::Linear));
    // Held as a Ref so that PutBack can receive null if the widget has gone by then.
    Engine::Ref<UIGameEntityShowTxtWidget> kept(widget);
    seq.AtComplete([this, kept] { PutBack(kept.Get()); });
}

// --- controller ---

void UIGameShowTxtViewCtrl::OnOpened() {
    // Registered under this controller as key; OnClosed has to pass the same event type and key to
    // remove it.
    ZEventSystem::Regist(ZEventType::OnGameShowText, this,
                         ZeventHandler::For(this, [this](const EventArgs& args) { OnGameShowText(args); }));
}

void UIGameShowTxtViewCtrl::OnClosed() {
    ZEventSystem::Unregist(ZEventType::OnGameShowText, this);
}

void UIGameShowTxtViewCtrl::OnGameShowText(const EventArgs& args) {
    UIGameShowTxtView* v = GetView();
    if (v == nullptr) return;
    const Engine::Vec2 point = PointArg(args);
    const std::string key = ArgAt<std::string>(args, 1);
    const auto style = ArgAt<ShowTxtStyle>(args, 2, ShowTxtStyle::Normal);
    const std::optional<bool> fitMode = FitModeArg(args, 3);
    EventArgs values;
    if (args.size() > 4) {
        // The format values may come as ready arguments or as plain strings, which are wrapped one
        // by one in order. Any other type leaves the list empty, and the text is shown
        // unformatted.
        if (const auto* list = args[4].TryGet<EventArgs>()) {
            values = *list;
        } else if (const auto* names = args[4].TryGet<std::vector<std::string>>()) {
            for (const auto& name : *names)
                values.emplace_back(name);
        }
    }
    v->ShowKey(point, key, style, fitMode, values);
}

void RegisterGameShowTxtComponents(Engine::ComponentRegistry& registry) {
    registry.Register<UIGameShowTxtView>("UIGameShowTxtView");
    registry.Register<UIGameEntityShowTxtWidget>("UIGameEntityShowTxtWidget");
    UIControllers::Register<UIGameShowTxtViewCtrl>(UIId::GameShowTxt);
}

} // namespace Game
