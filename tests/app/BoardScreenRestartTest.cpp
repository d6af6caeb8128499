// The board screen after a restart of the whole game on the same data folder: the awards that waited in the
// board's cache when the game was closed are in the cache node of the top strip as soon as the screen opens
// (and again after a switch to the other board and back), and a tap drops the first of them onto the board.
#include "tests/app/SessionFixture.h"

#include "board/MergeEntity.h"
#include "core/ResMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "screens/board/UIGameCacheWidget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

struct Award {
    int id, level;
};
// Two different awards, so that the one dropped first is told apart.
constexpr Award First{1001, 2};
constexpr Award Second{1002, 0};

class BoardScreenRestartTest : public SessionFixture<> {
protected:
    BoardScreenRestartTest() : SessionFixture("merge-board-restart") {}

    static int ItemCount() {
        int n = 0;
        BoardScreenSession::Grid()->ForEachCell([&n](MergeCell* cell) { n += cell->GetEntity() ? 1 : 0; });
        return n;
    }
    static int CountOf(Award award) {
        int n = 0;
        BoardScreenSession::Grid()->ForEachCell([&](MergeCell* cell) {
            const MergeEntity* item = cell->GetEntity();
            n += item && item->Id() == award.id && item->Level() == award.level ? 1 : 0;
        });
        return n;
    }
    // The cache node as the player sees it: drawn (not scaled away), with this count and the picture of the
    // first waiting award.
    static void ExpectCacheShows(int count, Award front) {
        UIGameCacheWidget* cache = BoardScreenSession::View()->CacheWidgetView();
        ASSERT_NE(cache, nullptr);
        EXPECT_TRUE(BoardScreenSession::View()->IsTopNodeShown(TopNodeKind::Cache));
        EXPECT_FLOAT_EQ(cache->GetNode()->LocalScale().x, 1.0f);
        ASSERT_NE(cache->CountTmpu(), nullptr);
        EXPECT_EQ(cache->CountTmpu()->Text(), std::to_string(count));
        const auto* config = ConfigMgr::Instance().GetItemConfig(front.id, front.level);
        ASSERT_NE(config, nullptr);
        ASSERT_NE(cache->EntityImg(), nullptr);
        EXPECT_EQ(cache->EntityImg()->SpriteId(), ResMgr::Instance()->GetEntitySprite(config->sprite()));
    }
};

TEST_F(BoardScreenRestartTest, SavedAwardsAreShownAndTakenRightAfterARestart) {
    {
        BoardScreenSession game(Options());
        ASSERT_TRUE(game.Ready());
        for (Award award : {First, Second}) {
            MergeProto::MergeOrderEntity entity;
            entity.set_id(award.id);
            entity.set_lv(award.level);
            entity.set_count(1);
            MergeGameMgr::Instance().GiveReward(&entity, EntityCreateReason::UnKnown);
        }
        // The node springs open in under half a second.
        game.Frames(40);
        ASSERT_EQ(MergeGameMgr::Instance().GetCache()->size(), 2u);
        ExpectCacheShows(2, First);
    }

    BoardScreenSession game(Options());
    ASSERT_TRUE(game.Ready());
    ASSERT_EQ(MergeGameMgr::Instance().GetCache()->size(), 2u) << "the board's save holds the cache";
    ExpectCacheShows(2, First);

    // The other board has no cache; back on the main board the saved awards are there again.
    UIGameView* view = BoardScreenSession::View();
    view->ShowGrid("massion");
    game.Frames(5);
    EXPECT_FALSE(view->IsTopNodeShown(TopNodeKind::Cache));
    view->ShowGrid("main");
    game.Frames(40);
    ExpectCacheShows(2, First);

    // A tap on the node drops the first award onto a free cell.
    const int items = ItemCount();
    const int firsts = CountOf(First);
    Engine::UiRect* icon = view->CacheWidgetView()->IconRect();
    ASSERT_NE(icon, nullptr);
    game.Tap(icon->LocalToScreen(icon->LocalRect().Center()));
    game.Frames(60);
    EXPECT_EQ(ItemCount(), items + 1);
    EXPECT_EQ(CountOf(First), firsts + 1);
    ASSERT_EQ(MergeGameMgr::Instance().GetCache()->size(), 1u);
    ExpectCacheShows(1, Second);
}

} // namespace
} // namespace Game::Testing
