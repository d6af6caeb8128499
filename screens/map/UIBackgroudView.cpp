/*
 * Picks the background texture, puts it on the image and scales the image's node to cover the
 * screen. Bind finds the node and its image, which RefreshBackground needs. The refresh runs from
 * OnShow and from the event that the controller listens to between OnOpened and OnClosed.
 */
#include "screens/map/UIBackgroudView.h"

#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "core/ResMgr.h"
#include "core/ZEventSystem.h"
#include "engine/canvas/TextureImage.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "ui/UIBindings.h"

#include <algorithm>
#include <string>

namespace Game {

void UIBackgroudView::Bind() {
    bgRect = UIBindings::Find(GetNode(), BackgroundPaths::Background);
    if (Engine::Node* node = bgRect.Get()) bgImage = node->GetOrAdd<Engine::TextureImage>();
}

void UIBackgroudView::Unbind() {
    bgRect.Reset();
    bgImage.Reset();
}

void UIBackgroudView::OnShow() {
    RefreshBackground();
}

void UIBackgroudView::RefreshBackground() {
    Engine::Node* rect = bgRect.Get();
    Engine::TextureImage* image = bgImage.Get();
    if (!rect || !image) return;
    ResMgr* res = ResMgr::Instance();
    int texture = res ? res->ExternalBackGround() : -1;
    if (texture < 0 && res) {
        // The board's name is asked for only while a grid exists.
        std::string board = MergeGameMgr::Instance().Grid() ? MergeGameMgr::Instance().BoardName() : std::string();
        if (board.empty()) board = "main";
        texture = res->GetTexture("bg", board);
    }
    image->SetTextureId(texture);
    // The image has already been given the negative id; only the scaling is skipped.
    if (texture < 0) return;
    const Engine::UiRect* screen = GetNode()->Get<Engine::UiRect>();
    if (!screen) return;
    const float scale = CoverScale(screen->Size());
    rect->SetLocalScale({scale, scale, 1});
}

// The larger ratio wins, so the picture may overflow one side but leaves no gap: 1440 x 2400 gives
// max(1.33, 1) = 1.33, a picture 3200 high.
float UIBackgroudView::CoverScale(Engine::Vec2 screenSize) {
    return std::max(screenSize.x / DesignWidth, screenSize.y / DesignHeight);
}

void UIBackgroundController::OnOpened() {
    ZEventSystem::Regist(ZEventType::OnRefreshBackGround, this, ZeventHandler::For(this, [this](const EventArgs&) {
                             if (UIBackgroudView* v = GetView()) v->RefreshBackground();
                         }));
}

void UIBackgroundController::OnClosed() {
    // Uses the same event type and owner as the registration in OnOpened.
    ZEventSystem::Unregist(ZEventType::OnRefreshBackGround, this);
}

} // namespace Game
