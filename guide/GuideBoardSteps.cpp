// The steps on the board itself: merge, produce, select, drag into the bag.
//
// A step registers what it asks of the board (the guided items, the produce override, the tap-only, no-drop and
// select-only locks) through a BoardLocks guard, which undoes exactly that however the step ends: its own end, an
// early end when its items are missing or the board went away, or a stop of the routine (a scene switch, a
// restart), since a stopped routine destroys its frame. The guide screen a step opened is taken down the same way.
#include "guide/GuideMgr.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "core/Log.h"
#include "core/RoutineTask.h"
#include "core/UIId.h"
#include "core/ZEventSystem.h"
#include "core/config/MergeProtoUtils.h"
#include "engine/app/Context.h"
#include "engine/base/Random.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "screens/board/UIGameView.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Game {

namespace {

MergeGameMgr& Board() {
    return MergeGameMgr::Instance();
}

// The guide's wish for the board as the board keeps it: (id, stored level, bubble 1 or 0); all 0 for none.
std::array<int, 3> OverrideOf(std::string_view text) {
    if (text.empty()) return {0, 0, 0};
    const MergeProto::MergeOrderEntity item = MergeProto::MakeOrderEntity(text);
    return {item.id(), item.lv(), item.hasbubble() ? 1 : 0};
}

// The parameter split at "|": the item, then the optional produce override.
std::pair<std::string, std::string> SplitParam(std::string_view param) {
    const std::size_t bar = param.find('|');
    if (bar == std::string_view::npos) return {std::string(param), {}};
    return {std::string(param.substr(0, bar)), std::string(param.substr(bar + 1))};
}

// The first free item (on an open cell, neither disabled nor in a bubble) of that id and level, in cell order.
MergeEntity* FirstFree(const MergeGrid& grid, int id, int level, const MergeEntity* except = nullptr) {
    MergeEntity* found = nullptr;
    grid.ForEachUsableEntity(
        [&](MergeEntity* item) {
            if (!found && item != except && item->Id() == id && item->Level() == level) found = item;
        },
        false, false);
    return found;
}

// The merge partner: any item on an open cell, not in a bubble, not the source, of the same id and level (a
// disabled one is accepted).
MergeEntity* Partner(const MergeGrid& grid, const MergeEntity* source) {
    MergeEntity* found = nullptr;
    grid.ForEachCell([&](MergeCell* cell) {
        MergeEntity* item = cell->GetEntity();
        if (!found && item && item != source && cell->IsOpen() && !item->InBubble() && item->Id() == source->Id() &&
            item->Level() == source->Level())
            found = item;
    });
    return found;
}

// An item is kept by its unique id across frames: a merged or sold item goes back to its pool, and the pool may
// hand the same object to another item.
struct Tracked {
    std::string guid;
    MergeEntity* Get() const {
        MergeGrid* grid = Board().Grid();
        return grid ? grid->FindEntityByGuid(guid) : nullptr;
    }
    MergeCell* Cell() const {
        MergeEntity* item = Get();
        return item ? item->Cell() : nullptr;
    }
};

// What a step set on the board, undone when it ends however it ends; also the report flags it waits on.
class BoardLocks {
public:
    explicit BoardLocks(std::vector<bool*> waitedFlags) : flags(std::move(waitedFlags)) { ClearFlags(); }
    ~BoardLocks() { Release(); }
    BoardLocks(const BoardLocks&) = delete;
    BoardLocks& operator=(const BoardLocks&) = delete;

    void Guide(MergeEntity* item) {
        Board().AddGuideEntity(item);
        items = true;
    }
    void Override(std::array<int, 3> value) {
        Board().guideSpawnOverride = value;
        spawnOverride = true;
    }
    void TapOnly() {
        Board().dragLocked = true;
        tapOnly = true;
    }
    void NoDrop() {
        Board().dropLocked = true;
        noDrop = true;
    }
    void SelectOnly() {
        Board().tapLocked = true;
        selectOnly = true;
    }
    void Release() {
        ClearFlags();
        if (!MergeGameMgr::HasInstance()) return;
        MergeGameMgr& board = Board();
        if (items) board.ClearGuideEntities();
        if (spawnOverride) board.guideSpawnOverride = {0, 0, 0};
        if (tapOnly) board.dragLocked = false;
        if (noDrop) board.dropLocked = false;
        if (selectOnly) board.tapLocked = false;
        items = spawnOverride = tapOnly = noDrop = selectOnly = false;
    }

private:
    void ClearFlags() {
        for (bool* flag : flags)
            *flag = false;
    }
    std::vector<bool*> flags;
    bool items = false;
    bool spawnOverride = false;
    bool tapOnly = false;
    bool noDrop = false;
    bool selectOnly = false;
};

// Takes the guide screen down when the step ends, unless the game itself is going away.
class GuideScreenOwner {
public:
    GuideScreenOwner() = default;
    ~GuideScreenOwner() {
        if (RoutineHost::Existing()) GuideMgr::CloseGuideScreen();
    }
    GuideScreenOwner(const GuideScreenOwner&) = delete;
    GuideScreenOwner& operator=(const GuideScreenOwner&) = delete;
};

// The board the step started on is gone: the board scene was left or another board is shown, or the board screen
// that was open under the step has closed.
class BoardWatch {
public:
    BoardWatch() : grid(Board().Grid()), screenOpen(UIMgr::Instance().IsOpen(UIId::Game)) {}
    bool Gone(const GuideMgr::Guide& guide) const {
        const bool gone = Board().Grid() != grid || (screenOpen && !UIMgr::Instance().IsOpen(UIId::Game));
        if (gone) Log::Warn("GuideMgr: the board under guide {0} went away; the step ends", guide.id());
        return gone;
    }

private:
    const MergeGrid* grid;
    bool screenOpen;
};

Engine::Vec3 ScreenPoint(const MergeCell* cell) {
    return Engine::Vec3(Board().CellToScreen(cell), 0);
}

// The item of a produce or select step, by its id, level and bubble state, on any cell; logged
// when the parameter names none.
MergeEntity* SpecifiedItem(const std::string& param) {
    MergeGrid* grid = Board().Grid();
    if (!grid || param.empty()) return nullptr;
    const MergeProto::MergeOrderEntity spec = MergeProto::MakeOrderEntity(param);
    MergeEntity* item = grid->FindEntityForOrder(spec.id(), spec.lv(), spec.hasbubble());
    if (!item) Log::Warn("没找到spawnEntity, id {0} lv {1} hasBubble {2}", spec.id(), spec.lv(), spec.hasbubble());
    return item;
}

// The tapping hand on the item's own cell; whether the guide is up (false without a cell: tried again later).
bool ShowTouchOnCell(GuideMgr& mgr, const GuideMgr::Guide& guide, MergeCell* cell) {
    if (!cell) return false;
    const auto [topLeft, bottomRight] = mgr.GetCellsRect(cell, cell);
    mgr.ShowBoardGuide(guide, GuideKind::EntityTouch, ScreenPoint(cell), {}, topLeft, bottomRight);
    return GuideMgr::GuideScreenShown();
}

} // namespace

Engine::Routine GuideMgr::RunMergeStep(Guide guide) {
    MergeGrid* grid = Board().Grid();
    if (!grid) co_return;
    const auto [sourceText, overrideText] = SplitParam(guide.guideparam());
    const MergeProto::MergeOrderEntity spec = MergeProto::MakeOrderEntity(sourceText);
    MergeEntity* source = FirstFree(*grid, spec.id(), spec.lv());
    MergeEntity* partner = source ? Partner(*grid, source) : nullptr;
    if (!source || !partner) {
        Log::Warn("没找到fromEntity, id {0} lv {1}", spec.id(), spec.lv());
        co_return;
    }
    BoardLocks locks({&dragPaused, &mergeDone});
    GuideScreenOwner screen;
    const BoardWatch watch;
    locks.Guide(source);
    locks.Guide(partner);
    locks.Override(OverrideOf(overrideText));
    const Tracked from{source->Guid()};
    const Tracked to{partner->Guid()};
    bool shown = false;
    while (true) {
        if (dragPaused) {
            if (shown) CloseGuideScreen();
            shown = false;
        } else if (!shown) {
            MergeCell* a = from.Cell();
            MergeCell* b = to.Cell();
            if (a && b) {
                const auto [topLeft, bottomRight] = GetCellsRect(a, b);
                ShowBoardGuide(guide, GuideKind::EntityMerge, ScreenPoint(a), ScreenPoint(b), topLeft, bottomRight);
                shown = GuideScreenShown();
            } else {
                shown = true;
            }
        }
        if (mergeDone) break;
        if (watch.Gone(guide)) co_return;
        co_await Engine::WaitFrame();
    }
}

Engine::Routine GuideMgr::RunSpawnStep(Guide guide) {
    MergeGrid* grid = Board().Grid();
    if (!grid) co_return;
    const auto [generatorText, overrideText] = SplitParam(guide.guideparam());
    const MergeProto::MergeOrderEntity spec = MergeProto::MakeOrderEntity(generatorText);
    MergeEntity* generator = FirstFree(*grid, spec.id(), spec.lv());
    if (!generator) {
        Log::Warn("没找到spawnEntity, id {0} lv {1}", spec.id(), spec.lv());
        co_return;
    }
    BoardLocks locks({&dragPaused, &spawnDone});
    GuideScreenOwner screen;
    const BoardWatch watch;
    locks.Guide(generator);
    locks.Override(OverrideOf(overrideText));
    locks.TapOnly();
    const Tracked tracked{generator->Guid()};
    bool shown = false;
    while (true) {
        if (dragPaused) {
            if (shown) CloseGuideScreen();
            shown = false;
        } else if (!shown) {
            if (MergeCell* cell = tracked.Cell()) {
                // The 3 x 3 block around the generator, cut at the board's edges.
                const int x0 = std::clamp(cell->X() - 1, 0, grid->Width() - 1);
                const int x1 = std::clamp(cell->X() + 1, 0, grid->Width() - 1);
                const int y0 = std::clamp(cell->Y() + 1, 0, grid->Height() - 1);
                const int y1 = std::clamp(cell->Y() - 1, 0, grid->Height() - 1);
                const auto [topLeft, bottomRight] = GetCellsRect(grid->GetCell(x0, y0), grid->GetCell(x1, y1));
                ShowBoardGuide(guide, GuideKind::EntityTouch, ScreenPoint(cell), {}, topLeft, bottomRight);
                shown = GuideScreenShown();
            }
        }
        if (spawnDone) {
            Log::Info("compelte guide spawn");
            break;
        }
        if (watch.Gone(guide)) co_return;
        co_await Engine::WaitFrame();
    }
}

Engine::Routine GuideMgr::RunProduceStep(Guide guide) {
    MergeEntity* item = SpecifiedItem(guide.guideparam());
    if (!item) co_return;
    BoardLocks locks({&spawnDone});
    GuideScreenOwner screen;
    const BoardWatch watch;
    locks.Guide(item);
    locks.TapOnly();
    const Tracked tracked{item->Guid()};
    bool shown = false;
    while (true) {
        if (!shown) {
            shown = ShowTouchOnCell(*this, guide, tracked.Cell());
        }
        if (spawnDone) {
            Log::Info("compelte guide double tap");
            break;
        }
        if (watch.Gone(guide)) co_return;
        co_await Engine::WaitFrame();
    }
}

Engine::Routine GuideMgr::RunSelectStep(Guide guide) {
    MergeEntity* item = SpecifiedItem(guide.guideparam());
    if (!item) co_return;
    BoardLocks locks({});
    GuideScreenOwner screen;
    const BoardWatch watch;
    locks.TapOnly();
    const Tracked tracked{item->Guid()};
    bool shown = false;
    while (true) {
        MergeEntity* selected = Board().SelectedEntity();
        if (selected && selected == tracked.Get()) {
            Log::Info("compelte guide double tap");
            co_return;
        }
        if (!shown) {
            shown = ShowTouchOnCell(*this, guide, tracked.Cell());
        }
        if (watch.Gone(guide)) co_return;
        co_await Engine::WaitFrame();
    }
}

Engine::Routine GuideMgr::RunBagStep(Guide guide) {
    MergeGrid* grid = Board().Grid();
    if (!grid) co_return;
    UIMgr& ui = UIMgr::Instance();
    if (!ui.GetCtrl(UIId::Game)) co_return;
    for (const UIControllerBase* ctrl = ui.GetCtrl(UIId::Game); ctrl && (!ctrl->isOpen || ctrl->isBusy);
         ctrl = ui.GetCtrl(UIId::Game))
        co_await Engine::WaitFrame();
    grid = Board().Grid();
    if (!grid) co_return;

    const MergeProto::MergeOrderEntity spec = MergeProto::MakeOrderEntity(guide.guideparam());
    MergeEntity* item = nullptr;
    if (spec.id() > 0) {
        item = FirstFree(*grid, spec.id(), spec.lv());
        if (!item) Log::Warn("没找到guideEntity, id {0} lv {1}", spec.id(), spec.lv());
    }
    if (!item) {
        std::vector<MergeEntity*> plain, all;
        grid->ForEachUsableEntity(
            [&](MergeEntity* each) {
                all.push_back(each);
                if (!each->CreatorComp()) plain.push_back(each);
            },
            false, false);
        const std::vector<MergeEntity*>& pool = plain.empty() ? all : plain;
        if (!pool.empty())
            item = pool[static_cast<std::size_t>(Engine::Ctx().random->Int(0, static_cast<int>(pool.size())))];
    }
    if (!item) {
        Log::Warn("找不到引导实体");
        co_return;
    }
    UIGameView* view = ui.GetView<UIGameView>(UIId::Game);
    Engine::UiRect* bag = view && view->BagBtn() ? view->BagBtn()->GetNode()->Get<Engine::UiRect>() : nullptr;
    if (!bag) {
        Log::Warn("GuideMgr.RunBagStep: the board screen has no bag button");
        co_return;
    }

    BoardLocks locks({&dragPaused, &bagDropDone});
    GuideScreenOwner screen;
    const BoardWatch watch;
    locks.Guide(item);
    locks.NoDrop();
    locks.SelectOnly();
    const Tracked tracked{item->Guid()};
    const Engine::Ref<Engine::UiRect> bagRect(bag);

    // The hand drags from the item to the bag; the hole runs from the bag label's corner to the item cell's far
    // corner.
    auto show = [&]() -> bool {
        MergeCell* cell = tracked.Cell();
        UIGameView* board = UIMgr::Instance().GetView<UIGameView>(UIId::Game);
        if (!cell || !bagRect || !board) return false;
        Engine::Vec2 bagPoint, labelPoint;
        GameUtil::ScreenPointOf(bagRect.Get(), bagPoint);
        GameUtil::ScreenPointOf(board->BagLbPosRect(), labelPoint);
        const auto [topLeft, bottomRight] = GetCellsRect(cell, cell);
        GuideParam param = BaseParam(guide);
        param.kind = GuideKind::EntityMerge;
        param.handFrom = ScreenPoint(cell);
        param.handTo = Engine::Vec3(bagPoint, 0);
        param.areaTopLeft = Engine::Vec3(labelPoint.x, topLeft.y, 0);
        param.areaBottomRight = Engine::Vec3(bottomRight.x, labelPoint.y, 0);
        OpenGuideScreen(param);
        ZEventSystem::Dispatch(ZEventType::OnGridGuideShowUI, Args(bagRect.Get()));
        return GuideScreenShown();
    };

    if (!guide.force()) {
        // A soft guide: shown once, over when its screen closes (at the player's first touch).
        while (!show()) {
            if (!tracked.Cell()) {
                Log::Warn("GuideMgr.RunBagStep: the guided item left the board");
                co_return;
            }
            if (watch.Gone(guide)) co_return;
            co_await Engine::WaitFrame();
        }
        while (UIMgr::Instance().IsOpen(UIId::Guide)) {
            if (watch.Gone(guide)) co_return;
            co_await Engine::WaitFrame();
        }
        co_return;
    }
    bool shown = false;
    while (!bagDropDone) {
        if (dragPaused) {
            if (shown) CloseGuideScreen();
            shown = false;
        } else if (!shown) {
            shown = show();
        }
        if (bagDropDone) break;
        if (watch.Gone(guide)) co_return;
        co_await Engine::WaitFrame();
    }
}

} // namespace Game
