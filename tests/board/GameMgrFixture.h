#pragma once
// A headless board scene for the manager's tests: the resource manager, the scene objects made by
// EnterBoardScene, a recorder of the board's events, and helpers that lay out small boards (written to the
// configuration folder under the names "main" and "massion") and find plain items of the shipped content.
#include "board/BoardSaveData.h"
#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/MergeTouchInput.h"
#include "core/ResMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Game::Testing {

class GameMgrFixture : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The configuration folder is relative ("./Config/"): each test writes its boards in its own folder,
        // so that tests running side by side never share a board file.
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(DataDir());
        Engine::Scene* scene = Ctx().scenes->CreateEmpty("Game");
        Ctx().scenes->SetCurrent(scene);
        scene->CreateNode("res_mgr")->Add<ResMgr>();
        ConfigMgr::Instance().Reload();
        for (ZEventType type :
             {ZEventType::OnGameShowText, ZEventType::OnStopDragEntity, ZEventType::OnStartDragEntity,
              ZEventType::OnTouchEntity, ZEventType::OnShowEntityInfo, ZEventType::RequestCheckOrdersState,
              ZEventType::OnCheckUnlockCell, ZEventType::OnRefreshCacheList}) {
            ZEventSystem::Regist(type, this, ZeventHandler::For(this, [this, type](const EventArgs& args) {
                                     events.emplace_back(type, args);
                                 }));
        }
        Mgr().EnterBoardScene();
    }

    void TearDown() override {
        Mgr().LeaveBoardScene();
        MergeGameMgr::SetHooks({});
        Mgr().dropLocked = Mgr().tapLocked = Mgr().dragLocked = false;
        Mgr().mainViewShown = false;
        Mgr().pointerOverInventory = false;
        ZEventSystem::Reset();
        for (MergeCell* cell : handCells)
            MergeCell::Release(cell);
        if (!previousFolder.empty()) std::filesystem::current_path(previousFolder);
        EngineFixture::TearDown();
    }

    static MergeGameMgr& Mgr() { return MergeGameMgr::Instance(); }

    // Events of one type recorded so far.
    std::vector<EventArgs> EventsOf(ZEventType type) const {
        std::vector<EventArgs> found;
        for (const auto& [t, args] : events)
            if (t == type) found.push_back(args);
        return found;
    }
    // The keys of the texts shown over cells.
    std::vector<std::string> ShownTexts() const {
        std::vector<std::string> keys;
        for (const EventArgs& args : EventsOf(ZEventType::OnGameShowText))
            keys.push_back(ArgAt<std::string>(args, 1));
        return keys;
    }

    // A cell made by hand on the manager's grid (for what needs no laid-out board).
    MergeCell* HandCell(int x, int y, bool open, int unlockLevel = -1, bool blocked = false) {
        auto& config = cellConfigs.emplace_back();
        if (blocked) config.set_block(true);
        if (unlockLevel >= 0) config.mutable_unlock()->set_unlocklv(unlockLevel);
        MergeCell* cell = MergeCell::Get();
        cell->Init(Mgr().Grid(), &config, x, y, y * 10 + x, open);
        handCells.push_back(cell);
        return cell;
    }
    // An item made by hand (no components, no view).
    MergeEntity* HandItem(int id, int level, MergeCell* cell) {
        MergeEntityData data;
        data.EntityId = id;
        data.EntityLv = level;
        MergeEntity* item = MergeEntity::Get();
        item->Init(Mgr().Grid(), data);
        if (cell) cell->SetEntity(item);
        return item;
    }

    // Writes a board layout of width x height open cells (the listed ones blocked or covered) as `name`.
    struct CellSpec {
        int x, y;
        bool blocked = false;
        int unlockLevel = -1;
    };
    static void WriteBoard(std::string_view name, int width, int height, const std::vector<CellSpec>& specs = {}) {
        MergeProto::MergeGridConfig config;
        config.set_width(width);
        config.set_height(height);
        for (int i = 0; i < width * height; ++i)
            config.add_cells();
        for (const CellSpec& s : specs) {
            MergeProto::MergeCellConfig* cell = config.mutable_cells(s.y * width + s.x);
            if (s.blocked) cell->set_block(true);
            if (s.unlockLevel >= 0) cell->mutable_unlock()->set_unlocklv(s.unlockLevel);
        }
        ConfigMgr::Instance().SaveGridConfig(&config, name);
    }

    // A chain of the shipped content whose first `levels` levels are plain items (no components but the
    // merge one, movable, sellable; the lowest without merge outputs); (0, 0) when there is none.
    static std::pair<int, int> PlainChain(int levels = 3) {
        const auto& items = ConfigMgr::Instance().Items;
        if (!items) return {0, 0};
        for (const auto& group : items->list()) {
            if (group.group_size() < levels) continue;
            bool plain = true;
            for (int i = 0; i < levels && plain; ++i) {
                const auto& c = group.group(i);
                plain = c.price() > 0 && !c.nomove() && !c.has_creatorcomp() && !c.has_resourcecomp() &&
                        !c.has_boxcomponentcomp() && !c.has_bubblecomp() && !c.has_deformcomp() &&
                        !c.has_boostercomp() && !c.has_mergedividecomp() && !c.has_mergeetowercomp() &&
                        !c.has_mergetimercomp() && !c.has_mergeupgradecomp();
                // The lowest level merges in the tests: no wildcard and no outputs of its own.
                if (i == 0 && plain && c.has_mergedefaultcomp())
                    plain = !c.mergedefaultcomp().universal() && !c.mergedefaultcomp().has_extraspawn() &&
                            !c.mergedefaultcomp().has_spawn();
            }
            if (plain) return {group.id(), levels};
        }
        return {0, 0};
    }

    // An item spawned on the laid-out board.
    MergeEntity* Spawn(int id, int level, int x, int y) {
        MergeProto::MergeSpawnInfoConfig info;
        info.set_id(id);
        info.set_lv(level);
        return Mgr().Grid()->SpawnAt(info, x, y, EntityCreateReason::UnKnown, 0);
    }

    std::vector<std::pair<ZEventType, EventArgs>> events;
    std::deque<MergeProto::MergeCellConfig> cellConfigs; // cells keep pointers into it
    std::filesystem::path previousFolder;
    std::vector<MergeCell*> handCells;
};

} // namespace Game::Testing
