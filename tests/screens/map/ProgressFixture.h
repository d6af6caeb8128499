#pragma once
// The map screens' fixture with the game's texts (the shipped table, in the player's language) and a small town of
// test buildings in place of the map's tables.
#include "core/ObjectPool.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/canvas/UiRect.h"
#include "engine/input/Input.h"
#include "systems/language/LanguageMgr.h"
#include "systems/props/PropMgr.h"
#include "tests/screens/map/MapScreenFixture.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"

#include <google/protobuf/text_format.h>

#include <optional>
#include <string>

namespace Game::Testing {

// Building 7: two stages with a dialogue each (groups 11 and 12 of the shipped dialogue table), over two levels
// and a finished one. Building 8: one level, no dialogue. Building 9: finished from the start.
inline constexpr const char* kTestTown = R"(
Groups {
  ID: 7 NameKey: "test_house"
  List { Stages { CostMoney: 100 DialogID: 11 } Stages { CostMoney: 150 CostMaterial1: 2 Exp: 30 } }
  List { Stages { CostMoney: 300 CostMaterial1: 1 CostMaterial2: 3 DialogID: 12 } Stages { CostMoney: 400 } }
  List { }
}
Groups { ID: 8 NameKey: "test_shed" List { Stages { CostMoney: 10 } } List { } }
Groups {
  ID: 9 NameKey: "test_tower"
  List { Stages { CostMoney: 50 DialogID: 11 } }
  List { }
}
)";

inline constexpr const char* kTestTownTexts = R"(
Nodes { Key: "test_house" Translation: "Test House" Translation: "Test House" Translation: "Test House"
        Translation: "测试小屋" }
)";

class ProgressFixture : public MapScreenFixture {
protected:
    void SetUp() override {
        MapScreenFixture::SetUp();
        ConfigMgr& config = ConfigMgr::Instance();
        shippedBuildings = config.Buildings;
        shippedTexts = config.MapTexts;
        MergeProto::MapBuildingConfigGroupList town;
        ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(kTestTown, &town));
        config.Buildings = town;
        MergeProto::MapLanguage texts;
        ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(kTestTownTexts, &texts));
        config.MapTexts = texts;
        PlayerDataMgr::ResetCaches();
        UIText::SetSource([](std::string_view key) { return Localise(key); });
        UISound::SetClickPlayer([this] { ++clicks; });
    }

    void TearDown() override {
        UIMgr::Instance().CloseAllExcept({});
        StepFrames(1);
        UIText::SetSource({});
        UISound::SetClickPlayer({});
        ConfigMgr::Instance().Buildings = shippedBuildings;
        ConfigMgr::Instance().MapTexts = shippedTexts;
        MapScreenFixture::TearDown();
    }

    // The player's language (a GameLanguage value) for the tables and the screens' texts.
    static void UseLanguage(GameLanguage language) {
        SaveMgr::SetInt(PlayerDataKey::CurrentLanguage, static_cast<int>(language));
    }

    static void SetProgress(int building, int level, int stage) {
        PlayerDataMgr::SetBuildingLevel(building, level);
        PlayerDataMgr::SetBuildingStage(building, stage);
    }

    template <class V> V* OpenView(UIId id, const EventArgs& args = {}) {
        EXPECT_TRUE(UIMgr::Instance().Open(id, args));
        StepFrames(1);
        return UIMgr::Instance().GetView<V>(id);
    }

    static bool IsOpen(UIId id) { return UIMgr::Instance().IsOpen(id); }

    // A tap at the centre of a rect on the screen.
    void TapOn(Engine::UiRect* rect) {
        ASSERT_NE(rect, nullptr);
        Engine::Vec2 point;
        ASSERT_TRUE(GameUtil::ScreenPointOf(rect, point));
        Tap(point);
    }

    void PressBack() {
        Ctx().input->Script().KeyTap(Engine::Key::Escape);
        RunScript();
        StepFrames(1);
    }

    int clicks = 0;

private:
    std::optional<MergeProto::MapBuildingConfigGroupList> shippedBuildings;
    std::optional<MergeProto::MapLanguage> shippedTexts;
};

} // namespace Game::Testing
