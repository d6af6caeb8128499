/*
 * Runs a scene change from request to finished scene. SwitchTo checks the target with CanEnter and
 * starts the Switch routine, which closes the screens, calls Leave for the old scene, loads the
 * new one, calls Enter and then reports the end. Entering the board goes through EnterGame, which
 * starts BoardStart as a separate routine for the work that may wait a frame. The static members
 * current and switching hold the state, and the installed hooks are read from one shared slot.
 */
#include "board/SceneSwitcher.h"

#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/PlayTimeMgr.h"
#include "board/TemplatePool.h"
#include "board/shop/ShopMgr.h"
#include "core/DeviceSettings.h"
#include "core/GlobalConfig.h"
#include "core/Log.h"
#include "core/RoutineTask.h"
#include "core/SaveMgr.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/io/Assets.h"
#include "engine/io/Files.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "systems/services/AnalyticsMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace Game {

namespace {

// The hooks are built on the first call, so they can be installed or read at any point of
// start-up, whatever the order of static initialisation.
SceneSwitcher::Hooks& HookSlot() {
    static SceneSwitcher::Hooks hooks;
    return hooks;
}

void CallHook(const char* what, const std::function<void()>& hook) {
    if (hook) Engine::SafeCall(what, hook);
}

// The screen a scene's enter opens first and cannot do without; None for a scene that needs none (the board lays
// itself out without its screen).
UIId EntryScreen(SceneId scene) {
    // Must agree with what Enter opens: CanEnter relies on this answer to refuse a scene before
    // anything is closed.
    return scene == SceneId::Editor ? UIId::Editor : UIId::None;
}

// A screen that is not in this build yet is skipped with an information line: the overlays kept across switches
// are not asked for by the player, so no notice is shown for them.
void OpenScreen(UIId id) {
    if (UIMgr::IsAvailable(id)) {
        UIMgr::Instance().Open(id);
    } else {
        Log::Info("SceneSwitcher: screen {0} is not available yet", EnumName(id));
    }
}

} // namespace

std::string_view SceneName(SceneId id) {
    switch (id) {
    case SceneId::Init:
        return "Init";
    case SceneId::Start:
        return "Start";
    case SceneId::Game:
        return "Game";
    case SceneId::Editor:
        return "Editor";
    }
    // CanEnter treats the empty name as a refusal, so a value outside the enumeration never
    // reaches the loader.
    return "";
}

const std::vector<UIId>& SceneSwitcher::KeepScreens() {
    static const std::vector<UIId> screens{UIId::DebugInfo,      UIId::ShowGetProp, UIId::ShowGetEntity,
                                           UIId::ShowPropChange, UIId::Offline,     UIId::PopText};
    return screens;
}

void SceneSwitcher::SetHooks(Hooks value) {
    // Replaces the whole set: a hook left out of the new value becomes unset, even if it was
    // installed before.
    HookSlot() = std::move(value);
}

const SceneSwitcher::Hooks& SceneSwitcher::GetHooks() {
    return HookSlot();
}

void SceneSwitcher::Reset() {
    current = SceneId::Init;
    switching = false;
}

bool SceneSwitcher::SwitchOn(std::string_view name) {
    const Hooks& hooks = GetHooks();
    // An installed hook decides alone; the global configuration is not asked as well.
    if (hooks.globalSwitch) return hooks.globalSwitch(name);
    return GlobalConfig::Get<bool>(name);
}

bool SceneSwitcher::CanEnter(SceneId target) {
    const std::string_view name = SceneName(target);
    const std::vector<std::string>& built = Engine::Ctx().scenes->BuildList();
    if (name.empty() || std::find(built.begin(), built.end(), name) == built.end()) return false;
    if (!Engine::Files::Exists(Engine::Ctx().assets->Root() + "scenes/" + std::string(name) + ".scene.json"))
        return false;
    const UIId screen = EntryScreen(target);
    return screen == UIId::None || UIMgr::IsAvailable(screen);
}

void SceneSwitcher::SwitchTo(SceneId target, EventArgs args) {
    if (switching) {
        Log::Warn("SceneSwitcher.SwitchTo {0} dropped, a switch is under way", SceneName(target));
        return;
    }
    if (!CanEnter(target)) {
        Log::Warn("SceneSwitcher.SwitchTo {0} refused, the scene is not in this build yet; staying in {1}",
                  SceneName(target), SceneName(current));
        GameUtil::ShowNotice(UIMgr::NotReadyNotice);
        return;
    }
    // Has to come before Run below: the switch runs on the same host, so stopping the tasks
    // afterwards would end it too.
    if (RoutineHost* host = RoutineHost::Instance()) host->StopAllTasks();
    // Marked at once, not only when the routine takes its first step: a second call in the same frame is dropped.
    switching = true;
    RoutineTask::Get()->Run(Switch(target, std::move(args)));
}

Engine::Routine SceneSwitcher::Switch(SceneId target, EventArgs args) {
    // The mark is cleared however the routine ends, so that a stopped switch does not block every later one.
    struct SwitchMark {
        // Set once the routine has cleared the mark itself. The switched hook may start another
        // switch, and without this flag the destructor of the finished routine would then clear
        // the mark of the new one.
        bool ended = false;
        ~SwitchMark() {
            if (!ended) switching = false;
        }
    } mark;
    switching = true;
    co_await UIMgr::Instance().CloseAllAnimated();
    co_await Engine::WaitFrame();

    // The old scene is still loaded here, so the board and the town map can be taken down while
    // their objects exist.
    Leave(current);
    // The pool's node is kept across scene loads, so replacing the scene would not remove the
    // pooled objects.
    if (TemplatePool* pool = TemplatePool::Existing()) pool->Clear();
    const SceneId previous = current;
    // Changed before the load, so GetCurrent already names the target while the scene is loading.
    current = target;
    std::shared_ptr<Engine::SceneLoad> load =
        Engine::Ctx().scenes->LoadAsync(SceneName(target), Engine::LoadMode::Replace);
    if (load) {
        co_await Engine::WaitLoad(load);
        if (load->Failed()) Log::Error("SceneSwitcher: scene {0} could not be loaded", SceneName(target));
    }
    Enter(target, previous, args);

    co_await Engine::WaitFrame();
    mark.ended = true;
    switching = false;
    if (UIViewRoot* root = UIViewRoot::Instance()) root->HideLoading();
    // Called last, with the mark cleared, so that the hook may call SwitchTo without being
    // dropped.
    if (const auto& done = GetHooks().switched) Engine::SafeCall("SceneSwitcher.switched", [&] { done(target); });
}

void SceneSwitcher::Leave(SceneId scene) {
    switch (scene) {
    case SceneId::Game:
        if (MergeGameMgr::HasInstance()) MergeGameMgr::Instance().LeaveBoardScene();
        CallHook("SceneSwitcher.tearDownMap", GetHooks().tearDownMap);
        break;
    case SceneId::Start:
        // The remote parameter groups again, and the player layer recomputed with force.
        AnalyticsMgr::ApplyRemoteConfig(true);
        break;
    default:
        break;
    }
}

void SceneSwitcher::Enter(SceneId scene, SceneId /*previous*/, const EventArgs& /*args*/) {
    switch (scene) {
    case SceneId::Editor:
        OpenScreen(UIId::Editor);
        break;
    case SceneId::Game:
        EnterGame();
        break;
    default:
        break;
    }
    // Done for every scene, after its own screens; for Start these are the only screens opened
    // here.
    for (UIId id : KeepScreens())
        OpenScreen(id);
}

// The order matters: the board scene is entered before the map hook and the screens, and
// showFirstBoard runs only after both board screens have been asked for.
void SceneSwitcher::EnterGame() {
    const Hooks& hooks = GetHooks();
    Engine::Ctx().platform->SetVsync(DeviceSettings::IsDesktopOrEditor() && hooks.vsyncAllowed);
    MergeGameMgr::Instance().EnterBoardScene();
    CallHook("SceneSwitcher.setUpMap", hooks.setUpMap);
    OpenScreen(UIId::GameBackground);
    OpenScreen(UIId::Game);
    CallHook("SceneSwitcher.showFirstBoard", hooks.showFirstBoard);
    // Entering the board again while the shop is still started neither starts it twice nor sends
    // OnShopStart again.
    if (!ShopMgr::Instance().IsStarted()) {
        ShopMgr::Instance().Start();
        ZEventSystem::Dispatch(ZEventType::OnShopStart);
    }
    RoutineTask::Get()->Run(BoardStart());
    SoundMgr::Instance().PlayMusic(AudioName::MAIN_THEME);
    // The idle prompts start only with both switches off; the guide in BoardStart also needs
    // DisableGuide to be unset.
    if (!SwitchOn("运营版本") && !SwitchOn("跳过引导"))
        CallHook("SceneSwitcher.startIdlePrompts", hooks.startIdlePrompts);
}

Engine::Routine SceneSwitcher::BoardStart() {
    if (SaveMgr::GetInt(PlayerDataKey::FirstEnter) == 0) SaveMgr::SetInt(PlayerDataKey::FirstEnter, 1);
    if (!UIMgr::Instance().IsOpen(UIId::Main)) {
        // Records the merge time of the first entry only, until the value is set back to 0. With 0
        // stored and a merge time of 340 it becomes 340; entering again at 900 leaves 340.
        if (SaveMgr::GetFloat(PlayerDataKey::EnterMergeTimePerDay) <= 0)
            SaveMgr::SetFloat(PlayerDataKey::EnterMergeTimePerDay, PlayTimeMgr::Instance().GetMergeTime());
        ZEventSystem::Dispatch(ZEventType::OnGameCheckPopChain);
    }
    if (!SwitchOn("运营版本") && !SwitchOn("跳过引导") && !SaveMgr::GetBool(PlayerDataKey::DisableGuide)) {
        co_await Engine::WaitFrame();
        CallHook("SceneSwitcher.startGuide", GetHooks().startGuide);
    }
    // Asked again here because the board may have gone during the frame waited above.
    if (MergeGameMgr::HasInstance()) MergeGameMgr::Instance().CheckUnlockCells();
}

} // namespace Game
