#include "board/PlayTimeMgr.h"
#include "core/GameClock.h"

#include "core/PlayerDataKey.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "engine/app/Context.h"
#include "engine/platform/Clock.h"
#include "systems/services/AnalyticsMgr.h"

#include <limits>

namespace Game {

namespace {
// The first report goes out at once.
constexpr double NeverReported = std::numeric_limits<float>::lowest();
constexpr double StepSeconds = 1.0;
constexpr double ReportSeconds = 60.0;
} // namespace

void PlayTimeMgr::Start() {
    TickedSingleton::Start();
    gameTime = SaveMgr::GetFloat(PlayerDataKey::GameTime);
    dailyGameTime = SaveMgr::GetFloat(PlayerDataKey::DailyGameTime);
    mergeTime = SaveMgr::GetFloat(PlayerDataKey::MergeTime);
    lastReportTime = NeverReported;
    // A new app restarts the engine time: count from its beginning rather than from a past app's time.
    if (GameClock::EngineTime() < lastTime) lastTime = 0;
}

double PlayTimeMgr::Pending() const {
    const double dt = GameClock::EngineTime() - lastTime;
    return dt > 0 ? dt : 0.0;
}

float PlayTimeMgr::GetGameTime() const {
    return static_cast<float>(gameTime + Pending());
}

float PlayTimeMgr::GetDailyGameTime() const {
    return static_cast<float>(dailyGameTime + Pending());
}

float PlayTimeMgr::GetMergeTime() const {
    return static_cast<float>(mergeTime + Pending());
}

void PlayTimeMgr::ResetDailyGameTime() {
    dailyGameTime = 0;
    SaveMgr::SetFloat(PlayerDataKey::DailyGameTime, 0.f);
}

void PlayTimeMgr::OnTick() {
    const double now = GameClock::EngineTime();
    // The engine time went back (a new app): start counting from here instead of waiting for the old time.
    if (now < lastTime) lastTime = now;
    const double dt = now - lastTime;
    if (dt < StepSeconds) return;
    lastTime = now;
    if (appPaused) return;

    gameTime += dt;
    dailyGameTime += dt;
    SaveMgr::SetFloat(PlayerDataKey::GameTime, static_cast<float>(gameTime));
    SaveMgr::SetFloat(PlayerDataKey::DailyGameTime, static_cast<float>(dailyGameTime));
    if (!mergePaused) {
        mergeTime += dt;
        SaveMgr::SetFloat(PlayerDataKey::MergeTime, static_cast<float>(mergeTime));
    }
    if (PlayerDataMgr::WithinDaysOfFirstOpen(1))
        SaveMgr::SetFloat(PlayerDataKey::OnlineTimeFirst24, static_cast<float>(gameTime));
    if (now - lastReportTime >= ReportSeconds) {
        AnalyticsMgr::UserSet("play_time", static_cast<float>(gameTime / 60.0));
        lastReportTime = now;
    }
}

} // namespace Game
