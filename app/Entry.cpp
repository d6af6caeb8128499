/*
 * Takes the game from the splash picture to the "Game" scene. InitScreen adds the next scene of
 * the build list; the Entry found there keeps its scene's top nodes alive and starts
 * StartupSequence, a routine that waits in turn for the data check, the adverts, the loading bar
 * and the external resources. The started flag and the step trace are static, so they are shared
 * by all Entry objects and outlast a scene; Reset clears both.
 */
#include "app/Entry.h"

#include "app/GameServices.h"
#include "board/SceneSwitcher.h"
#include "core/DeviceSettings.h"
#include "core/ExternalResLoader.h"
#include "core/GameClock.h"
#include "core/Log.h"
#include "core/OnlineParamMgr.h"
#include "core/ParamDocumentStore.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/SaveMgr.h"
#include "core/UIId.h"
#include "engine/anim/RoutineHost.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "systems/services/AdMediationSdk.h"
#include "systems/services/AnalyticsMgr.h"
#include "systems/services/NativeBridges.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

#include <algorithm>
#include <utility>

namespace Game {

using Key = PlayerDataKey;

namespace {

std::vector<std::string>& TraceSlot() {
    static std::vector<std::string> trace;
    return trace;
}

Engine::RoutineHost* HostOf(Engine::Component& component) {
    Engine::Node* node = component.GetNode();
    return node ? node->GetOrAdd<Engine::RoutineHost>() : nullptr;
}

// The first open lies less than `days` x 24 hours before `now`.
bool WithinDaysOfFirstOpen(DateTime now, int days) {
    const std::int64_t ticks = now.Ticks() - SaveMgr::GetDateTime(Key::FirstOpenTime).Ticks();
    // The division drops the part of an hour: with days = 7, an open 167 h 59 min after the first
    // counts as 167 < 168 and is inside, one at exactly 168 h is outside.
    return ticks / DateTime::TicksPerHour < static_cast<std::int64_t>(days) * 24;
}

void AddInt(Key key, int amount) {
    SaveMgr::SetInt(key, SaveMgr::GetInt(key) + amount);
}

} // namespace

// --- splash ---

void InitScreen::OnCreated() {
    FitBackground();
    // The routine gets a Ref instead of `this`, so that after its wait it can tell whether the
    // component still exists.
    if (Engine::RoutineHost* host = HostOf(*this)) host->Start(Life().Token(), Splash(Engine::Ref<InitScreen>(this)));
}

void InitScreen::FitBackground() {
    Engine::Node* bgNode = mBg_Normal.node.Get();
    // Falls back to a search by path from this node when the field holds no resolved node.
    if (!bgNode && GetNode() && !mBg_Normal.path.empty()) bgNode = GetNode()->Find(mBg_Normal.path);
    auto* bg = bgNode ? bgNode->Get<Engine::UiRect>() : nullptr;
    auto* screen = GetNode() ? GetNode()->Get<Engine::UiRect>() : nullptr;
    if (!bg || !screen) return;
    // SetSize below overwrites the picture's size, so the first measurement is kept and later
    // calls scale from it, not from an already fitted size.
    if (!measured) {
        const Engine::Vec2 size = bg->Size();
        unscaledWidth = size.x;
        unscaledHeight = size.y;
        measured = true;
    }
    if (unscaledWidth <= 0 || unscaledHeight <= 0) return;
    const Engine::Vec2 area = screen->Size();
    // The larger ratio covers the screen and lets the other side overhang: a 1000 x 2000 picture
    // on a 1500 x 2000 area gives max(1.5, 1) = 1.5, so 1500 x 3000.
    const float scale = std::max(area.x / unscaledWidth, area.y / unscaledHeight);
    if (scale <= 0) return;
    bg->SetSize({scale * unscaledWidth, scale * unscaledHeight});
    bg->SetAnchorPos({0, 0});
}

Engine::Routine InitScreen::Splash(Engine::Ref<InitScreen> self) {
    co_await Engine::WaitGame(NextSceneDelay);
    if (!self) co_return;
    Engine::Scenes& scenes = *Engine::Ctx().scenes;
    Engine::Scene* active = scenes.Current();
    // Without a current scene this is -1 + 1 = 0, the first scene of the build list; after the
    // last scene nothing is loaded.
    const int next = (active ? active->BuildIndex() : -1) + 1;
    if (next < static_cast<int>(scenes.BuildList().size())) scenes.LoadAsync(next, Engine::LoadMode::Add);
}

// --- entry ---

const std::vector<std::string>& Entry::Trace() {
    return TraceSlot();
}

void Entry::Step(std::string name) {
    Log::Debug("Entry: {0}", name);
    TraceSlot().push_back(std::move(name));
}

void Entry::Reset() {
    started = false;
    TraceSlot().clear();
}

bool Entry::IsDataTooOld(std::string_view storedVersion) {
    return !storedVersion.empty() && SaveMgr::CompareVersion(storedVersion, OldestKeptVersion) < 0;
}

void Entry::OnStarted() {
    // The flag belongs to the class, so a second Entry object also stops here, before it keeps any
    // nodes or loads documents.
    if (started) {
        Log::Warn("Entry: the start-up has run already in this process; this Entry does nothing");
        return;
    }
    started = true;
    // The view root, the resource manager and this entry live for the whole game: the scene switches replace
    // the scene they came with.
    if (Engine::Node* node = GetNode()) {
        // Climbs to the ancestor directly below the scene root, whose siblings are then kept along
        // with it.
        Engine::Node* top = node;
        while (top->Parent() && !top->Parent()->IsSceneRoot())
            top = top->Parent();
        if (Engine::Node* sceneRoot = top->Parent()) {
            // The children are collected first, so the index loop does not depend on what
            // KeepAcrossLoads does to the child list.
            std::vector<Engine::Node*> kept;
            for (int i = 0; i < sceneRoot->ChildCount(); ++i)
                kept.push_back(sceneRoot->Child(i));
            for (Engine::Node* child : kept)
                if (!child->IsDestroyed()) Engine::Ctx().scenes->KeepAcrossLoads(child);
        }
    }
    Step("EnsureCallbackListener");
    EnsureCallbackListener();
    Step("LoadParamDocuments");
    LoadParamDocuments(ParamDocumentStore::Instance());
    if (Engine::RoutineHost* host = HostOf(*this)) host->Start(Life().Token(), StartupSequence());
}

void Entry::LoadParamDocuments(ParamDocumentStore& store) {
    for (ParamDocument kind : AllParamDocuments)
        store.LoadParamDocument(kind, ParamDocumentName(kind));
}

Engine::Routine Entry::StartupSequence() {
    Step("ShowLoading");
    if (UIViewRoot* root = UIViewRoot::Instance()) root->ShowLoading();
    co_await Engine::WaitFrame();

    Engine::Scenes& scenes = *Engine::Ctx().scenes;
    if (Engine::Scene* splash = scenes.ByIndex(0); splash && splash->IsLoaded()) {
        // Another loaded scene has to be current before the splash is unloaded. If several are
        // loaded, the last one in the list stays current.
        if (scenes.Current() == splash) {
            // The scene the splash loaded becomes the active one.
            for (int i = 0; i < scenes.SceneCount(); ++i)
                if (Engine::Scene* other = scenes.SceneAt(i); other != splash && other->IsLoaded())
                    scenes.SetCurrent(other);
        }
        scenes.Unload(splash);
    }
    Step("SaveMgr.Init");
    SaveMgr::Init();
    // Has to come before the steps that use the save, because the player may erase the store here.
    co_await CheckDataVersion();

    Step("OnlineParamMgr.RestoreLayer");
    OnlineParamMgr::RestoreLayer();
    Step("AdMediationSdk.Init");
    if (AdMediationSdk* ads = AdMediationSdk::Instance()) ads->Init();
    co_await WaitAdvertReady();

    StartServices([](std::string_view name) { Step(std::string(name)); });
    Step("PlayLoadingProgress");
    // The services have been started by now; the sequence waits here until the bar's routine ends.
    if (UIViewRoot* root = UIViewRoot::Instance()) co_await root->PlayLoadingProgress();

    if (DeviceSettings::IsDesktopOrEditor()) {
        Step("ExternalResLoader.LoadAll");
        RoutineTask::Get()->Run(ExternalResLoader::LoadAll());
    }
    // Polled once a frame; where no load is running the loop is passed without a wait.
    while (ExternalResLoader::Loading())
        co_await Engine::WaitFrame();

    Step("InstallInformation");
    std::string text;
    // A saved value wins, and the bridge is asked only when there is none. An empty answer is not
    // saved, so the next start asks again. The network and the attribution id below follow the
    // same rule.
    if (!PlayerDataMgr::TryGetCampaign(text)) {
        text = VornikBridge::GetCampaignInfo();
        if (!text.empty()) PlayerDataMgr::SetCampaign(text);
    }
    if (!PlayerDataMgr::TryGetNetwork(text)) {
        text = VornikBridge::GetChannelInfo();
        if (!text.empty()) PlayerDataMgr::SetNetwork(text);
    }
    if (!PlayerDataMgr::TryGetAttributionId(text)) {
        text = VornikBridge::GetUniqueId();
        if (!text.empty()) PlayerDataMgr::SetAttributionId(text);
    }
    Step("UpdateOpenTimes");
    UpdateOpenTimes(GameClock::Now());
    // The remote overrides apply at once: the parameter documents are merged and the layer recomputed with force.
    Step("ApplyRemoteConfig");
    AnalyticsMgr::ApplyRemoteConfig(true);
    Step("SwitchTo.Game");
    SceneSwitcher::SwitchTo(SceneId::Game);
}

Engine::Routine Entry::CheckDataVersion() {
    const std::string stored = SaveMgr::GetString(Key::CurVersion);
    // The usual way out: current data and a fresh installation go on without a frame's wait or a
    // question.
    if (!IsDataTooOld(stored)) co_return;
    Log::Info("Entry: stored data of version {0} is older than {1}", stored, OldestKeptVersion);
    co_await Engine::WaitFrame();
    Step("ClearData");
    // The loading panel lies above every screen and takes the taps: the question is asked without it, or it
    // could neither be seen nor answered and the start would wait for ever.
    if (UIViewRoot* root = UIViewRoot::Instance()) root->HideLoading();
    UIMgr::Instance().Open(UIId::ClearData);
    co_await Engine::While([] { return UIMgr::Instance().IsOpen(UIId::ClearData); });
    if (UIViewRoot* root = UIViewRoot::Instance()) root->ShowLoading();
    // The screen may have erased the store.
    SaveMgr::Init();
}

Engine::Routine Entry::WaitAdvertReady() {
    for (;;) {
        // Read before the wait, so that even a bridge that is ready at the first look costs one
        // frame, and a value that turns positive during the wait is noticed on the next pass.
        const bool ready = VornikBridge::AdvertReady > 0;
        co_await Engine::WaitFrame();
        if (ready) co_return;
    }
}

void Entry::UpdateOpenTimes(DateTime now) {
    const DateTime last = SaveMgr::GetDateTime(Key::AppOpenTime);
    // Measured from today's midnight, so more than 24 hours means that a whole calendar day was
    // missed. On Wednesday, a last open on Monday at 10:00 gives 38 hours and ends the run; one on
    // Tuesday at 10:00 gives 14 hours and keeps it. This must precede the line that overwrites
    // AppOpenTime.
    if (now.Date().TicksSince(last) > DateTime::TicksPerDay) SaveMgr::SetInt(Key::ContinuousActiveDays, 0);
    SaveMgr::SetDateTime(Key::AppOpenTime, now);
    const int opens = SaveMgr::GetInt(Key::AppOpenTimesToday);
    // A counter of 0 marks the day's first open, and only that one adds an active day; a run reset
    // above thus restarts at 1. This function only counts up, so it relies on the counter being
    // zeroed elsewhere for a new day.
    if (opens == 0) {
        AddInt(Key::ContinuousActiveDays, 1);
        if (WithinDaysOfFirstOpen(now, 7)) AddInt(Key::ActiveDaysFirst7, 1);
    }
    SaveMgr::SetInt(Key::AppOpenTimesToday, opens + 1);
    // Counts every open in the first 24 hours, not just the first of a day.
    if (WithinDaysOfFirstOpen(now, 1)) AddInt(Key::OpenTimesFirst24, 1);
}

} // namespace Game
