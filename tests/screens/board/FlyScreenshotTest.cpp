// A picture of the board screen's flying icons in mid-flight at 720 x 1280, drawn by the software renderer, to
// be looked at by eye: award items on their way to the cache icon, a coin to the coin counter, an item to its
// counter, experience icons leaving the bar, and a landed item's burst. It goes to $MERGE_UI_SHOT_DIR, else
// ./ui-shots (under build/tests when run by ctest): fly-icons.png.
#include "core/config/ConfigMgr.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "screens/board/UIGameEntityFlyWidget.h"
#include "screens/board/UIGameFlyIcons.h"
#include "screens/board/UIGameScreenParts.h"
#include "ui/UITopWidget.h"

#include "tests/ui/UiShooter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;
using Engine::Vec2;

// A marked rectangle: where the icons fly from and to.
Engine::UiRect* Block(Engine::Node* parent, std::string name, Vec2 pos, Vec2 size, const char* sprite) {
    Engine::Node* node = parent->CreateChild(std::move(name));
    auto* rect = node->GetOrAdd<Engine::UiRect>();
    rect->SetSizeOffset(size);
    rect->SetAnchorPos(pos);
    auto* image = node->GetOrAdd<Engine::Image>();
    image->SetSprite(sprite);
    image->SetColor({1, 1, 1, 0.6f});
    return rect;
}

TEST(FlyScreenshotTest, IconsInMidFlight) {
    const fs::path data = Engine::Testing::MakeTempDir("merge-fly-shot");
    const fs::path dir = ShotDir();
    fs::create_directories(dir);
    {
        UiShooter s(data);
        ASSERT_TRUE(s.Start());
        s.RunFor(0.1);
        Engine::UiRect* middle = UIViewRoot::Instance()->MiddleCanvas();
        ASSERT_NE(middle, nullptr);

        Engine::Node* screenNode = middle->GetNode()->CreateChild("ui_game");
        auto* screen = screenNode->GetOrAdd<Engine::UiRect>();
        screen->SetAnchors({0, 0}, {1, 1});
        screen->SetSizeOffset({0, 0});
        UIGameScreenParts parts;
        parts.owner = screen;
        parts.canvas = middle->GetNode()->Get<Engine::Canvas>();
        parts.screenRect = screen;
        Engine::Node* bar = screenNode->CreateChild("top_widget");
        bar->GetOrAdd<Engine::UiRect>()->SetSizeOffset({720, 84});
        bar->GetOrAdd<Engine::UiRect>()->SetAnchorPos({0, 598});
        parts.topWidget = bar->GetOrAdd<UITopWidget>();
        Engine::UiRect* exp = Block(bar, "ui_top_exp_rect", {-270, 0}, {150, 64}, "SPRITE_COMMON_EXP");
        Block(exp->GetNode(), "exp_rect", {-40, 0}, {64, 64}, "SPRITE_COMMON_EXP");
        Block(bar, "ui_top_energy_rect", {-60, 0}, {150, 64}, "SPRITE_COMMON_ENERGY");
        Block(bar, "ui_top_money_rect", {130, 0}, {150, 64}, "SPRITE_COMMON_MONEY");
        parts.cacheIcon = Block(screenNode, "cache_icon", {300, 420}, {96, 96}, "SPRITE_COMMON_NULL");
        Engine::UiRect* order = Block(screenNode, "order_node", {-180, 420}, {150, 168}, "SPRITE_COMMON_NULL");
        Engine::Node* showNode = screenNode->CreateChild("show_rect");
        auto* show = showNode->GetOrAdd<Engine::UiRect>();
        show->SetAnchors({0, 0}, {1, 1});
        show->SetSizeOffset({0, 0});
        parts.showRect = show;
        parts.itemFlyScale = 1.0f;
        auto icons = std::make_unique<UIGameFlyIcons>(parts);

        // An item of the shipped content with a picture of its own.
        int itemId = 0;
        if (const auto& items = ConfigMgr::Instance().Items) {
            for (const auto& group : items->list())
                if (!itemId && group.group_size() > 3 && group.group(2).has_mergedefaultcomp()) itemId = group.id();
        }
        ASSERT_NE(itemId, 0);
        icons->FlyAwardToCache(itemId, 2, 3, order, 0.8f);
        icons->FlyCoin(PropType::Money, order, 0.8f);
        const Vec2 boardPoint = show->LocalToScreen({-100, -200});
        icons->FlyPropFromBoard({boardPoint.x, boardPoint.y, 0}, itemId, 1, PropType::Energy, 5);
        UIGameEntityFlyWidget* landed = icons->TakeFlyWidget();
        ASSERT_NE(landed, nullptr);
        landed->GetNode()->Get<Engine::UiRect>()->SetAnchorPos({120, -380});
        landed->SetBurst(true);
        s.RunFor(0.15);
        EXPECT_TRUE(s.Shot(dir / "fly-icons.png"));
        s.RunFor(2.0);
        icons.reset();
        s.Frames(1);
    }
    EXPECT_TRUE(fs::exists(dir / "fly-icons.png"));
    std::error_code ec;
    fs::remove_all(data, ec);
}

} // namespace
} // namespace Game::Testing
