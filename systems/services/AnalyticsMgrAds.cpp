// The advert half of the analytics facade: rewarded videos and interstitials.
#include "core/GameClock.h"
#include "core/Log.h"
#include "core/PlayerDataKey.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "engine/base/Fail.h"
#include "systems/rewards/DailyTaskMgr.h"
#include "systems/services/AnalyticsMgr.h"
#include "systems/services/AttributionLogger.h"
#include "systems/services/InterstitialPolicy.h"
#include "systems/services/NativeBridges.h"

namespace Game {

namespace {

using Key = PlayerDataKey;

// A day with this many completed videos counts towards the run of busy video days.
constexpr int DailyVideoThreshold = 10;
// The shop's video offer cools down this long after a completed video of its type.
constexpr int VideoCooldownSeconds = 60;
// The least total of payments (dollars) that turns interstitials off.
constexpr float NoAdsTotalPay = 4.99f;

// An empty hook in here sends its own call to VornikBridge, so the hooks can be replaced one at a
// time.
AnalyticsMgr::AdvertHooks advertHooks;

// The answer starts as false and only a hook that finishes can change it, so a hook that fails
// counts as no advert ready.
bool Ask(const std::function<bool()>& hook, bool (*fallback)(std::string_view)) {
    if (!hook) return fallback({});
    bool ready = false;
    Engine::SafeCall("AnalyticsMgr advert hook", [&] { ready = hook(); });
    return ready;
}

// There is no result to hand back: a caller can't tell from the return whether an advert appeared,
// and learns it from the later On... handlers.
void Show(const std::function<void()>& hook, void (*fallback)(std::string_view)) {
    if (!hook) {
        fallback({});
        return;
    }
    Engine::SafeCall("AnalyticsMgr advert hook", hook);
}

bool RewardedReady() {
    return Ask(advertHooks.rewardedReady, &VornikBridge::IsRewardedReady);
}

bool InterstitialReady() {
    return Ask(advertHooks.interstitialReady, &VornikBridge::IsInterstitialReady);
}

// No placement has a position text, so interstitial stages are not sent; the stage goes to the debug log.
void ReportInterstitialStage(AdStage stage, double seconds = 0) {
    Log::Debug("AnalyticsMgr interstitial stage {0} after {1:.1f}s", static_cast<int>(stage), seconds);
}

} // namespace

void AnalyticsMgr::SetAdvertHooks(AdvertHooks hooks) {
    advertHooks = std::move(hooks);
}

const AnalyticsMgr::AdvertHooks& AnalyticsMgr::GetAdvertHooks() {
    return advertHooks;
}

// --- rewarded videos ---

bool AnalyticsMgr::IsVideoReady(VideoAdType videoType) {
    // VideoAdType::None skips the policy and depends only on whether an advert is ready.
    if (videoType != VideoAdType::None && !InterstitialPolicy::Instance().IsVideoAllowed(videoType)) return false;
    return RewardedReady();
}

void AnalyticsMgr::ShowVideo(VideoAdType videoType, VideoAdSource source) {
    // The click is reported before the readiness check, so requests that end in the NoAds notice
    // are counted too.
    ReportVideoStage(AdStage::Click, videoType);
    Log::Debug("Play Video {0}", EnumName(videoType));
    if (IsVideoReady(videoType)) {
        // Type and source are stored before Show because the video handlers take no type of their
        // own and read these members. A refused request leaves the previous values in place.
        CurVideoType = videoType;
        CurVideoSource = source;
        Show(advertHooks.showRewarded, &VornikBridge::ShowRewarded);
        return;
    }
    Log::Debug("failed");
    if (GetHooks().showNotice)
        Engine::SafeCall("AnalyticsMgr notice", GetHooks().showNotice, "NoAds");
    else
        Log::Info("AnalyticsMgr notice NoAds");
}

DateTime AnalyticsMgr::GetVideoCooldownEnd(VideoAdType videoType) {
    auto it = VideoFinishTimes.find(videoType);
    // A type with no finished video gets the minimum date, which lies before any current time and
    // so means no cooldown. Otherwise a video finished at 12:00:00 gives 12:01:00.
    if (it == VideoFinishTimes.end()) return DateTime::MinValue();
    return it->second.AddSeconds(VideoCooldownSeconds);
}

void AnalyticsMgr::OnVideoStarted(std::string_view) {
    // Interstitials write the same AdStartTime, so it belongs to whichever advert started last.
    AdStartTime = GameClock::Now();
    ReportVideoStage(AdStage::Play, CurVideoType);
    if (CurVideoType == VideoAdType::energy)
        AttributionLogger::Instance().LogRepeat("2_add_energy_video_imp");
    else if (CurVideoType == VideoAdType::blast)
        AttributionLogger::Instance().LogRepeat("2_blast_bubble_video_imp");
}

void AnalyticsMgr::OnVideoRewarded() {
    // Local copies keep type and source the same to the end of the method, even if a listener of
    // the event below starts another video and changes the members.
    const VideoAdType type = CurVideoType;
    const VideoAdSource source = CurVideoSource;
    InterstitialPolicy::Instance().RecordVideo(type);
    const DateTime now = GameClock::Now();
    ReportVideoStage(AdStage::Over, type, false, now.SecondsSince(AdStartTime));
    // Stored before the event goes out, so a listener that calls GetVideoCooldownEnd already sees
    // the new cooldown.
    VideoFinishTimes[type] = now;
    ZEventSystem::Dispatch(ZEventType::OnVideoAdOver, Args(type, source));
    // Cleared only after the dispatch, so that listeners can still read the target entity.
    VideoTargetEntityId.clear();
    DailyTaskMgr::Instance().AddProgress(DailyTaskType::WatchVideo, 1);

    const int total = SaveMgr::GetInt(Key::TotalWatchVideo) + 1;
    SaveMgr::SetInt(Key::TotalWatchVideo, total);
    // The video count has a property of its own; "total_pay_times" is the payment count.
    UserSet("total_watch_video", total);

    const int daily = SaveMgr::GetInt(Key::DailyWatchVideo) + 1;
    SaveMgr::SetInt(Key::DailyWatchVideo, daily);
    // True only on the video that reaches the threshold: the tenth gives 9 < 10 and 10 >= 10,
    // while the eleventh fails on 10 < 10. Further videos therefore don't lengthen the run again.
    if (daily - 1 < DailyVideoThreshold && daily >= DailyVideoThreshold) {
        const int run = SaveMgr::GetInt(Key::DailyWatchVideoMoreThanThreashold) + 1;
        SaveMgr::SetInt(Key::DailyWatchVideoMoreThanThreashold, run);
        // The maximum only ever rises here: a run of 4 replaces a maximum of 3 but leaves a
        // maximum of 5 alone.
        if (SaveMgr::GetInt(Key::DailyWatchVideoMoreThanThreasholdMax) < run)
            SaveMgr::SetInt(Key::DailyWatchVideoMoreThanThreasholdMax, run);
    }
    OnlineParamMgr::UpdateLayer(false);
}

void AnalyticsMgr::OnVideoClosed() {
    // Reports the Over stage without the play time that OnVideoRewarded passes, and sends the
    // cancel event. No cooldown starts and no counter or daily task moves on this path.
    ReportVideoStage(AdStage::Over, CurVideoType);
    ZEventSystem::Dispatch(ZEventType::OnVideoAdCancel, Args(CurVideoType));
}

void AnalyticsMgr::OnVideoClicked() {
    ReportVideoStage(AdStage::Tap, CurVideoType);
}

// --- interstitials ---

bool AnalyticsMgr::HasNoAds() {
    // Either condition is enough: a payment total of 4.99 or more, or the remove-ads flag with any
    // value but zero.
    return SaveMgr::GetFloat(Key::TotalPay) >= NoAdsTotalPay || SaveMgr::GetInt(Key::HasRemoveAds) != 0;
}

bool AnalyticsMgr::PlayInterstitial(InterstitialPlacement placement) {
    Log::Debug("PlayInterstitial {0}", EnumName(placement));
    // Both refusals return before any state changes, so a refused interstitial is neither recorded
    // by the policy nor marked as playing.
    if (!InterstitialReady()) return false;
    if (!InterstitialPolicy::Instance().CanPlayInterstitial(placement)) {
        Log::Debug("failed");
        return false;
    }
    // Set before Show, because a hook may call OnInterstitialHidden or OnInterstitialShowFailed
    // before it returns. Set afterwards, the flag would stay true with no advert left to clear it.
    IsInterstitialPlaying = true;
    AttributionLogger::Instance().OnInterstitial(EnumName(placement));
    // The policy records the request at this point; PlayInterstitialCount rises only once
    // OnInterstitialShown runs.
    InterstitialPolicy::Instance().RecordInterstitial(placement);
    CurInterstitialPlacement = placement;
    Show(advertHooks.showInterstitial, &VornikBridge::ShowInterstitial);
    // True means the advert was asked for, not that it was seen.
    return true;
}

// Stopped early (its owner gone), the routine does not run onDone: the callback belongs to that owner.
Engine::Routine AnalyticsMgr::PlayInterstitialAndWait(InterstitialPlacement placement, std::function<void()> onDone) {
    // The second test covers an advert that ended or failed within PlayInterstitial itself: no
    // frame is waited for then, and onDone follows at once.
    if (PlayInterstitial(placement) && IsInterstitialPlaying) {
        const double start = GameClock::EngineTime();
        for (;;) {
            co_await Engine::WaitFrame();
            // The time limit lets the routine go on when neither the hidden nor the failed handler
            // ever clears the flag.
            if (GameClock::EngineTime() - start >= InterstitialWaitSeconds) break;
            if (!IsInterstitialPlaying) break;
        }
    }
    // Reached after a refusal, a normal end, a failed show and a timeout alike, so onDone must not
    // assume that an advert was watched.
    if (onDone) Engine::SafeCall("AnalyticsMgr interstitial done", onDone);
}

void AnalyticsMgr::OnInterstitialShown() {
    AdStartTime = GameClock::Now();
    SaveMgr::SetInt(Key::PlayInterstitialCount, SaveMgr::GetInt(Key::PlayInterstitialCount) + 1);
    ReportInterstitialStage(AdStage::Play);
}

void AnalyticsMgr::OnInterstitialShowFailed() {
    // Clearing the flag also releases PlayInterstitialAndWait, which tests it after each frame.
    IsInterstitialPlaying = false;
}

void AnalyticsMgr::OnInterstitialHidden() {
    IsInterstitialPlaying = false;
    ReportInterstitialStage(AdStage::Over, GameClock::Now().SecondsSince(AdStartTime));
}

void AnalyticsMgr::OnInterstitialClicked() {
    ReportInterstitialStage(AdStage::Tap);
}

} // namespace Game
