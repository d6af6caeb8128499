/*
 * Answers whether an advert may show by comparing one in-memory record, `data`, with the online
 * limits and the saved player values. Init fills the record; the questions only read it, while
 * recording and the daily reset change it and write it back whole. Asking counts nothing, so the
 * caller has to record each advert itself or the limits never take hold. From Init on, ticks
 * compare a saved check time with the present and empty the counts once the reset time of day has
 * passed.
 */
#include "systems/services/InterstitialPolicy.h"

#include "core/GameClock.h"
#include "core/Log.h"
#include "core/PlayerDataKey.h"
#include "core/SaveMgr.h"
#include "core/StaticHelpers.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/io/JsonRead.h"
#include "engine/platform/Clock.h"

#include <algorithm>

namespace Game {

namespace {

using Key = PlayerDataKey;

// The first moment at hour:minute:second strictly after `last` lies at or before `now`.
bool CrossedTimeOfDay(DateTime last, DateTime now, int hour, int minute, int second) {
    // A clock that stands still or was set back crosses nothing.
    if (now <= last) return false;
    const std::int64_t offset =
        hour * DateTime::TicksPerHour + minute * DateTime::TicksPerMinute + second * DateTime::TicksPerSecond;
    DateTime moment = last.Date().AddTicks(offset);
    // With 08:00:00, a last time of Monday 09:30 first gives Monday 08:00, which is already past,
    // so the moment becomes Tuesday 08:00. A last time of Monday 07:00 keeps Monday 08:00.
    // Equality also moves on a day, so a check made exactly at 08:00:00 is not followed by a
    // second reset for the same moment.
    if (moment <= last) moment = moment.AddDays(1);
    return moment <= now;
}

} // namespace

// The member names must stay the same as those AdDataFromText looks up: a name it does not find is
// read as the default, without an error, and the saved counts or times would be lost.
nlohmann::ordered_json ToJson(const AdData& record) {
    nlohmann::ordered_json datas = nlohmann::ordered_json::array();
    for (const SingleAdData& single : record.Datas) {
        nlohmann::ordered_json item;
        item["Type"] = single.Type;
        item["UseCount"] = single.UseCount;
        datas.push_back(std::move(item));
    }
    nlohmann::ordered_json j;
    j["Datas"] = std::move(datas);
    j["LastInterstitialTime"] = record.LastInterstitialTime;
    j["LastVideoTime"] = record.LastVideoTime;
    return j;
}

bool AdDataFromText(std::string_view text, AdData& record) {
    nlohmann::ordered_json j;
    if (!Engine::ReadJson(text, j) || !j.is_object()) return false;
    // Filled apart from `record`, so that a failure half-way leaves the caller's record as it was.
    AdData read;
    // A member of the wrong type makes the whole record unreadable, not half-read.
    if (auto it = j.find("Datas"); it != j.end() && !it->is_null()) {
        if (!it->is_array()) return false;
        for (const auto& item : *it) {
            if (!item.is_object()) return false;
            SingleAdData single;
            // A missing or null member keeps its default: {"Type":"merge"} is read with a count of
            // 0.
            if (auto type = item.find("Type"); type != item.end() && !type->is_null()) {
                if (!type->is_string()) return false;
                single.Type = type->get<std::string>();
            }
            if (auto count = item.find("UseCount"); count != item.end() && !count->is_null()) {
                // A count written as 3.0 is a floating-point number in JSON and is refused here.
                if (!count->is_number_integer()) return false;
                const auto value = count->get<std::int64_t>();
                // Compared in 64 bits before the narrowing: 2147483648 is refused instead of
                // turning into a negative count.
                if (value < INT32_MIN || value > INT32_MAX) return false;
                single.UseCount = static_cast<std::int32_t>(value);
            }
            read.Datas.push_back(std::move(single));
        }
    }
    for (auto [name, field] : {std::pair{"LastInterstitialTime", &read.LastInterstitialTime},
                               std::pair{"LastVideoTime", &read.LastVideoTime}}) {
        auto it = j.find(name);
        if (it == j.end() || it->is_null()) continue;
        if (!it->is_number()) return false;
        *field = it->get<double>();
    }
    record = std::move(read);
    return true;
}

void InterstitialPolicy::Init() {
    Start();
    // A later Init keeps the record in memory; loading again would also restart the interstitial
    // cool-down.
    if (data) return;
    AdData loaded;
    const std::string text = SaveMgr::GetString(Key::UserAdData);
    if (!text.empty() && !AdDataFromText(text, loaded)) {
        Log::Warn("InterstitialPolicy: unreadable UserAdData dropped, a fresh record is used");
        loaded = AdData{};
    }
    // Only the interstitial time is overwritten. The video time comes from the save, so the
    // protection after a video runs on across a restart.
    loaded.LastInterstitialTime = GameClock::UtcEpochSeconds();
    data = std::move(loaded);
}

bool InterstitialPolicy::HasNoAds() const {
    if (!hasNoAdsHook) return false;
    bool result = false;
    Engine::SafeCall("InterstitialPolicy.HasNoAds", [&] { result = hasNoAdsHook(); });
    return result;
}

// Every test has to pass; the first one that fails logs its reason and refuses.
bool InterstitialPolicy::CanPlayInterstitial(InterstitialPlace placement) {
    if (HasNoAds()) {
        Log::Debug("has remove ads");
        return false;
    }
    if (!data) {
        Log::Debug("no data");
        return false;
    }
    if (!OnlineParamMgr::InterstitialEnabled()) {
        Log::Debug("can't play interstitial, not enable");
        return false;
    }
    const int needLevel = OnlineParamMgr::InterstitialLevel();
    const int curLevel = SaveMgr::GetInt(Key::CurLevel);
    // A needed level of 0 or less switches this test off. With 5, level 4 is refused and level 5
    // passes.
    if (needLevel > 0 && curLevel < needLevel) {
        Log::Debug("can't play interstitial, curLv {0} needLv {1}", curLevel, needLevel);
        return false;
    }
    const double now = GameClock::UtcEpochSeconds();
    const int cd = OnlineParamMgr::InterstitialCd();
    // With a last time of 1000 and a cd of 30, 1029 is refused and 1030 passes. A last time in the
    // future gives a negative difference, which a cd of 0 or more refuses too.
    if (now - data->LastInterstitialTime < cd) {
        Log::Debug("can't play interstitial, now {0:F} lasttime {1:F} cd:{2}", now, data->LastInterstitialTime, cd);
        return false;
    }
    const int protectVideo = OnlineParamMgr::ProtectAfterVideo();
    if (now - data->LastVideoTime < protectVideo) {
        Log::Debug("can't play interstitial, now {0:F} lastvideotime {1:F} protect:{2}", now, data->LastVideoTime,
                   protectVideo);
        return false;
    }
    const int protectPay = OnlineParamMgr::ProtectAfterPay();
    const DateTime utcNow = GameClock::UtcNow();
    // The payment time is a save value of its own, not part of the record, so it is read anew for
    // each question.
    const DateTime payTime = SaveMgr::GetDateTime(Key::PayTime);
    if (utcNow.SecondsSince(payTime) < protectPay) {
        Log::Debug("can't play interstitial, now {0} lastPayTime {1} protect:{2}",
                   StaticHelpers::FormatDateTime(utcNow), StaticHelpers::FormatDateTime(payTime), protectPay);
        return false;
    }
    const auto& maxima = OnlineParamMgr::InterstitialMax();
    // A placement without an entry has no cap, and neither has one with 0; a negative entry closes
    // it altogether. With 3, counts 0 to 2 pass and the third recorded use closes the placement
    // until the counts are emptied.
    if (auto it = maxima.find(placement); it != maxima.end()) {
        const int useMax = it->second;
        if (useMax < 0) {
            Log::Debug("can't play interstitial, useMax {0}", useMax);
            return false;
        }
        const int used = GetUseCount(EnumName(placement));
        if (useMax > 0 && used >= useMax) {
            Log::Debug("can't play interstitial cur use:{0} useMax {1}", used, useMax);
            return false;
        }
    }
    return true;
}

// Reads its maxima as CanPlayInterstitial does (none or 0: no cap, negative: closed), but asks for
// no level, waiting time or remove-ads state.
bool InterstitialPolicy::IsVideoAllowed(AdPlacement videoType) const {
    if (!data) return false;
    const auto& maxima = OnlineParamMgr::VideoMax();
    const auto it = maxima.find(videoType);
    if (it == maxima.end()) return true;
    if (it->second < 0) return false;
    if (it->second == 0) return true;
    return GetUseCount(EnumName(videoType)) < it->second;
}

void InterstitialPolicy::RecordInterstitial(InterstitialPlace placement) {
    Record(EnumName(placement), true);
}

void InterstitialPolicy::RecordVideo(AdPlacement videoType) {
    Record(EnumName(videoType), false);
}

// Interstitial placements and video types share one list keyed by name alone, so equal names would
// share a count. The flag chooses only which of the two times is set.
void InterstitialPolicy::Record(std::string_view name, bool interstitial) {
    if (!data) return;
    const double now = GameClock::UtcEpochSeconds();
    (interstitial ? data->LastInterstitialTime : data->LastVideoTime) = now;
    auto it = std::find_if(data->Datas.begin(), data->Datas.end(),
                           [&](const SingleAdData& single) { return single.Type == name; });
    if (it != data->Datas.end()) {
        // Stops at the largest value, as one more step would overflow a signed integer.
        if (it->UseCount < INT32_MAX) ++it->UseCount;
    } else {
        data->Datas.push_back({std::string(name), 1});
    }
    Save();
}

int InterstitialPolicy::GetUseCount(std::string_view name) const {
    if (!data) return 0;
    for (const SingleAdData& single : data->Datas)
        if (single.Type == name) return single.UseCount;
    return 0;
}

void InterstitialPolicy::ResetDaily() {
    if (!data) return;
    data->Datas.clear();
    Save();
}

void InterstitialPolicy::Save() const {
    if (!data) return;
    SaveMgr::SetString(Key::UserAdData, ToJson(*data).dump());
}

void InterstitialPolicy::OnTick() {
    if (!Engine::HasContext()) return;
    const double engineNow = Engine::Ctx().clock->RealTime();
    // An engine time below the last check is a new clock (a restarted app): check at once.
    if (lastCheckTime && engineNow >= *lastCheckTime && engineNow - *lastCheckTime < CheckInterval) return;
    lastCheckTime = engineNow;
    CheckDailyReset();
}

// The last check time is kept in the save store, so a reset that fell due while the game was
// closed is caught: last checked Monday 22:00, started again Tuesday 09:00, the counts are emptied
// at the first check.
void InterstitialPolicy::CheckDailyReset() {
    const DateTime last = SaveMgr::GetDateTime(Key::UserAdDataRefreshTime);
    const DateTime now = GameClock::UtcNow();
    if (CrossedTimeOfDay(last, now, ResetHour, ResetMinute, ResetSecond)) ResetDaily();
    // Moves on at every check, with or without a reset; otherwise the same crossing would empty
    // the counts again each second.
    SaveMgr::SetDateTime(Key::UserAdDataRefreshTime, now);
}

void InterstitialPolicy::Reset() {
    Stop();
    data.reset();
    lastCheckTime.reset();
    // The hook is static and not part of the instance's record, so it has to be cleared by itself.
    hasNoAdsHook = {};
}

} // namespace Game
