/*
 * Shows a still or looping picture and keeps spare picture widgets for reuse. SetFrames and
 * SetSprite choose the picture and switch the loop on or off; OnUpdate then derives the frame from
 * the clock, so a slow game frame skips pictures instead of slowing the loop. The picture's node
 * carries the scale and colour alpha, while the fade group sits on the widget's own node, so
 * FadeImage and SetAlpha work separately. Recycling resets none of this: whoever takes a used
 * element sets it up afresh.
 */
#include "ui/UIFlyElementWidget.h"

#include "core/ResMgr.h"

#include "engine/app/Context.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/Assets.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "ui/UIBindings.h"

#include <algorithm>
#include <cmath>

namespace Game {

namespace {

double Now() {
    return Engine::Ctx().clock ? Engine::Ctx().clock->GameTime() : 0.0;
}

} // namespace

Engine::Image* UIFlyElementWidgetBase::ElementImg() {
    if (Engine::Image* cached = elementImg.Get()) return cached;
    Engine::Node* node = UIBindings::Find(GetNode(), FlyElementPaths::Element);
    if (!node) return nullptr;
    elementImg = node->GetOrAdd<Engine::Image>();
    return elementImg.Get();
}

Engine::FadeGroup* UIFlyElementWidget::Group() {
    if (!group && GetNode()) group = GetNode()->GetOrAdd<Engine::FadeGroup>();
    return group.Get();
}

void UIFlyElementWidget::ShowSprite(int sprite, bool nativeSize) {
    Engine::Image* image = ElementImg();
    if (!image) return;
    image->SetSpriteId(sprite);
    if (!nativeSize) return;
    const Engine::SpriteAsset* asset = Engine::Ctx().assets ? Engine::Ctx().assets->Sprite(sprite) : nullptr;
    if (auto* rect = image->GetNode()->Get<Engine::UiRect>(); rect && asset) rect->SetSize(asset->size);
}

void UIFlyElementWidget::SetFrames(std::vector<int> list, float seconds, float scale, float timeOffset) {
    frames = std::move(list);
    if (!frames.empty()) ShowSprite(frames.front(), true);
    // The lower bound keeps the divisor in OnUpdate above zero.
    period = std::max(0.01f, seconds);
    startTime = Now() - timeOffset;
    animating = true;
    if (Engine::Image* image = ElementImg()) image->GetNode()->SetLocalScale({scale, scale, scale});
}

void UIFlyElementWidget::SetSprite(int sprite, float scale) {
    ShowSprite(sprite, true);
    animating = false;
    if (Engine::Image* image = ElementImg()) image->GetNode()->SetLocalScale({scale, scale, scale});
}

void UIFlyElementWidget::SetAlpha(float alpha) {
    if (Engine::FadeGroup* fade = Group()) fade->SetAlpha(alpha);
}

Engine::Tween UIFlyElementWidget::FadeImage(float alpha, float seconds) {
    Engine::Image* image = ElementImg();
    if (!image) return {};
    // The tween may outlive the picture, so its callbacks hold a Ref: once that is empty, the
    // getter gives 0 and the setter does nothing.
    Engine::Ref<Engine::Image> ref(image);
    return Engine::Tweens::Property<float>(
        image->GetNode(), [ref] { return ref ? ref->GetColor().a : 0.0f; },
        [ref](float a) {
            if (Engine::Image* target = ref.Get()) {
                Engine::Color c = target->GetColor();
                c.a = a;
                target->SetColor(c);
            }
        },
        alpha, seconds);
}

void UIFlyElementWidget::OnUpdate() {
    if (!animating || frames.empty()) return;
    const double count = static_cast<double>(frames.size());
    // With 8 frames, a period of 1 s and 2.3 s elapsed, the phase is 0.3 and 2.4 floors to frame
    // 2.
    const double phase = std::fmod(Now() - startTime, static_cast<double>(period)) / period;
    const int index = static_cast<int>(std::floor(count * phase));
    // A negative timeOffset puts startTime in the future; fmod keeps the minus sign, so the index
    // is negative and the present picture stays until then.
    if (index >= 0 && index < static_cast<int>(frames.size()))
        ShowSprite(frames[static_cast<std::size_t>(index)], false);
}

// --- pool ---

UIFlyElementWidget* UIFlyElementPool::Take(Engine::Node* parent) {
    // References that have gone empty are dropped on the way. A reused element stays under its old
    // parent.
    while (!idle.empty()) {
        Engine::Ref<UIFlyElementWidget> element = idle.front();
        idle.pop_front();
        if (UIFlyElementWidget* widget = element.Get()) {
            widget->GetNode()->SetActive(true);
            return widget;
        }
    }
    ResMgr* res = ResMgr::Instance();
    Engine::Node* node = res && parent ? res->Spawn(PrefabName::UI_FLY_ELEMENT_WIDGET, parent) : nullptr;
    return node ? node->GetOrAdd<UIFlyElementWidget>() : nullptr;
}

void UIFlyElementPool::Recycle(UIFlyElementWidget* element) {
    if (!element || !element->GetNode()) return;
    element->GetNode()->SetActive(false);
    idle.emplace_back(element);
}

} // namespace Game
