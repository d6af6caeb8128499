#pragma once
// The interstitial advert policy: whether an interstitial may show at a placement now, and whether one more
// rewarded video of a type is allowed today. The limits are the advert values of the online parameters of the
// player's layer; the policy keeps only today's use counts and the times of the last interstitial and the last
// rewarded video, saved as JSON under "UserAdData". The counts are emptied at every 08:00:00 UTC.
//
//   InterstitialPolicy::Instance().Init();   // loads the record and ticks from then on (level 2)
//   if (InterstitialPolicy::Instance().CanPlayInterstitial(InterstitialPlace::merge)) { ...show...
//       InterstitialPolicy::Instance().RecordInterstitial(InterstitialPlace::merge); }
//
// Before Init every question refuses (the video question answers false) and recording does nothing.
// Main thread only.
#include "core/OnlineParamMgr.h"
#include "core/Singleton.h"
#include "core/Types.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Game {

// Today's use count of one placement or video-type name.
struct SingleAdData {
    std::string Type;
    std::int32_t UseCount = 0;
    bool operator==(const SingleAdData&) const = default;
};

struct AdData {
    // In order of first use today.
    std::vector<SingleAdData> Datas;
    // Seconds of the UTC seconds clock (GameClock::UtcEpochSeconds).
    double LastInterstitialTime = 0;
    double LastVideoTime = 0;
};

nlohmann::ordered_json ToJson(const AdData& record);
// False when the text is not a JSON object of that shape (wrong member types included); `record` then stays.
bool AdDataFromText(std::string_view text, AdData& record);

class InterstitialPolicy : public TickedSingleton<InterstitialPolicy> {
    friend class Singleton<InterstitialPolicy>;

public:
    // The daily-reset check runs when at least this many seconds of engine time passed since the last one.
    static constexpr double CheckInterval = 1.0;
    // The day's counts run from this UTC time of day to the next.
    static constexpr int ResetHour = 8;
    static constexpr int ResetMinute = 0;
    static constexpr int ResetSecond = 0;

    // The analytics facade: whether the player has no adverts (paid enough, or bought remove-ads).
    // Unset: the player has adverts.
    using HasNoAdsHook = std::function<bool()>;
    static void SetHasNoAdsHook(HasNoAdsHook hook) { hasNoAdsHook = std::move(hook); }
    static const HasNoAdsHook& GetHasNoAdsHook() { return hasNoAdsHook; }

    // Starts ticking and, the first time only, loads the record. Every start of the game begins with a full
    // interstitial cool-down: the last interstitial time is set to now (saved with the next record).
    void Init();

    bool CanPlayInterstitial(InterstitialPlace placement);
    bool IsVideoAllowed(AdPlacement videoType) const;
    // An interstitial is being shown now.
    void RecordInterstitial(InterstitialPlace placement);
    // A rewarded video has paid out now.
    void RecordVideo(AdPlacement videoType);
    // Today's count for a placement or video-type name; 0 when absent or not loaded.
    int GetUseCount(std::string_view name) const;
    // Empties today's counts and saves; the two times stay.
    void ResetDaily();

    bool IsLoaded() const { return data.has_value(); }
    // The loaded record, or null.
    const AdData* Data() const { return data ? &*data : nullptr; }

    // Back to the state of a fresh process: stopped, nothing loaded, no hook (tests).
    void Reset();

protected:
    void OnTick() override;

private:
    InterstitialPolicy() = default;

    void Record(std::string_view name, bool interstitial);
    void Save() const;
    void CheckDailyReset();
    bool HasNoAds() const;

    std::optional<AdData> data;
    std::optional<double> lastCheckTime;

    static inline HasNoAdsHook hasNoAdsHook;
};

} // namespace Game
