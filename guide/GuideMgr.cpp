/*
 * Runs the tutorial as one coroutine. RunGuides walks the guide groups in table order, waits for a
 * group's trigger, applies its action and passes the group to RunGroup, which brings up the screen
 * a step needs, waits until that screen is free, runs the step by its action number and saves it
 * as done. The saved current group id steers all of this: it is positive while a group is under
 * way and 0 between groups, so a restart re-enters an interrupted group without checking its
 * trigger again. The Show methods turn a step's configuration into a GuideParam and open the guide
 * screen with it.
 */
#include "guide/GuideMgr.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/SceneSwitcher.h"
#include "core/EnumNames.h"
#include "core/Log.h"
#include "core/PlayerDataKey.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/SaveMgr.h"
#include "core/StaticHelpers.h"
#include "core/UIId.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "core/config/MergeProtoUtils.h"
#include "engine/canvas/UiRect.h"
#include "engine/input/HitBox.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "map/MergeMapMgr.h"
#include "map/MergeMapObjects.h"
#include "screens/board/UIGameView.h"
#include "screens/map/UIMainView.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AnalyticsMgr.h"
#include "ui/UIGuideView.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Game {

namespace {

// A number of the configuration's texts; what does not read as an integer counts as 0.
int ReadInt(std::string_view text) {
    int value = 0;
    return StaticHelpers::TryParseInt(text, value) ? value : 0;
}

// Values the enumerations do not define become Never and None.
GuideTriggerType ToTriggerType(int v) {
    // The upper bound is the last enumerator, so a trigger type added after UpgradeHintShow reads
    // as Never until the bound is moved. With the present list, 10 is accepted and 11 becomes
    // Never.
    return v >= 0 && v <= static_cast<int>(GuideTriggerType::UpgradeHintShow) ? static_cast<GuideTriggerType>(v)
                                                                              : GuideTriggerType::Never;
}
GuideTriggerAction ToTriggerAction(int v) {
    return v >= 0 && v <= static_cast<int>(GuideTriggerAction::OpenBubble) ? static_cast<GuideTriggerAction>(v)
                                                                          : GuideTriggerAction::None;
}

// Being open is not enough: while the controller is busy the screen does not count as ready, and a
// UIShow trigger keeps polling.
bool ScreenReady(UIId id) {
    const UIControllerBase* ctrl = UIMgr::Instance().GetCtrl(id);
    return ctrl && ctrl->isOpen && !ctrl->isBusy;
}

// The names are the payload of OnExcuteGuideAction, so a changed spelling changes what its
// listeners receive. The returned views point at string literals and stay valid after the call.
std::string_view ActionName(GuideTriggerAction action) {
    switch (action) {
    case GuideTriggerAction::OpenMap:
        return "OpenMap";
    case GuideTriggerAction::OpenShop:
        return "OpenShop";
    case GuideTriggerAction::OpenInventory:
        return "OpenInventory";
    case GuideTriggerAction::EnableCheckUpgradeBuilding:
        return "EnableCheckUpgradeBuilding";
    case GuideTriggerAction::OpenBubble:
        return "OpenBubble";
    case GuideTriggerAction::None:
        break;
    }
    return "None";
}

// IsGuiding for exactly as long as a step runs, also when the step is stopped from outside. However the step
// ended, nothing of it stays over the game: a guide screen it left open is closed and its order is forgotten.
class StepScope {
public:
    StepScope(GuideMgr& m, int id) : mgr(m), guideId(id) { mgr.SetGuiding(true); }
    // Runs on a normal end and also when the coroutine frame is destroyed at a suspension point,
    // which is how stopping the loop undoes a running step.
    ~StepScope() {
        mgr.SetGuiding(false);
        mgr.SetGuideOrderId(0);
        // The host is tested first, so without one UIMgr is not touched at all.
        if (RoutineHost::Existing() && UIMgr::Instance().IsOpen(UIId::Guide)) {
            // Only a step that ran to its end is worth a warning; one stopped halfway is expected
            // to leave its screen open.
            if (ended) Log::Warn("GuideMgr: guide {0} ended with the guide screen open; it is closed", guideId);
            GuideMgr::CloseGuideScreen();
        }
    }
    // The step came to its end by itself (not stopped from outside).
    void Ended() { ended = true; }
    // A copy would clear the guiding flag a second time, possibly while another step is running.
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;

private:
    GuideMgr& mgr;
    int guideId;
    bool ended = false;
};

} // namespace

// --- lifecycle ---

void GuideMgr::StartGuides() {
    // The host token is tested before the handle, because a handle whose host has gone says
    // nothing useful. A repeated call while the loop runs does nothing; once the loop has finished
    // or its host has gone, a new one is started.
    if (loopHost.Alive() && loop.IsRunning()) return;
    RoutineHost* host = RoutineHost::Instance();
    if (!host) {
        Log::Error("GuideMgr.StartGuides: there is no routine host");
        return;
    }
    loopHost = host->Life().Token();
    loop = host->Start(Engine::LifetimeToken::Forever(), RunGuides());
}

void GuideMgr::Reset() {
    // A loop of an app that has gone died with its host; only a live one is stopped (its steps undo their board
    // locks as they are destroyed).
    if (loopHost.Alive()) loop.Stop();
    // The fields are cleared after the stop, since a StepScope destroyed by it still writes the
    // guiding flag and the order id.
    loop = {};
    loopHost = {};
    guiding = false;
    guideOrderId = 0;
    // Minus one means "not read yet", so the next CurGroupId call reads the save again. The saved
    // progress itself is not changed here.
    curGroupCache = -1;
    triggerHit = false;
    triggerItem.Clear();
    dragPaused = mergeDone = spawnDone = bagDropDone = false;
    warnedNoScreen = false;
}

// Reads the save once and then answers from the cache. Zero is a valid cached answer, "no group
// under way", which is why the unread state is negative.
int GuideMgr::CurGroupId() {
    if (curGroupCache < 0) curGroupCache = SaveMgr::GetInt(PlayerDataKey::NewCurGuideGroup);
    return curGroupCache;
}

// Cache and save change together; writing the save key directly elsewhere would go unnoticed until
// Reset.
void GuideMgr::SetCurGroupId(int id) {
    curGroupCache = id;
    SaveMgr::SetInt(PlayerDataKey::NewCurGuideGroup, id);
}

bool GuideMgr::IsGuideCompleted(int guideId) {
    return PlayerDataMgr::IsGuideStepDone(guideId);
}

bool GuideMgr::IsGroupCompleted(int groupId) {
    return PlayerDataMgr::IsGuideGroupDone(groupId);
}

// Clears the done marks of the group's steps from resetid upwards, compared by id and not by
// position. With guides 10, 11, 12 and resetid 11, steps 11 and 12 are played again and 10 stays
// done. The reported marks are kept.
void GuideMgr::ResetGroupGuides(int groupId) {
    // Between groups the current id is 0, so a start at that point rolls nothing back.
    if (groupId <= 0) return;
    const Group* group = ConfigMgr::Instance().GetGuideGroup(groupId);
    if (!group || group->resetid() <= 0 || group->guides_size() == 0) return;
    for (int id : group->guides())
        if (id >= group->resetid() && PlayerDataMgr::IsGuideStepDone(id)) PlayerDataMgr::ClearGuideStepDone(id);
}

// --- triggers ---

bool GuideMgr::CheckGroupTrigger(const Group* group) {
    if (!group) return false;
    // Both triggers are evaluated before they are combined, so the second check runs whatever the
    // first one gave.
    const bool first = CheckTrigger(ToTriggerType(group->triggertype1()),
                                    group->triggerparam1());
    const bool second = CheckTrigger(ToTriggerType(group->triggertype2()),
                                     group->triggerparam2());
    // Operation 1 needs both triggers, other values need one. An unused second slot of type 0 is
    // Never: harmless with "or", but with operation 1 it keeps the group from ever starting.
    return group->operation() == 1 ? first && second : first || second;
}

// Polled once a frame while a group waits. The meaning of param depends on the type: a number for
// Level, Order and Energy, a screen name for UIShow, an entity text for Entity; the other types
// ignore it.
bool GuideMgr::CheckTrigger(GuideTriggerType type, std::string_view param) {
    MergeGameMgr& board = MergeGameMgr::Instance();
    switch (type) {
    case GuideTriggerType::Never:
        return false;
    case GuideTriggerType::Always:
        return true;
    case GuideTriggerType::Level: {
        const MergeMapMgr& map = MergeMapMgr::Instance();
        // Reaching the level is not enough: the group also holds back while the map is busy or
        // focusing, or while the building or level-up screen is open. An unreadable param counts
        // as level 0.
        return SaveMgr::GetInt(PlayerDataKey::CurLevel) >= ReadInt(param) && !map.IsBuildingBusy() &&
               !map.IsFocusing() && !UIMgr::Instance().IsOpen(UIId::BuildingFinish) &&
               !UIMgr::Instance().IsOpen(UIId::LevelUp);
    }
    case GuideTriggerType::GridFull:
        // The grid is tested first, so without a board the trigger simply does not hold.
        return board.Grid() && board.IsBoardStuck();
    case GuideTriggerType::UIShow: {
        const std::optional<UIId> id = EnumFromName<UIId>(param);
        // A name that matches no screen gives no id, and the trigger stays false.
        return id && ScreenReady(*id);
    }
    case GuideTriggerType::NoOrder: {
        if (board.IsCompletingOrder()) return false;
        const std::vector<MergeOrderData>& orders = PlayerDataMgr::GetOrders("");
        // An empty list does not count as "no order": the trigger needs orders to exist and none
        // of them to meet its activation condition.
        if (orders.empty()) return false;
        for (const MergeOrderData& order : orders) {
            const MergeProto::MergeOrderConfig* config = board.FindOrderConfig(order.ID);
            // One order that meets its condition settles the answer. An order without a
            // configuration cannot do so and is passed over.
            if (config && board.CheckOrderCondition(static_cast<OrderConditionType>(config->activatetype()),
                                                    config->activateparam(), config->activateparam2(),
                                                    config->demands(), true))
                return false;
        }
        return true;
    }
    case GuideTriggerType::Order: {
        if (board.IsCompletingOrder()) return false;
        const int id = ReadInt(param);
        const std::vector<MergeOrderData>& orders = PlayerDataMgr::GetOrders("");
        return std::any_of(orders.begin(), orders.end(), [id](const MergeOrderData& o) { return o.ID == id; });
    }
    case GuideTriggerType::Energy:
        // An exact match, not a threshold: with param "5" the trigger holds at 5 energy, but not
        // at 4 or 6.
        return PropMgr::Instance().GetProp(PropType::Energy) == ReadInt(param);
    case GuideTriggerType::Entity: {
        // The callback reports through this member, so it must be cleared first or a hit from an
        // earlier check would still count.
        triggerHit = false;
        MergeGrid* grid = board.Grid();
        if (!grid) return false;
        triggerItem = MergeProto::MakeOrderEntity(param);
        grid->ForEachUsableEntity(
            [this](MergeEntity* item) {
                // Both id and level must match; a higher level of the same item is no hit.
                if (item->Id() == triggerItem.id() && item->Level() == triggerItem.lv()) triggerHit = true;
            },
            false, false);
        return triggerHit;
    }
    case GuideTriggerType::Bubble: {
        triggerHit = false;
        MergeGrid* grid = board.Grid();
        if (!grid) return false;
        grid->ForEachCell([this](MergeCell* cell) {
            // An empty cell gives a null entity, which the condition skips.
            if (const MergeEntity* item = cell->GetEntity(); item && item->InBubble()) triggerHit = true;
        });
        return triggerHit;
    }
    case GuideTriggerType::UpgradeHintShow: {
        const UIGameView* view = UIMgr::Instance().GetView<UIGameView>(UIId::Game);
        return view && view->IsTopNodeShown(TopNodeKind::Upgrade);
    }
    }
    return false;
}

// The actions set unlock flags in the save, so running one twice leaves the same state. The param
// is not used, and the closing event is sent for None as well.
void GuideMgr::RunTriggerAction(int actionValue, std::string_view) {
    const GuideTriggerAction action = ToTriggerAction(actionValue);
    switch (action) {
    case GuideTriggerAction::OpenMap:
        SaveMgr::SetInt(PlayerDataKey::UnlockDressEntry, 1);
        break;
    case GuideTriggerAction::OpenShop:
        SaveMgr::SetInt(PlayerDataKey::UnlockShopEntry, 1);
        // Sent after the flag is saved, so a listener that reads the save already finds the shop
        // unlocked.
        ZEventSystem::Dispatch(ZEventType::OnShopUnlock);
        break;
    case GuideTriggerAction::OpenInventory:
        SaveMgr::SetInt(PlayerDataKey::UnlockInventoryEntry, 1);
        break;
    case GuideTriggerAction::EnableCheckUpgradeBuilding:
        SaveMgr::SetBool(PlayerDataKey::AutoCheckUpgradeBuilding, true);
        break;
    case GuideTriggerAction::OpenBubble:
        SaveMgr::SetBool(PlayerDataKey::UnlockBubble, true);
        break;
    case GuideTriggerAction::None:
        break;
    }
    // The board screen refreshes its entry buttons by the action's name.
    ZEventSystem::Dispatch(ZEventType::OnExcuteGuideAction, Args(std::string(ActionName(action))));
}

// --- the sequence ---

Engine::Routine GuideMgr::RunGuides() {
    // Done once, before the loop: the interrupted group gets the steps from its resetid onwards
    // back, and RunGroup then plays them again.
    ResetGroupGuides(CurGroupId());
    const auto* table = ConfigMgr::Instance().GetGuideGroups();
    if (!table) {
        Log::Warn("GuideMgr.RunGuides: there is no guide group table");
        co_return;
    }
    // A copy: the configuration may be reloaded while the loop waits.
    const std::vector<Group> groups(table->begin(), table->end());
    // A saved group that the table no longer has leaves nothing to resume: the guide goes on with the first group
    // not completed, which under the strict order is the one after it.
    if (const int saved = CurGroupId(); saved > 0 && std::none_of(groups.begin(), groups.end(), [saved](const Group& g) {
                                            return g.id() == saved;
                                        })) {
        Log::Warn("GuideMgr.RunGuides: the saved guide group {0} is not in the table; going on with the next", saved);
        SetCurGroupId(0);
    }
    for (const Group& group : groups) {
        // The id is read anew for each group because RunGroup sets it to 0 at its end. With groups
        // 1 to 4 and a saved 3, groups 1 and 2 match neither branch and are passed over, 3 resumes
        // without a trigger check, and 4 then waits for its trigger.
        if (CurGroupId() <= 0) {
            if (IsGroupCompleted(group.id())) continue;
            // The order is strict: a group whose trigger does not hold keeps later groups waiting,
            // even if theirs already would. The check precedes the first wait, so a trigger that
            // already holds costs no frame.
            while (!CheckGroupTrigger(&group))
                co_await Engine::WaitFrame();
            // Runs before RunGroup saves the group as current, so after an interruption in
            // between, the trigger and the action simply come round again.
            RunTriggerAction(group.triggeraction(), group.triggeractionparam());
            // The pointer stays valid across the waits because the copied vector lives in this
            // coroutine's frame.
            co_await RunGroup(&group);
        } else if (group.id() == CurGroupId()) {
            co_await RunGroup(&group);
        }
    }
}

// Only asks for the change of screen; WaitLocation has to follow before a step may rely on it. A
// step with location None stays where the player is.
void GuideMgr::PrepareLocation(int location) {
    UIMgr& ui = UIMgr::Instance();
    if (location == static_cast<int>(GuideLocation::Board) && !ui.IsOpen(UIId::Game)) {
        MergeGameMgr::Instance().EnterBoard("");
    } else if (location == static_cast<int>(GuideLocation::Map) && !ui.IsOpen(UIId::Main)) {
        MergeGameMgr::Instance().LeaveBoard(0);
    }
}

void GuideMgr::ReportFinished(const Guide& guide) {
    // This mark is separate from the done mark, so a step replayed after ResetGroupGuides is not
    // reported twice.
    if (PlayerDataMgr::IsGuideStepReported(guide.id())) return;
    AnalyticsMgr::Params params = AnalyticsMgr::Params::object();
    params["guide_id"] = "guide_" + std::to_string(guide.id());
    params["guide_name"] = guide.name();
    AnalyticsMgr::TrackEvent("guide_finish", params);
    PlayerDataMgr::SetGuideStepReported(guide.id());
}

Engine::Routine GuideMgr::RunGroup(const Group* group) {
    if (!group) co_return;
    const int groupId = group->id();
    // Saved before the first step, so that a restart from here on returns to this group. A resumed
    // group is already current and needs no write.
    if (groupId != CurGroupId()) SetCurGroupId(groupId);
    for (int i = 0; i < group->guides_size(); ++i) {
        const int guideId = group->guides(i);
        // This is what makes a resumed group continue at its first unfinished step.
        if (IsGuideCompleted(guideId)) continue;
        const Guide* config = ConfigMgr::Instance().GetGuide(guideId);
        // An id without a configuration is passed over without a done mark and does not keep the
        // group from completing.
        if (!config) continue;
        // Copied because the configuration may be reloaded during the waits below, which would
        // leave the pointer dangling.
        const Guide guide = *config;
        PrepareLocation(guide.guidelocation());
        co_await WaitLocation(guide.guidelocation());
        {
            // Opened only after the waiting, so IsGuiding stays false while screens change. The
            // block closes before the step is saved, so the flag and the guide screen are dealt
            // with by then.
            StepScope scope(*this, guideId);
            co_await RunGuide(&guide);
            scope.Ended();
        }
        PlayerDataMgr::SetGuideStepDone(guideId);
        ReportFinished(guide);
    }
    // The done mark goes first. In the reverse order, an interruption between the two would leave
    // the group neither current nor completed, and its trigger would be awaited again.
    PlayerDataMgr::SetGuideGroupDone(groupId);
    SetCurGroupId(0);
}

Engine::Routine GuideMgr::WaitLocation(int location) {
    while (SceneSwitcher::IsSwitching() || (MergeGameMgr::HasInstance() && MergeGameMgr::Instance().IsEnteringBoard()))
        co_await Engine::WaitFrame();
    // The root is fetched again after every frame, since the one seen before the wait may be gone;
    // without a root there is nothing to wait for.
    for (UIViewRoot* root = UIViewRoot::Instance(); root && root->BlockCount() > 0; root = UIViewRoot::Instance())
        co_await Engine::WaitFrame();
    UIMgr& ui = UIMgr::Instance();
    if (location == static_cast<int>(GuideLocation::Map)) {
        // Without a map view the step goes ahead at once instead of waiting for a screen that is
        // not there.
        if (!ui.GetView<UIMainView>(UIId::Main)) co_return;
        while (UIMainView::HasOtherScreensOpen())
            co_await Engine::WaitFrame();
    } else if (location == static_cast<int>(GuideLocation::Board)) {
        // The view is looked up again on each pass, and the wait also ends when the board screen
        // goes away meanwhile.
        for (const UIGameView* view = ui.GetView<UIGameView>(UIId::Game); view && view->HasOtherScreenOpen();
             view = ui.GetView<UIGameView>(UIId::Game))
            co_await Engine::WaitFrame();
    }
}

Engine::Routine GuideMgr::RunGuide(const Guide* config) {
    if (!config) co_return;
    // The step coroutines take the guide by value as well, so each owns its data for as long as it
    // is suspended.
    const Guide guide = *config;
    switch (guide.guideaction()) {
    case 1:
        co_await RunMergeStep(guide);
        break;
    case 2:
        co_await RunSpawnStep(guide);
        break;
    case 3:
        co_await RunProduceStep(guide);
        break;
    case 4:
        co_await RunSelectStep(guide);
        break;
    case 5:
        co_await RunBoxButtonStep(guide);
        break;
    case 6:
        co_await RunBubbleButtonStep(guide);
        break;
    case 7:
        co_await RunBuildingStep(guide);
        break;
    case 8:
        co_await RunBuildingUpgradeStep(guide);
        break;
    case 9:
        co_await RunOrderStep(guide);
        break;
    case 10:
        co_await RunMapButtonStep(guide);
        break;
    case 11:
        co_await RunPlayButtonStep(guide);
        break;
    case 12:
        co_await RunDialogStep(guide);
        break;
    case 13:
        co_await RunOrderItemStep(guide);
        break;
    case 14:
        co_await RunEnergyStep(guide);
        break;
    case 15:
        co_await RunBookButtonStep(guide);
        break;
    case 16:
        co_await RunShopButtonStep(guide);
        break;
    case 17:
        co_await RunBagStep(guide);
        break;
    case 18:
        co_await RunFinishConfirmStep(guide);
        break;
    case 19:
        co_await RunCacheStep(guide);
        break;
    case 20:
        co_await RunInfoCloseStep(guide);
        break;
    case 21:
        co_await RunUpgradeStep(guide);
        break;
    default:
        // An unknown kind returns normally, so RunGroup marks the step as done and the sequence
        // moves on.
        Log::Warn("GuideMgr.RunGuide: guide {0} has no step of kind {1}", guide.id(), guide.guideaction());
        break;
    }
}

// --- the guide screen ---

GuideParam GuideMgr::BaseParam(const Guide& guide) {
    GuideParam param;
    param.text = guide.guidetext();
    param.textPosY = guide.guidepos();
    // The configuration says "force", the screen takes "soft", so the flag is inverted.
    param.soft = !guide.force();
    param.dialogId = guide.dialogid();
    return param;
}

bool GuideMgr::OpenGuideScreen(const GuideParam& param) {
    if (!UIMgr::IsAvailable(UIId::Guide)) {
        if (!warnedNoScreen) Log::Warn("GuideMgr: the guide screen is not in this build; the steps run without it");
        // Keeps a build without the screen from logging at every step; Reset allows the warning
        // once more.
        warnedNoScreen = true;
        return false;
    }
    return UIMgr::Instance().Open(UIId::Guide, Args(param));
}

bool GuideMgr::GuideScreenShown() {
    return !UIMgr::IsAvailable(UIId::Guide) || UIMgr::Instance().IsOpen(UIId::Guide);
}

// May be called when nothing is open. The real screen can stay open for some frames after this
// returns, so callers must not take it as closed yet.
void GuideMgr::CloseGuideScreen() {
    UIMgr& ui = UIMgr::Instance();
    if (!ui.IsOpen(UIId::Guide)) return;
    // The real screen closes once its open animation has ended; a screen of another class closes at once.
    if (UIGuideView* view = ui.GetView<UIGuideView>(UIId::Guide))
        view->CloseWhenReady();
    else
        ui.Close(UIId::Guide);
}

// The points are passed on without conversion; GetCellsRect yields an area that is already in
// screen coordinates.
void GuideMgr::ShowBoardGuide(const Guide& guide, GuideKind kind, Engine::Vec3 handFrom, Engine::Vec3 handTo,
                              Engine::Vec3 areaTopLeft, Engine::Vec3 areaBottomRight) {
    GuideParam param = BaseParam(guide);
    param.kind = kind;
    param.handFrom = handFrom;
    param.handTo = handTo;
    param.areaTopLeft = areaTopLeft;
    param.areaBottomRight = areaBottomRight;
    OpenGuideScreen(param);
}

// Both elements are passed as plain pointers into an open screen; nothing here keeps them alive.
void GuideMgr::ShowUIGuide(const Guide& guide, Engine::UiRect* target, Engine::UiRect* highlight, bool okButton) {
    GuideParam param = BaseParam(guide);
    param.kind = GuideKind::UI;
    param.target = target;
    param.liftTarget = highlight;
    param.arrowDir = ToGuideArrowDir(guide.guidesymboldir());
    param.okButton = okButton;
    OpenGuideScreen(param);
}

std::pair<Engine::Vec3, Engine::Vec3> GuideMgr::BuildingHole(const MergeMapHud& hud) {
    const Engine::Node* node = hud.GetNode();
    const Engine::Vec3 p = node->WorldPosition();
    // The badge as it is drawn and tapped: its hit box, with a little room around it. Without one, a badge of
    // the usual frame standing on its position.
    if (const auto* box = node->Get<Engine::HitBox>()) {
        const Engine::Vec3 scale = node->WorldScale();
        // A badge still popping in is framed at its full size.
        const float sx = std::max(std::abs(scale.x), 1.0f), sy = std::max(std::abs(scale.y), 1.0f);
        constexpr float Room = 0.15f;
        // A box of 2 by 1 at scale 1 gives half sizes of 1.15 and 0.65, so the room is added in
        // world units and does not grow with the scale.
        const float halfW = box->Size().x * 0.5f * sx + Room, halfH = box->Size().y * 0.5f * sy + Room;
        const float cx = p.x + box->Offset().x * sx, cy = p.y + box->Offset().y * sy;
        // World y points up, so the top edge is the centre plus the half height.
        return {{cx - halfW, cy + halfH, p.z}, {cx + halfW, cy - halfH, p.z}};
    }
    // The position is the middle of the lower edge here: a badge at (0, 0) gives the corners
    // (-0.92, 1.9) and (0.92, 0).
    return {{p.x - 0.92f, p.y + 1.9f, p.z}, {p.x + 0.92f, p.y, p.z}};
}

void GuideMgr::ShowBuildingGuide(const Guide& guide, int buildingId) {
    MergeMapMgr& map = MergeMapMgr::Instance();
    MergeMapHud* hud = map.FindShownHud(buildingId);
    Engine::Camera* camera = map.GetCamera();
    // No guide screen is opened in this case, so a caller cannot count on one being there
    // afterwards.
    if (!hud || !camera) {
        Log::Warn("GuideMgr.ShowBuildingGuide: building {0} has no shown hud or the map no camera", buildingId);
        return;
    }
    GuideParam param = BaseParam(guide);
    param.kind = GuideKind::Building;
    param.buildingId = buildingId;
    param.arrowDir = ToGuideArrowDir(guide.guidesymboldir());
    const auto [topLeft, bottomRight] = BuildingHole(*hud);
    // Converted once, at opening: a camera that moves later does not change the corners in this
    // record.
    param.areaTopLeft = camera->WorldToScreen(topLeft);
    param.areaBottomRight = camera->WorldToScreen(bottomRight);
    OpenGuideScreen(param);
}

void GuideMgr::ShowDialogGuide(const Guide& guide) {
    GuideParam param = BaseParam(guide);
    param.kind = GuideKind::Dialog;
    OpenGuideScreen(param);
}

std::pair<Engine::Vec3, Engine::Vec3> GuideMgr::GetCellsRect(const MergeCell* a, const MergeCell* b) const {
    // Without both cells or a board the result is a rectangle of zeros, not an error.
    if (!a || !b || !MergeGameMgr::HasInstance()) return {};
    const MergeGameMgr& board = MergeGameMgr::Instance();
    const Engine::Vec3 pa = board.CellWorldPosition(a);
    const Engine::Vec3 pb = board.CellWorldPosition(b);
    constexpr float Half = 0.475f;
    // The minimum and maximum make the order of the cells irrelevant, and the same cell given
    // twice frames just that one. Cells at (0, 0) and (1, 0) give the world corners (-0.475,
    // 0.475) and (1.475, -0.475) before conversion.
    const Engine::Vec2 topLeft = board.WorldToScreen({std::min(pa.x, pb.x) - Half, std::max(pa.y, pb.y) + Half});
    const Engine::Vec2 bottomRight = board.WorldToScreen({std::max(pa.x, pb.x) + Half, std::min(pa.y, pb.y) - Half});
    return {Engine::Vec3(topLeft, 0), Engine::Vec3(bottomRight, 0)};
}

} // namespace Game
