#pragma once
// The upgrade of a building by one stage, started by the Build button of the building information screen (or
// by the building dialogue): the bubble closes, the map glides the building to the centre, the coins fly from
// the resource bar to the building and the materials are taken, and only then is the stage granted: its
// experience (which may raise the player's level, with the level's awards), and, when the stage completes its
// level, the level's energy and item award and the building's next level. Then the follow-ups in turn: the
// finish celebration of a building that reached its last level, the experience and energy flights, the
// level-up screen and the tour of the buildings the new level unlocks, the badges, the dialogue of the stage
// now to build, and with the automatic check the next building the player can afford.
//
// A stage whose cost cannot be taken (the props refuse a material or the coins, or the coin flight's screen
// cannot open) grants nothing, and whatever was taken of it is given back: the player keeps what they had.
//
// The routines run on the game's routine host, so they outlive the bubble. Every input lock and the map's busy
// flag are held by guards, released on every path, also when the routine is stopped.
#include "core/ObjectPool.h"
#include "engine/anim/Routine.h"
#include "engine/base/Math.h"
#include "proto/merge_config.pb.h"

#include <memory>
#include <optional>

namespace Game {

class BuildingUpgrade {
public:
    // The building whose stage completes its level last (it then has the dialogue skip).
    static constexpr int DialogSkipBuilding = 103;
    static constexpr int FinishDelayMs = 800;
    static constexpr int LevelGlowMs = 500;
    static constexpr int TourStepMs = 1000;
    static constexpr float CoinFlyScale = 0.35f;
    static constexpr float CoinExtraScale = 0.38f;

    // The player holds the stage's coins and each material; false for no stage.
    static bool CanAffordStage(const MergeProto::MapBuildingStageConfig* stage);

    // What one granted stage gave.
    struct Grant {
        int buildingId = 0;
        int level = 0; // after the stage
        int stage = 0; // after the stage: the one to build next
        int exp = 0;
        int energy = 0;
        bool leveledUp = false;
        bool completesLevel = false;
        std::optional<MergeProto::MergePropConfig> award;
    };
    // The state of a building now: null configurations when they are missing.
    struct Progress {
        int level = 0;
        int stage = 0;
        int levelCount = 0;
        const MergeProto::MapBuildingConfigGroup* group = nullptr;
        const MergeProto::MapBuildingConfig* levelConfig = nullptr;
        const MergeProto::MapBuildingStageConfig* stageConfig = nullptr;
        // No stage follows in the level and the level is not the last one.
        bool completesLevel = false;
    };
    static Progress ReadProgress(int buildingId);

    // Takes the stage's materials (each through the props); true when all were taken. On a refusal the ones
    // already taken are given back and false is returned.
    static bool PayMaterials(const MergeProto::MapBuildingStageConfig& stage);
    // Gives back a paid stage's coins and materials (a later part of the payment was refused).
    static void Refund(int money, const MergeProto::MapBuildingStageConfig* materials);
    // Grants the stage now to build (it was paid for): the experience and the level rise (CheckLevelUp, with its
    // awards), on a completed level its energy, item award and the next level, the saved progress, the dialogue
    // skip and the analytics. An unconfigured or finished building grants nothing (buildingId 0).
    static Grant GrantStage(int buildingId);

    // The whole upgrade of the building's next stage.
    static Engine::Routine UpgradeStageRoutine(int buildingId);
    // Pays the stage: the coins through the fly coin screen, then the materials; *paid tells the outcome.
    static Engine::Routine PayStageRoutine(int buildingId, MergeProto::MapBuildingStageConfig stage,
                                           std::shared_ptr<bool> paid);
    // The follow-ups of a granted stage.
    static Engine::Routine UpgradeRewardRoutine(Grant grant);
    // The map glides to every building that the player's current level unlocks and plays its badge's unlock.
    static Engine::Routine UnlockTourRoutine();

    // Starts UpgradeStageRoutine on the routine host.
    static void Start(int buildingId);
    // An upgrade is running (from the start until its follow-ups end).
    static bool IsRunning() { return running > 0; }

    // The building's screen point through the map's camera; zero when it is not on the map.
    static Engine::Vec3 BuildingScreenPoint(int buildingId);
    // The coin icon of the resource bar in front; zero without one.
    static Engine::Vec3 CoinIconScreenPoint();

private:
    friend class UpgradeRunning;
    static inline int running = 0;
};

} // namespace Game
