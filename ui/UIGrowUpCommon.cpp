/*
 * Stateless helpers that the growth panels call while binding, showing and filling themselves.
 * Missing buttons, images, labels and rects are skipped, so a template lacking one of them still
 * gets the rest of its set-up. Source warns when nothing is installed, while LockBoardTouch asks
 * for the source directly and stays silent.
 */
#include "ui/UIGrowUpCommon.h"

#include "core/Log.h"
#include "core/ResMgr.h"
#include "engine/app/Context.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/Assets.h"
#include "engine/scene/Node.h"
#include "ui/UIGrowUpSource.h"
#include "ui/UIText.h"
#include "ui/ZEventListener.h"

#include <algorithm>

namespace Game {

IGrowUpSource* GrowUpScreens::Source() {
    IGrowUpSource* source = IGrowUpSource::Installed();
    // An interface without the board (its tests, a tool) has no source: the screens stay empty.
    if (!source) Log::Warn("GrowUpScreens.Source, no growth source is installed; nothing to show");
    return source;
}

void GrowUpScreens::LockBoardTouch(bool lock) {
    if (IGrowUpSource* source = IGrowUpSource::Installed()) source->LockBoardTouch(lock);
}

void GrowUpScreens::BindClose(Engine::Node* backdrop, std::initializer_list<Engine::Button*> buttons,
                              Engine::LifetimeToken token, std::vector<Engine::Subscription>& subs,
                              const std::function<void()>& close) {
    // Assigning replaces an earlier OnClick handler, whereas the button connections below are
    // added to those already there.
    if (ZEventListener* listener = ZEventListener::Get(backdrop)) listener->OnClick = close;
    for (Engine::Button* button : buttons) {
        if (!button) continue;
        subs.push_back(button->onTap.Connect(token, [close] {
            UISound::PlayClick();
            close();
        }));
    }
}

void GrowUpScreens::ShowSprite(Engine::Image* image, int sprite, float scale, float minSide, float maxSide) {
    if (!image) return;
    image->SetSpriteId(sprite);
    image->SetEnabled(sprite >= 0);
    const Engine::SpriteAsset* asset = Engine::Ctx().assets ? Engine::Ctx().assets->Sprite(sprite) : nullptr;
    if (Engine::UiRect* rect = RectOf(image->GetNode()); rect && asset) rect->SetSize(asset->size);
    // Without an asset the side is 0, which skips both bounds and leaves the plain scale.
    const float side = asset ? std::max(asset->size.x, asset->size.y) * scale : 0;
    // A 64x40 sprite at scale 0.5 has a longer side of 32; with minSide 48 the scale becomes 0.75.
    // The side is not recomputed, so minSide must not exceed a non-zero maxSide.
    if (side > 0 && minSide > 0 && side < minSide) scale *= minSide / side;
    if (side > 0 && maxSide > 0 && side > maxSide) scale *= maxSide / side;
    image->GetNode()->SetLocalScale(scale);
}

int GrowUpScreens::PrivilegeSprite(const IPrivilege* privilege) {
    ResMgr* res = ResMgr::Instance();
    const int icon = privilege ? privilege->GetIconSprite() : -1;
    if (!res || icon < 0) return -1;
    return res->GetSprite(static_cast<SpriteName>(icon));
}

Engine::UiRect* GrowUpScreens::RectOf(Engine::Node* node) {
    return node ? node->Get<Engine::UiRect>() : nullptr;
}

void GrowUpScreens::LayTextIntoScroll(Engine::ScrollView* scroll, Engine::Label* label) {
    if (!scroll || !label) return;
    Engine::UiRect* view = RectOf(scroll->GetNode());
    Engine::UiRect* content = RectOf(label->GetNode());
    if (!view || !content) return;
    const Engine::Vec2 viewSize = view->Size();
    content->SetAnchors({0.5f, 1}, {0.5f, 1});
    content->SetPivot({0.5f, 1});
    // The label gets the view's width before it is measured, so the height below belongs to that
    // width.
    content->SetSize({viewSize.x, viewSize.y});
    const float textHeight = label->MeasuredHeight();
    // In a view 300 high, a text of 420 gives content of 420 that scrolls; a text of 200 gives
    // content of 300 that does not.
    content->SetSize({viewSize.x, std::max(textHeight, viewSize.y)});
    content->SetAnchorPos({0, 0});
    scroll->SetContent(content);
    scroll->SetAxes(false, textHeight > viewSize.y);
}

} // namespace Game
