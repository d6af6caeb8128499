// The map built from the shipped tables: its templates, the ground laid without gaps, the buildings, the
// decorations by building level, the fog and the pools of a rebuild.
#include "tests/map/MapFixture.h"

#include "core/ParticleMgr.h"
#include "engine/input/HitBox.h"
#include "engine/io/Assets.h"
#include "engine/io/Files.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteVisual.h"
#include "engine/text/WorldLabel.h"

#include <algorithm>
#include <map>
#include <set>

namespace Game::Testing {
namespace {

class MapBuildTest : public MapFixture {};

TEST_F(MapBuildTest, EveryMapTemplateIsValid) {
    for (const char* name : {"MERGE_MAP", "MERGE_MAP_TILE", "MERGE_MAP_BUILDING", "MERGE_MAP_DECORATE", "MERGE_MAP_HUD",
                             "MERGE_MAP_UNKNOWN_AREA", "EFFECT_BUILDING_FIN", "EFFECT_BUILDING_CLOUD_IDLE"}) {
        SCOPED_TRACE(name);
        for (const auto& problem : Ctx().templates->Validate(name))
            ADD_FAILURE() << problem;
    }
}

TEST_F(MapBuildTest, TheGroundIsLaidEdgeToEdgeOverTheWholeMap) {
    BuildMap();
    const Engine::Vec2 size = Map().GetMapSize();
    EXPECT_NEAR(size.x, 6 * 15.43f, 1e-3f);
    EXPECT_NEAR(size.y, 4 * 15.43f, 1e-3f);
    ASSERT_EQ(Map().Tiles().size(), 24u);
    // Each tile's drawn rectangle, in map units: together they must cover the map exactly, with no gap or overlap.
    float area = 0;
    std::set<std::pair<int, int>> cells;
    for (const MapTile& tile : Map().Tiles()) {
        ASSERT_TRUE(tile.sprite && tile.sprite->SpriteId() >= 0) << "a tile without its picture";
        const Engine::Vec2 drawn = tile.sprite->DrawnSize();
        EXPECT_NEAR(drawn.x, 15.43f, 1e-4f);
        EXPECT_NEAR(drawn.y, 15.43f, 1e-4f);
        const Engine::Vec3 p = tile.node->LocalPosition();
        const float left = p.x - drawn.x / 2 + size.x / 2, top = size.y / 2 - (p.y + drawn.y / 2);
        // Left and top edges fall on whole blocks.
        const float column = left / 15.43f, row = top / 15.43f;
        EXPECT_NEAR(column, std::round(column), 1e-4f);
        EXPECT_NEAR(row, std::round(row), 1e-4f);
        cells.insert({static_cast<int>(std::round(column)), static_cast<int>(std::round(row))});
        area += drawn.x * drawn.y;
        // The block's picture is the one named for its place: x across, y down from the top left.
        EXPECT_EQ(SpriteNameOf(tile.sprite->SpriteId()), "map_bg_" + std::to_string(static_cast<int>(std::round(column))) + "_" +
                                   std::to_string(static_cast<int>(std::round(row))));
    }
    EXPECT_EQ(cells.size(), 24u);
    EXPECT_NEAR(area, size.x * size.y, 1e-2f);
}

TEST_F(MapBuildTest, EveryBuildingShowsThePictureOfItsLevel) {
    PlayerDataMgr::SetBuildingLevel(103, 1);
    PlayerDataMgr::SetBuildingLevel(108, 2);
    BuildMap();
    ASSERT_EQ(Map().Buildings().size(), 9u);
    const std::map<int, std::string> expected = {{99, "bakery_0"},      {103, "hut_1"},     {101, "garden_0"},
                                                 {108, "market_2"},     {102, "teahouse_0"}, {104, "lighthouse_0"},
                                                 {105, "workshop_0"},   {106, "terrace_0"}, {107, "townhall_0"}};
    for (const auto& [id, picture] : expected) {
        SCOPED_TRACE(id);
        MergeMapBuilding* building = Map().FindBuilding(id);
        ASSERT_TRUE(building);
        ASSERT_TRUE(building->CurBuilding());
        EXPECT_EQ(SpriteNameOf(building->CurBuilding()->SpriteId()), picture);
        const auto* group = ConfigMgr::Instance().GetBuildingGroup(id);
        EXPECT_EQ(building->GetNode()->LocalPosition(), (Engine::Vec3{group->x(), group->y(), 0}));
        EXPECT_EQ(building->CurBuilding()->SortOrder(), group->order());
        ASSERT_TRUE(building->CurCollider());
        EXPECT_TRUE(building->CurCollider()->IsEnabled());
    }
    EXPECT_EQ(Map().FindBuilding(1234), nullptr);
}

// The scaffold stands for the ruin under repair: the first level once a stage of it is built, never a later one.
TEST_F(MapBuildTest, TheScaffoldShowsWhileTheFirstLevelIsUnderWay) {
    struct Case {
        int level, stage;
        const char* picture;
    };
    const Case cases[] = {{0, 0, "hut_0"}, {0, 1, "hut_scaffold"}, {0, 2, "hut_scaffold"},
                          {1, 0, "hut_1"}, {1, 2, "hut_1"},        {2, 0, "hut_2"}};
    BuildMap();
    MergeMapBuilding* hut = Map().FindBuilding(103);
    ASSERT_TRUE(hut);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " stage " << c.stage);
        PlayerDataMgr::SetBuildingLevel(103, c.level);
        PlayerDataMgr::SetBuildingStage(103, c.stage);
        hut->Refresh();
        EXPECT_EQ(SpriteNameOf(hut->CurBuilding()->SpriteId()), c.picture);
    }
    // A level beyond the list: no picture and no tap area.
    PlayerDataMgr::SetBuildingLevel(103, 7);
    hut->Refresh();
    EXPECT_EQ(hut->CurBuilding()->SpriteId(), -1);
    EXPECT_FALSE(hut->CurCollider()->IsEnabled());
}

TEST_F(MapBuildTest, DecorationsAreSwitchedByTheirBuildingsLevel) {
    BuildMap();
    auto shown = [](std::string_view res) {
        for (const DecorateEntry& d : Map().Decorates())
            if (d.config && d.config->res() == res) return d.node->IsActiveSelf();
        ADD_FAILURE() << "no decoration " << res;
        return false;
    };
    // At the start: the bakery's rubble and the palms, nothing that a repair brings.
    EXPECT_TRUE(shown("rubble"));
    EXPECT_TRUE(shown("palms"));
    for (const char* later : {"boats", "bunting", "beam", "flowerpots"})
        EXPECT_FALSE(shown(later)) << later;

    // The rubble goes with the bakery's first level; the market's bunting needs its second.
    struct Case {
        int building, level;
        const char* res;
        bool shown;
    };
    const Case cases[] = {{99, 1, "rubble", false}, {103, 1, "boats", true}, {108, 1, "bunting", false},
                          {108, 2, "bunting", true}, {104, 2, "beam", true}, {106, 1, "flowerpots", true}};
    for (const Case& c : cases) {
        PlayerDataMgr::SetBuildingLevel(c.building, c.level);
        Map().RefreshDecorates();
        EXPECT_EQ(shown(c.res), c.shown) << c.res << " at level " << c.level;
    }
    // A decoration of no building keeps its visibility.
    EXPECT_TRUE(shown("palms"));
}

// InitShow false and switch levels [2, 4]: hidden at level 0, shown at 1 and 2, hidden from 3 on.
TEST_F(MapBuildTest, EverySwitchLevelFlipsADecoration) {
    BuildMap();
    MergeProto::MapDecorateConfig config;
    config.set_buildingid(103);
    config.set_initshow(false);
    config.add_switchbuildinglvlist(2);
    config.add_switchbuildinglvlist(4);
    config.set_res("boats");
    Map().PlaceDecorates({&config});
    ASSERT_TRUE(Map().Decorates()[0].node->IsActiveSelf());
    const bool expected[] = {false, true, true, false, false};
    for (int level = 0; level < 5; ++level) {
        PlayerDataMgr::SetBuildingLevel(103, level);
        Map().RefreshDecorates();
        EXPECT_EQ(Map().Decorates()[0].node->IsActiveSelf(), expected[level]) << "level " << level;
    }
    // The spare decoration objects are hidden, not destroyed.
    ASSERT_EQ(Map().Decorates().size(), 6u);
    for (std::size_t i = 1; i < Map().Decorates().size(); ++i)
        EXPECT_FALSE(Map().Decorates()[i].node->IsActiveSelf());
}

TEST_F(MapBuildTest, TheFogLiesOverTheUnknownCoastWithItsText) {
    SaveMgr::SetInt(PlayerDataKey::CurrentLanguage, 3);
    BuildMap();
    MergeMapUnknownArea* fog = Map().UnknownArea();
    ASSERT_TRUE(fog);
    EXPECT_EQ(fog->Trans()->LocalPosition(), (Engine::Vec3{36, 24, 0}));
    ASSERT_TRUE(fog->Spr() && fog->Tmp());
    EXPECT_EQ(SpriteNameOf(fog->Spr()->SpriteId()), "unknown_area");
    EXPECT_EQ(fog->Spr()->SortOrder(), 20);
    EXPECT_EQ(fog->Tmp()->DrawSortOrder(), 21);
    EXPECT_EQ(fog->Tmp()->Text(), "雾气之外还有海岸。");
    SaveMgr::SetInt(PlayerDataKey::CurrentLanguage, 0);
    Map().RefreshHudTexts();
    EXPECT_EQ(fog->Tmp()->Text(), "More coast lies beyond the fog.");
}

TEST_F(MapBuildTest, ARebuildWithFewerBuildingsHidesTheSpareOnes) {
    BuildMap();
    std::vector<const MergeProto::MapBuildingConfigGroup*> two = {ConfigMgr::Instance().GetBuildingGroup(99),
                                                                 ConfigMgr::Instance().GetBuildingGroup(101)};
    Engine::Node* third = Map().Buildings()[2]->GetNode();
    Map().PlaceBuildings(two);
    StepFrames(1);
    EXPECT_EQ(Map().Buildings().size(), 9u);
    EXPECT_FALSE(third->IsDestroyed());
    EXPECT_FALSE(third->IsActiveSelf());
    EXPECT_TRUE(Map().Buildings()[1]->GetNode()->IsActiveSelf());
    EXPECT_EQ(Map().Buildings()[1]->BuildingId(), 101);
}

// The finish effect plays at the centre of the building's tap area, under the buildings, on the map's layers, scaled
// by the larger side of the tap area over 5.
TEST_F(MapBuildTest, TheFinishEffectPlaysOverTheBuilding) {
    BuildMap();
    const int before = ParticleMgr::Instance().LiveCount();
    Map().PlayFinishEffect(99, 0);
    ASSERT_EQ(ParticleMgr::Instance().LiveCount(), before + 1);
    Engine::Node* effect = nullptr;
    for (int i = 0; i < Map().BuildingRoot()->ChildCount(); ++i)
        if (Map().BuildingRoot()->Child(i)->Name().starts_with("EFFECT_BUILDING_FIN")) effect = Map().BuildingRoot()->Child(i);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->LocalPosition(), (Engine::Vec3{-6, -8 + 3.5f, 0}));
    EXPECT_FLOAT_EQ(effect->LocalScale().x, 9.f / 5.f);
    EXPECT_EQ(effect->Layer(), Map().MapRoot()->Layer());
    auto* emitter = effect->Get<Engine::ParticleEmitter>();
    ASSERT_TRUE(emitter);
    EXPECT_EQ(emitter->SortLayerName(), "MapParticle");
    // Three seconds later it has gone back to its pool.
    RunFor(3.2);
    EXPECT_EQ(ParticleMgr::Instance().LiveCount(), before);
    // An unknown building plays nothing.
    Map().PlayFinishEffect(4242, 0);
    EXPECT_EQ(ParticleMgr::Instance().LiveCount(), before);
}

TEST_F(MapBuildTest, DestroyForgetsTheMapAndInitBuildsItAgain) {
    BuildMap();
    Engine::Node* first = Map().MapInstance();
    Map().Destroy();
    EXPECT_FALSE(Map().IsBuilt());
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_TRUE(Map().Tiles().empty() && Map().Buildings().empty() && Map().Huds().empty());
    EXPECT_EQ(Map().UnknownArea(), nullptr);
    EXPECT_EQ(ZEventSystem::HandlerCount(ZEventType::OnPropChange), 0);
    BuildMap();
    EXPECT_EQ(Map().Buildings().size(), 9u);
    EXPECT_EQ(ZEventSystem::HandlerCount(ZEventType::OnPropChange), 1);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

// The map's objects can go without Destroy (the game stopped and started again in one process, its scene gone
// with it): the next Init forgets them and builds every object afresh.
TEST_F(MapBuildTest, InitAfterTheMapWentWithItsSceneBuildsEveryObjectAfresh) {
    BuildMap();
    Map().MapInstance()->Destroy();
    StepFrames(1);
    ASSERT_FALSE(Map().IsBuilt());
    BuildMap();
    ASSERT_EQ(Map().Buildings().size(), 9u);
    for (const auto& building : Map().Buildings()) {
        ASSERT_TRUE(building);
        EXPECT_TRUE(building->GetNode()->IsActiveSelf());
    }
    EXPECT_TRUE(Map().FindBuilding(99));
    for (const MapTile& tile : Map().Tiles())
        EXPECT_TRUE(tile.node && tile.sprite);
    for (const auto& hud : Map().Huds())
        EXPECT_TRUE(hud);
    EXPECT_FALSE(Map().Huds().empty());
    for (const DecorateEntry& entry : Map().Decorates())
        EXPECT_TRUE(entry.node);
    EXPECT_TRUE(Map().UnknownArea());
    EXPECT_EQ(ZEventSystem::HandlerCount(ZEventType::OnPropChange), 1);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

} // namespace
} // namespace Game::Testing
