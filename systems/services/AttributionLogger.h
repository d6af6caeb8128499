#pragma once
// The attribution events: milestones and purchases reported to the attribution service, each under a
// readable name that AttributionTable turns into the service's token. An event goes out every time
// (LogRepeat), once per install (LogSingle, remembered in AttributionEventSingle) or once per day (LogDaily,
// remembered in AttributionEventDaily, which the daily reset empties). A name without a token is dropped and
// not remembered, so that it is still sent once it gains one.
//
// The token goes out through the send hook (the native bridge's attribution event); without one it only
// reaches the debug log. The play-time milestones read the play-time counters through two hooks, by default
// the saved counters ("GameTime", "DailyGameTime").
//
//   AttributionLogger::Instance().Start();                 // the start-up sequence: reads the tokens, ticks
//   AttributionLogger::Instance().LogSingle("1_star_game_act");
#include "core/Singleton.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Game {

class AttributionLogger : public TickedSingleton<AttributionLogger> {
    friend class Singleton<AttributionLogger>;

public:
    using SendHook = std::function<void(const std::string& token)>;
    using PlayTimeHook = std::function<float()>;

    static constexpr int MaxLevelEvent = 15;
    static constexpr int MaxOrderEvent = 15;
    static constexpr double CheckInterval = 1.0;

    // Registers with the frame ticker, reads the token table and takes the current play times as the last
    // seen, so that thresholds passed before the start are not sent again.
    void Start() override;
    void Init() { Start(); }

    void LogRepeat(std::string_view name);
    void LogSingle(std::string_view name);
    void LogDaily(std::string_view name);

    // The purchase event of a successful payment, by the product's id (the value of PurchaseProductId):
    // the diamond packs 1 to 6, the beginner, diamond, booster and limited booster gifts. Others send nothing.
    void LogPayment(int commodity);
    // "1_reach_level{0}_act", once per install, for levels 1 to MaxLevelEvent.
    void OnLevelReached(int level);
    // A finished order (CompleteOrderCount and CompleteOrderCountDaily already counted it):
    // "2_complete_merge_act" every time; "1_complete_mergeorder{0}_act" once per install for counts 1 to
    // MaxOrderEvent; within the first day "1_24h_reach_{0}order_act" once per install at 15, 20, 25, 30 and
    // 35 orders, afterwards "1_reach_order{0}_act" once per day at 5, 10, ..., 35 orders of the day.
    void OnOrderCompleted();
    void LogOrderFinished() { OnOrderCompleted(); }
    // The daily reset, together with the reset of the daily play-time counter.
    void ResetDailyPlayTime();
    void ResetDailyCounter() { ResetDailyPlayTime(); }
    // Accepted; they report nothing.
    void OnInterstitial(std::string_view placement);
    void OnGiftHook(int commodity);

    void SetSendHook(SendHook hook) { send = std::move(hook); }
    const SendHook& GetSendHook() const { return send; }
    // Empty hooks fall back to the saved counters.
    void SetPlayTimeHooks(PlayTimeHook total, PlayTimeHook daily);
    const PlayTimeHook& GetTotalPlayTimeHook() const { return totalPlayTime; }
    const PlayTimeHook& GetDailyPlayTimeHook() const { return dailyPlayTime; }

    float LastTotalPlayTime() const { return lastTotal; }
    float LastDailyPlayTime() const { return lastDaily; }

protected:
    void OnTick() override;

private:
    AttributionLogger() = default;

    // False when the name has no token or was sent already under its rule.
    bool Send(std::string_view name);
    float TotalPlayTime() const;
    float DailyPlayTime() const;

    SendHook send;
    PlayTimeHook totalPlayTime;
    PlayTimeHook dailyPlayTime;
    // Play times at the last check, in seconds.
    float lastTotal = 0;
    float lastDaily = 0;
    // Engine time of the last check; none before the first.
    std::optional<double> lastCheck;
};

} // namespace Game
