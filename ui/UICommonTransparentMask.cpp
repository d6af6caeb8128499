/*
 * Darkens everything around a rectangular hole by sizing four bands from the hole's centre and
 * size. Init must run before SetHole, because the bands are computed from the width and height it
 * stores. A later change of the reference rectangle has no effect until both are called again.
 */
#include "ui/UICommonTransparentMask.h"

#include "core/Log.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <array>

namespace Game {

namespace {

constexpr std::array kBindings = {
    UIBinding{TransparentMaskPaths::Hole, ""},  UIBinding{TransparentMaskPaths::Top, "Image"},
    UIBinding{TransparentMaskPaths::Bottom, "Image"}, UIBinding{TransparentMaskPaths::Left, "Image"},
    UIBinding{TransparentMaskPaths::Right, "Image"},
};

const std::array kTemplates = {UIBoundTemplate{UICommonTransparentMask::Template, kBindings}};

} // namespace

std::span<const UIBoundTemplate> UICommonTransparentMask::BoundTemplates() {
    return kTemplates;
}

Engine::UiRect* UICommonTransparentMask::Hole() {
    return UIBindings::Element(GetNode(), hole, TransparentMaskPaths::Hole);
}
Engine::UiRect* UICommonTransparentMask::Top() {
    return UIBindings::Element(GetNode(), top, TransparentMaskPaths::Top);
}
Engine::UiRect* UICommonTransparentMask::Bottom() {
    return UIBindings::Element(GetNode(), bottom, TransparentMaskPaths::Bottom);
}
Engine::UiRect* UICommonTransparentMask::Left() {
    return UIBindings::Element(GetNode(), left, TransparentMaskPaths::Left);
}
Engine::UiRect* UICommonTransparentMask::Right() {
    return UIBindings::Element(GetNode(), right, TransparentMaskPaths::Right);
}

void UICommonTransparentMask::Init(const Engine::UiRect* reference) {
    // Without a reference the mask has no area, and SetHole then gives all four bands a zero size.
    const Engine::Vec2 size = reference ? reference->Size() : Engine::Vec2{0, 0};
    width = size.x;
    height = size.y;
    if (Engine::UiRect* root = GetNode()->GetOrAdd<Engine::UiRect>()) {
        root->SetSize({width, height});
        root->SetAnchorPos({0, 0});
    }
    // No group is added when the node has none: SetAlpha then does nothing and Alpha reports 1.
    group = GetNode()->Get<Engine::FadeGroup>();
    Log::Info("_rootW {0} _rootH {1}", width, height);
}

void UICommonTransparentMask::SetHole(Engine::Vec2 center, Engine::Vec2 size) {
    if (Engine::UiRect* rect = Hole()) {
        rect->SetAnchorPos(center);
        rect->SetSize(size);
    }
    const float w = width, h = height;
    // The room left and right of the hole, none where the hole reaches past the edge.
    const float l = std::clamp(center.x + w / 2 - size.x / 2, 0.0f, w);
    // In a mask 1000 wide, a hole 200 wide at x 100 leaves l = 500 and r = 300.
    const float r = std::clamp(w / 2 - center.x - size.x / 2, 0.0f, w);
    // The part of the hole inside the mask. For the hole above it is 200, and (l - r) / 2 gives
    // back its centre, 100. A hole 200 wide at x 450 passes the right edge: l = 850, r = 0, so the
    // bands are 150 wide, centred at 425.
    const float across = std::max(0.0f, w - l - r);
    if (Engine::UiRect* band = Top()) {
        band->SetAnchorPos({(l - r) / 2, 0});
        band->SetSize({across, std::clamp(h / 2 - center.y - size.y / 2, 0.0f, h)});
    }
    if (Engine::UiRect* band = Bottom()) {
        band->SetAnchorPos({(l - r) / 2, 0});
        band->SetSize({across, std::clamp(center.y + h / 2 - size.y / 2, 0.0f, h)});
    }
    if (Engine::UiRect* band = Left()) band->SetSize({l, h});
    if (Engine::UiRect* band = Right()) band->SetSize({r, h});
}

void UICommonTransparentMask::SetAlpha(float alpha) {
    if (Engine::FadeGroup* g = group.Get()) g->SetAlpha(alpha);
}

float UICommonTransparentMask::Alpha() const {
    const Engine::FadeGroup* g = group.Get();
    return g ? g->Alpha() : 1.0f;
}

} // namespace Game
