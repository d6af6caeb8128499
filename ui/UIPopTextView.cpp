/*
 * Shows short messages, each on a node of its own, and recycles the nodes. The controller copies
 * the PopParam out of an OnPopText event and hands it to the view, which takes an idle node or
 * spawns one, fills in the text, places it at the touched point and starts one tween sequence. The
 * end of that sequence puts the node back in the idle queue. A node in flight is not in the queue,
 * so messages that overlap never share one.
 */
#include "ui/UIPopTextView.h"

#include "core/Log.h"
#include "core/ZEventSystem.h"
#include "engine/anim/Tween.h"
#include "engine/app/Context.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/canvas/UiTweens.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "ui/GameUtil.h"
#include "ui/UIText.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace Game {

// Each argument pushes exactly one value, an empty string if it has no usable type, so {0}, {1}...
// stay in step with the positions in args.
std::string FormatTextArgs(const std::string& format, const EventArgs& args) {
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    for (const Variant& v : args) {
        if (const auto* s = v.TryGet<std::string>()) {
            // Bool is tested before Number() so that it reaches fmt as a bool and prints as true
            // or false.
            store.push_back(*s);
        } else if (const auto* b = v.TryGet<bool>()) {
            store.push_back(*b);
        } else if (const auto* f = v.TryGet<float>()) {
            store.push_back(*f);
        } else if (const auto* d = v.TryGet<double>()) {
            store.push_back(*d);
        } else if (auto n = v.Number()) {
            // Integers and enumerations: shown without a fraction.
            if (std::trunc(*n) == *n) {
                // Passing a real integer also lets integer specs work: 7 with {0:03d} gives 007,
                // while a double there would throw.
                store.push_back(static_cast<std::int64_t>(*n));
            } else {
                store.push_back(*n);
            }
        } else {
            store.push_back(std::string());
        }
    }
    // The format is checked at run time: "{1}" with a single argument throws here.
    try {
        return fmt::vformat(format, store);
    } catch (const fmt::format_error& e) {
        Log::Error("FormatTextArgs failed, format:{0} error:{1}", format, e.what());
        return format;
    }
}

// --- node ---

void UIPopTextNode::Init(float w) {
    Engine::Node* node = GetNode();
    rect = node->GetOrAdd<Engine::UiRect>();
    // The label is only looked up, not added; without one SetText does nothing.
    label = node->Get<Engine::Label>();
    group = node->GetOrAdd<Engine::FadeGroup>();
    width = w > 0 ? w : rect->Size().x;
    rect->SetSize({width, TallHeight});
}

void UIPopTextNode::SetText(std::string_view text) {
    if (!label || !rect) return;
    // A reused node still has the height of its last message. Going back to the tall box first
    // lets the new text be measured without that limit; the height then shrinks to fit.
    rect->SetSize({width, TallHeight});
    label->SetText(text);
    rect->SetHeight(label->MeasuredHeight());
}

// --- view ---

void UIPopTextView::Bind() {
    rect = GetNode()->GetOrAdd<Engine::UiRect>();
}

// Emptying the queue keeps nodes of the old tree from being handed out after another Bind.
void UIPopTextView::Unbind() {
    rect.Reset();
    idle.clear();
}

// Refs whose node has died in the meantime are popped and skipped. A new node is spawned only when
// the queue runs out.
UIPopTextNode* UIPopTextView::TakeNode() {
    while (!idle.empty()) {
        Engine::Ref<UIPopTextNode> node = idle.front();
        idle.pop_front();
        if (node) {
            node->GetNode()->SetActive(true);
            return node.Get();
        }
    }
    if (!rect) return nullptr;
    Engine::Node* spawned = Engine::Ctx().templates->Spawn(UIPopTextNode::TemplateName, rect->GetNode());
    if (!spawned) return nullptr;
    auto* node = spawned->GetOrAdd<UIPopTextNode>();
    node->Init(NodeWidth);
    spawned->SetActive(true);
    return node;
}

void UIPopTextView::ReturnNode(UIPopTextNode* node) {
    if (node == nullptr || node->GetNode()->IsDestroyed()) return;
    // A node queued twice would be given to two messages at once.
    for (const auto& queued : idle)
        if (queued.Get() == node) return;
    node->GetNode()->SetActive(false);
    idle.emplace_back(node);
}

void UIPopTextView::PopText(const PopParam& param) {
    UIPopTextNode* node = TakeNode();
    if (node == nullptr || !node->Rect()) return;
    std::string text = param.localise ? UIText::Localise(param.text) : param.text;
    // Formatting comes after localising because the placeholders are in the translated text.
    // Without arguments the text is left alone, braces included.
    if (param.formatArgs && !param.formatArgs->empty()) text = FormatTextArgs(text, *param.formatArgs);
    node->SetText(text);

    Engine::Vec2 point{0, 0};
    // When the conversion fails, whatever it left in point is discarded and the message appears at
    // the local origin.
    if (rect && !rect->ScreenToLocal(param.screenPos, point)) point = {0, 0};

    Engine::Node* n = node->GetNode();
    Engine::UiRect* nodeRect = node->Rect();
    // Undoes the last run, which faded the group to 0. The y scale starts at 0, so the text
    // unfolds from a flat line.
    if (Engine::FadeGroup* group = node->Group()) group->SetAlpha(1);
    n->SetLocalScale(Engine::Vec3{1, 0, 1});
    nodeRect->SetAnchorPos(point);
    n->MoveToLast();

    // For a point at y 100: up to 120 at 0.15 s and back to 100 at 0.3 s, while the scale reaches
    // 1 at 0.3 s. The fade runs from 1.3 s to 1.8 s and ends the sequence.
    Engine::Tween seq = Engine::Tweens::Sequence(n);
    seq.At(0, Engine::Tweens::Scale(n, 1.0f, PopSeconds).Ease(Engine::Ease::OutBack))
        .At(0, Engine::UiTweens::AnchorMoveY(nodeRect, point.y + Rise, RiseSeconds).Ease(Engine::Ease::OutCirc))
        .At(RiseSeconds, Engine::UiTweens::AnchorMoveY(nodeRect, point.y, RiseSeconds).Ease(Engine::Ease::InCubic));
    if (Engine::FadeGroup* group = node->Group())
        seq.At(FadeAt, Engine::UiTweens::Fade(group, 0, FadeSeconds).Ease(Engine::Ease::Linear));
    // The callback holds a Ref, not the raw pointer, so a node destroyed before the end arrives at
    // ReturnNode as null.
    Engine::Ref<UIPopTextNode> kept(node);
    seq.AtComplete([this, kept] { ReturnNode(kept.Get()); });
}

// --- controller ---

void UIPopTextCtrl::OnOpened() {
    ZEventSystem::Regist(ZEventType::OnPopText, this,
                         ZeventHandler::For(this, [this](const EventArgs& args) { OnPopText(args); }));
}

void UIPopTextCtrl::OnClosed() {
    ZEventSystem::Unregist(ZEventType::OnPopText, this);
}

// An event with no argument, or one of another type, still goes to the view with a default
// PopParam.
void UIPopTextCtrl::OnPopText(const EventArgs& args) {
    PopParam param;
    if (!args.empty())
        if (const auto* p = args[0].TryGet<PopParam>()) param = *p;
    if (UIPopTextView* v = GetView()) v->PopText(param);
}

} // namespace Game
