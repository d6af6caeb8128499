/*
 * Turns a script's text into commands, plays them against the running game, and supplies the wall
 * clock that a script can move. The whole text is parsed before anything runs, so one unreadable
 * line refuses the script. The runner then takes one command at a time from its update, once the
 * last wait is over and the input queue is empty. Taps and drags go through the input script like
 * a player's, while orders, saved values and the clock are reached directly. A failed expectation
 * is logged and the script goes on.
 */
#include "app/PlayScript.h"

#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "core/GameClock.h"
#include "core/Log.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/StaticHelpers.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/input/Input.h"
#include "engine/io/PrefStore.h"
#include "engine/platform/Platform.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

namespace Game {

namespace {

// Used when a drag line names no frame count of its own.
constexpr int DefaultDragMoves = 12;
// At 60 frames a second this is just under 28 minutes.
constexpr int MaxWaitFrames = 100000;
// A scripted jump of the clock stays within ten years.
constexpr std::int64_t MaxClockJumpSeconds = 10LL * 366 * GameClock::SecondsPerDay;
constexpr int MaxExpectedOrders = 10000;

// One locator serves all runners and can be set before the first of them exists. While it is
// empty, the cell commands log a warning and touch nothing.
PlayScriptRunner::CellLocator& Locator() {
    static PlayScriptRunner::CellLocator locator;
    return locator;
}

// The words are views into the line, so its text must outlive them. The carriage return counts as
// a blank, which lets files with Windows line ends read the same.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be the number: 12px fails because reading stops before its end. from_chars
// accepts inf and nan, so isfinite refuses them. After a false answer the output may still have
// been changed.
bool Number(std::string_view word, float& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Both bounds are inclusive. A number too large for T already fails in from_chars, before the
// range is looked at; a leading plus fails there too.
template <class T> bool Integer(std::string_view word, T& out, T low, T high) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && out >= low && out <= high;
}

// The key of a player value by its store name; None is no key.
std::optional<PlayerDataKey> KeyNamed(std::string_view name) {
    std::optional<PlayerDataKey> key = EnumFromName<PlayerDataKey>(name);
    if (key == PlayerDataKey::None) return std::nullopt;
    return key;
}

// --- player values as the script sees them ---

enum class StoredKind { Missing, Int, Float, Text };

// Tells the type by reading with two different defaults: a stored integer 7 reads 7 both times,
// while a stored text reads 0 and then 1. What is neither integer nor float is taken as text.
StoredKind KindOf(PlayerDataKey key) {
    const Engine::PrefStore& prefs = *Engine::Ctx().prefs;
    const std::string& name = SaveMgr::KeyName(key);
    if (!prefs.Contains(name)) return StoredKind::Missing;
    // A value of another type reads as the default, so only the stored type answers two defaults alike.
    if (prefs.ReadInt(name, 0) == prefs.ReadInt(name, 1)) return StoredKind::Int;
    if (prefs.ReadFloat(name, 0.f) == prefs.ReadFloat(name, 1.f)) return StoredKind::Float;
    return StoredKind::Text;
}

std::string StoredText(PlayerDataKey key) {
    switch (KindOf(key)) {
    case StoredKind::Missing:
        return "(not set)";
    case StoredKind::Int:
        return std::to_string(SaveMgr::GetInt(key));
    case StoredKind::Float:
        return fmt::format("{0}", SaveMgr::GetFloat(key));
    case StoredKind::Text:
        // The quotes keep a stored text 12 apart from a stored integer 12 in the log.
        return "\"" + SaveMgr::GetString(key) + "\"";
    }
    return {};
}

// The words true and false stand for 1 and 0, so a script can write a flag kept as an integer
// either way. The result is 64 bits wide: callers that store it must check the 32-bit range
// themselves.
bool ParseInt(std::string_view text, std::int64_t& out) {
    if (text == "true" || text == "false") {
        out = text == "true" ? 1 : 0;
        return true;
    }
    return Integer<std::int64_t>(text, out, INT64_MIN, INT64_MAX);
}

bool StoredMatches(PlayerDataKey key, std::string_view expected) {
    std::int64_t i = 0;
    float f = 0;
    switch (KindOf(key)) {
    case StoredKind::Missing:
        // The store's readers give 0 and the empty text for a value never written.
        return expected.empty() || (Number(expected, f) && f == 0.f) || expected == "false";
    case StoredKind::Int:
        // Compared in 64 bits, so an expected 3000000000 simply fails to match instead of wrapping
        // round to some stored value.
        return ParseInt(expected, i) && i == SaveMgr::GetInt(key);
    case StoredKind::Float: {
        if (!Number(expected, f)) return false;
        const float stored = SaveMgr::GetFloat(key);
        // The tolerance is relative above 1 and fixed below it: an expected 2000 accepts about 0.2
        // either way, an expected 0.5 only 0.0001.
        return std::fabs(stored - f) <= 1e-4f * std::max(1.f, std::fabs(f));
    }
    case StoredKind::Text:
        return SaveMgr::GetString(key) == expected;
    }
    return false;
}

void StoreValue(PlayerDataKey key, std::string_view text) {
    StoredKind kind = KindOf(key);
    std::int64_t i = 0;
    float f = 0;
    if (kind == StoredKind::Missing) {
        if (ParseInt(text, i) && i >= INT32_MIN && i <= INT32_MAX) {
            kind = StoredKind::Int;
        } else if (Number(text, f)) {
            kind = StoredKind::Float;
        } else {
            kind = StoredKind::Text;
        }
    }
    switch (kind) {
    // Missing has been replaced by a real type above; its label only completes the switch.
    case StoredKind::Missing:
    case StoredKind::Int:
        if (!ParseInt(text, i) || i < INT32_MIN || i > INT32_MAX) {
            Log::Error("play script: set-key {0}: {1} is no integer", SaveMgr::KeyName(key), text);
            return;
        }
        SaveMgr::SetInt(key, static_cast<std::int32_t>(i));
        break;
    case StoredKind::Float:
        if (!Number(text, f)) {
            Log::Error("play script: set-key {0}: {1} is no number", SaveMgr::KeyName(key), text);
            return;
        }
        SaveMgr::SetFloat(key, f);
        break;
    case StoredKind::Text:
        SaveMgr::SetString(key, text);
        break;
    }
}

// --- the board ---

bool BoardShown() {
    return MergeGameMgr::HasInstance() && MergeGameMgr::Instance().Grid() != nullptr;
}

std::string JoinIds(const std::vector<int>& ids) {
    std::string text;
    for (int id : ids) {
        if (!text.empty()) text += ' ';
        text += std::to_string(id);
    }
    return text;
}

// Returns a copy, so the loop of claim-any does not walk the stored orders while a claim is
// working on them.
std::vector<int> ActiveOrderIds() {
    std::vector<int> ids;
    for (const MergeOrderData& order : PlayerDataMgr::GetOrders())
        ids.push_back(order.ID);
    return ids;
}

// Whether the progress counts reach every demand of the order: one count per demand that asks for items, or
// one per demand.
bool DemandsMet(const MergeProto::MergeOrderConfig& config, const std::vector<int>& counts) {
    // The number of counts tells the two forms apart. With demands of 2, 0 and 1, three counts are
    // matched one to one; the two counts 2 and 1 are matched with the zero demand skipped, and the
    // order is met.
    const bool everyDemand = counts.size() == static_cast<std::size_t>(config.demands_size());
    std::size_t i = 0;
    for (const auto& demand : config.demands()) {
        if (!everyDemand && demand.count() <= 0) continue;
        if (i >= counts.size() || counts[i] < demand.count()) return false;
        ++i;
    }
    // Counts left over mean that the list does not belong to these demands. An empty list is never
    // met, which also covers a progress call that ended before it filled anything.
    return !counts.empty() && i == counts.size();
}

std::optional<std::vector<OrderFlyRecord>> Claim(int id) {
    // Stays empty when the call ends before its assignment, so the callers log that like a
    // refusal. An engaged result with no records still counts as a claim.
    std::optional<std::vector<OrderFlyRecord>> result;
    Engine::SafeCall("PlayScript.claim", [&] { result = MergeGameMgr::Instance().CompleteOrder(id); });
    return result;
}

} // namespace

std::optional<std::vector<PlayCommand>> ParsePlayScript(std::string_view text, std::string& error) {
    std::vector<PlayCommand> commands;
    int lineNo = 0;
    while (!text.empty()) {
        // Blank lines and comments are counted too, so the number in messages is the one an editor
        // shows. An empty text gives an empty list, which is a valid script.
        ++lineNo;
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // The cut is made wherever the sign stands, so a value for set-key or expect-key cannot
        // contain one.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> w = Words(line);
        if (w.empty()) continue;

        PlayCommand c;
        c.line = lineNo;
        bool ok = false;
        float v[4] = {};
        // Reads two or four coordinates and, for four, an optional frame count from 1 to 600.
        // "drag 10 20 30 40" takes the default moves, "drag 10 20 30 40 30" takes 30. An extra
        // word after two coordinates is refused.
        auto numbers = [&](std::size_t count) {
            if (w.size() != count + 1 && w.size() != count + 2) return false;
            for (std::size_t i = 0; i < count; ++i)
                if (!Number(w[i + 1], v[i])) return false;
            c.a = {v[0], v[1]};
            if (count == 4) c.b = {v[2], v[3]};
            if (w.size() == count + 2) return count == 4 && Integer(w[count + 1], c.frames, 1, 600);
            c.frames = DefaultDragMoves;
            return true;
        };
        // A player value and the rest of the line as its text.
        auto keyAndValue = [&] {
            if (w.size() < 3) return false;
            std::optional<PlayerDataKey> key = KeyNamed(w[1]);
            if (!key) return false;
            c.key = *key;
            // The words are views into the same line, so the span from the third word's start to
            // the last word's end is the value with its inner blanks as written. Blanks before and
            // after it are lost.
            const char* first = w[2].data();
            const char* last = w.back().data() + w.back().size();
            c.value.assign(first, last);
            return true;
        };
        if (w[0] == "wait") {
            c.kind = PlayCommand::Kind::Wait;
            ok = w.size() == 2 && Integer(w[1], c.frames, 0, MaxWaitFrames);
        } else if (w[0] == "tap" || w[0] == "tap-cell") {
            c.kind = w[0] == "tap" ? PlayCommand::Kind::Tap : PlayCommand::Kind::TapCell;
            ok = w.size() == 3 && numbers(2);
        } else if (w[0] == "drag" || w[0] == "drag-cell") {
            c.kind = w[0] == "drag" ? PlayCommand::Kind::Drag : PlayCommand::Kind::DragCell;
            ok = numbers(4);
        } else if (w[0] == "clock") {
            c.kind = PlayCommand::Kind::ClockJump;
            // The plus is required and cut off here because from_chars takes none. "clock +3600"
            // moves one hour on; "+-5" fails on the lower bound, so a script cannot ask for a step
            // back.
            ok = w.size() == 2 && w[1].size() > 1 && w[1][0] == '+' &&
                 Integer<std::int64_t>(w[1].substr(1), c.number, 0, MaxClockJumpSeconds);
        } else if (w[0] == "claim" || w[0] == "expect-order") {
            c.kind = w[0] == "claim" ? PlayCommand::Kind::Claim : PlayCommand::Kind::ExpectOrder;
            // The upper bound lets Execute cast the number to an int id without loss.
            ok = w.size() == 2 && Integer<std::int64_t>(w[1], c.number, 1, INT32_MAX);
        } else if (w[0] == "claim-any" || w[0] == "refresh-orders") {
            c.kind = w[0] == "claim-any" ? PlayCommand::Kind::ClaimAny : PlayCommand::Kind::RefreshOrders;
            ok = w.size() == 1;
        } else if (w[0] == "expect-orders") {
            c.kind = PlayCommand::Kind::ExpectOrders;
            ok = w.size() == 2 && Integer<std::int64_t>(w[1], c.number, 0, MaxExpectedOrders);
        } else if (w[0] == "expect-key" || w[0] == "set-key") {
            c.kind = w[0] == "expect-key" ? PlayCommand::Kind::ExpectKey : PlayCommand::Kind::SetKey;
            ok = keyAndValue();
        }
        if (!ok) {
            error = "line " + std::to_string(lineNo) + ": cannot read \"" + std::string(line) + "\"";
            return std::nullopt;
        }
        commands.push_back(std::move(c));
    }
    return commands;
}

void PlayScriptRunner::SetCellLocator(CellLocator locator) {
    Locator() = std::move(locator);
}

void PlayScriptRunner::OnCreated() {
    SetUpdates(true);
}

// Replaces a list that is still running and starts at its first command. Input already queued is
// not cleared; it plays out before that command.
void PlayScriptRunner::Run(std::vector<PlayCommand> list) {
    commands = std::move(list);
    next = 0;
    waitFrames = 0;
    reported = false;
    Log::Info("play script: {0} commands", commands.size());
}

void PlayScriptRunner::OnUpdate() {
    // The frame that runs a wait does not count: after "wait 3" the next three updates count down
    // and the fourth runs the next command.
    if (waitFrames > 0) {
        --waitFrames;
        return;
    }
    Engine::InputScript& script = Engine::Ctx().input->Script();
    // A queued drag lasts several frames. Holding back until the queue is empty keeps a later
    // command from acting while the finger is still down.
    if (!script.Empty()) return;
    if (next < commands.size()) {
        // The index moves on before the command runs, so a command that throws is not run again.
        Execute(commands[next++]);
        return;
    }
    if (!reported) {
        reported = true;
        Log::Info("play script finished");
    }
}

void PlayScriptRunner::Execute(const PlayCommand& c) {
    Engine::InputScript& script = Engine::Ctx().input->Script();
    // Script points count from the top left, as the window's do; the input counts from the bottom left.
    const float screenHeight = Engine::Ctx().platform->ScreenSize().y;
    // On a screen 600 high, a script point 100 from the top becomes 500 from the bottom.
    auto screen = [screenHeight](Engine::Vec2 fromTop) { return Engine::Vec2{fromTop.x, screenHeight - fromTop.y}; };
    auto cell = [&](Engine::Vec2 at) -> std::optional<Engine::Vec2> {
        // Cell numbers are parsed as floats and cut to whole ones here, so 2.7 means column 2.
        const int column = static_cast<int>(at.x);
        const int row = static_cast<int>(at.y);
        std::optional<Engine::Vec2> point;
        if (const CellLocator& locate = Locator()) point = locate(column, row);
        if (!point) Log::Warn("play script line {0}: no board cell ({1}, {2}) on screen", c.line, column, row);
        return point;
    };
    switch (c.kind) {
    case PlayCommand::Kind::Wait:
        waitFrames = c.frames;
        break;
    case PlayCommand::Kind::Tap:
        script.Tap(screen(c.a));
        break;
    case PlayCommand::Kind::Drag:
        script.Drag(screen(c.a), screen(c.b), c.frames);
        break;
    case PlayCommand::Kind::TapCell:
        // The locator's point goes to the input as it is, without the flip that tap and drag
        // points get.
        if (auto p = cell(c.a)) script.Tap(*p);
        break;
    case PlayCommand::Kind::DragCell: {
        auto from = cell(c.a);
        // Both cells are looked up before the test, so each missing one gets its own warning.
        auto to = cell(c.b);
        if (from && to) script.Drag(*from, *to, c.frames);
        break;
    }
    case PlayCommand::Kind::ClockJump: {
        ScriptedWallClock* clock = InstalledScriptedClock();
        if (!clock) {
            Log::Error("play script line {0}: clock +{1} needs a scripted clock (--clock)", c.line, c.number);
            break;
        }
        // The script counts in seconds and the clock in milliseconds: +90 moves it by 90000.
        clock->Jump(c.number * 1000);
        // A game clock anchored to the device clock keeps its own count: the jump is a new start for it.
        if (GameClock::IsAnchored()) GameClock::AnchorClock();
        Log::Info("play script line {0}: clock moved {1} s on, now {2}", c.line, c.number,
                  StaticHelpers::FormatDateTime(GameClock::Now()));
        break;
    }
    case PlayCommand::Kind::Claim: {
        const int id = static_cast<int>(c.number);
        if (!BoardShown()) {
            Log::Warn("play script line {0}: claim {1} refused, no board is shown", c.line, id);
            break;
        }
        if (auto fly = Claim(id)) {
            Log::Info("play script line {0}: claim {1}: {2} item(s) handed in", c.line, id, fly->size());
        } else {
            Log::Warn("play script line {0}: claim {1} refused", c.line, id);
        }
        break;
    }
    case PlayCommand::Kind::ClaimAny: {
        if (!BoardShown()) {
            Log::Warn("play script line {0}: claim-any found no board", c.line);
            break;
        }
        MergeGameMgr& mgr = MergeGameMgr::Instance();
        bool claimed = false;
        // Goes through the orders as they are stored and ends at the first claim that succeeds, so
        // one command hands in one order at most. A filled order that is refused is logged and the
        // next one is tried.
        for (int id : ActiveOrderIds()) {
            const MergeProto::MergeOrderConfig* config = mgr.FindOrderConfig(id);
            if (!config) continue;
            std::vector<int> counts;
            Engine::SafeCall("PlayScript.claim-any", [&] { mgr.GetOrderProgress(id, &counts); });
            if (!DemandsMet(*config, counts)) continue;
            if (auto fly = Claim(id)) {
                Log::Info("play script line {0}: claim-any: order {1}, {2} item(s) handed in", c.line, id, fly->size());
                claimed = true;
                break;
            }
            Log::Warn("play script line {0}: claim {1} refused", c.line, id);
        }
        if (!claimed) Log::Warn("play script line {0}: claim-any found no order that the board fills", c.line);
        break;
    }
    case PlayCommand::Kind::RefreshOrders: {
        if (!BoardShown()) {
            Log::Warn("play script line {0}: refresh-orders found no board", c.line);
            break;
        }
        std::vector<int> ids;
        int added = 0;
        Engine::SafeCall("PlayScript.refresh-orders", [&] { added = MergeGameMgr::Instance().RefreshOrders(&ids); });
        Log::Info("play script line {0}: refresh-orders added {1} order(s) [{2}]", c.line, added, JoinIds(ids));
        break;
    }
    case PlayCommand::Kind::ExpectOrders: {
        // The orders come from the player data, so the expectations need no board on screen,
        // unlike the claims.
        const std::vector<int> ids = ActiveOrderIds();
        if (static_cast<std::int64_t>(ids.size()) == c.number) {
            Log::Info("play script line {0}: expect-orders {1} holds [{2}]", c.line, c.number, JoinIds(ids));
        } else {
            Log::Error("play script line {0}: expect-orders {1} failed, {2} active order(s) [{3}]", c.line, c.number,
                       ids.size(), JoinIds(ids));
        }
        break;
    }
    case PlayCommand::Kind::ExpectOrder: {
        const std::vector<int> ids = ActiveOrderIds();
        if (std::find(ids.begin(), ids.end(), c.number) != ids.end()) {
            Log::Info("play script line {0}: expect-order {1} holds", c.line, c.number);
        } else {
            Log::Error("play script line {0}: expect-order {1} failed, the active orders are [{2}]", c.line, c.number,
                       JoinIds(ids));
        }
        break;
    }
    case PlayCommand::Kind::ExpectKey: {
        const std::string& name = SaveMgr::KeyName(c.key);
        if (StoredMatches(c.key, c.value)) {
            Log::Info("play script line {0}: expect-key {1} {2} holds", c.line, name, c.value);
        } else {
            Log::Error("play script line {0}: expect-key {1} {2} failed, the value is {3}", c.line, name, c.value,
                       StoredText(c.key));
        }
        break;
    }
    case PlayCommand::Kind::SetKey:
        StoreValue(c.key, c.value);
        // Reads the value back instead of repeating the script's text, so after a refused write
        // the log shows what is still stored.
        Log::Info("play script line {0}: set-key {1} = {2}", c.line, SaveMgr::KeyName(c.key), StoredText(c.key));
        break;
    }
}

// --- the scripted wall clock ---

std::optional<ClockStart> ParseClockStart(std::string_view text) {
    // The reading position is shared by the two helpers below. Each moves it only on success, so
    // an optional part can be tried and, when absent, leaves the position for the next test.
    std::size_t at = 0;
    auto digits = [&](std::size_t count, int& out) {
        if (at + count > text.size()) return false;
        out = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char ch = text[at + i];
            if (ch < '0' || ch > '9') return false;
            out = out * 10 + (ch - '0');
        }
        at += count;
        return true;
    };
    auto literal = [&](char ch) {
        if (at >= text.size() || text[at] != ch) return false;
        ++at;
        return true;
    };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!digits(4, year) || !literal('-') || !digits(2, month) || !literal('-') || !digits(2, day) || !literal('T') ||
        !digits(2, hour) || !literal(':') || !digits(2, minute))
        return std::nullopt;
    // The seconds may be left out, but a colon after the minutes must be followed by two digits.
    if (literal(':') && !digits(2, second)) return std::nullopt;
    int offset = 0;
    // Without a zone, or with Z, the offset stays 0 and the time is read as UTC.
    if (!literal('Z') && at < text.size() && (text[at] == '+' || text[at] == '-')) {
        const int sign = text[at] == '-' ? -1 : 1;
        ++at;
        int zoneHours = 0, zoneMinutes = 0;
        if (!digits(2, zoneHours) || !literal(':') || !digits(2, zoneMinutes) || zoneHours > 14 || zoneMinutes > 59)
            return std::nullopt;
        // The sign covers hours and minutes together: -03:30 gives -210.
        offset = sign * (zoneHours * 60 + zoneMinutes);
    }
    if (at != text.size()) return std::nullopt;
    DateTime local;
    // The digit reads check only the form, so a month 13 gets as far as this call.
    if (!DateTime::TryMake(year, month, day, hour, minute, second, 0, local)) return std::nullopt;
    ClockStart start;
    // Local time is ahead of UTC by the offset, so the offset is taken off: 23:58 at +02:00 is
    // 21:58 UTC.
    start.utcMillis = GameClock::ToEpochMilliseconds(local) - static_cast<std::int64_t>(offset) * 60'000;
    start.offsetMinutes = offset;
    return start;
}

// Notes the game time at its creation, so time played before that does not count. The engine's
// clock is read on each query and must outlive this object.
ScriptedWallClock::ScriptedWallClock(ClockStart start, const Engine::Clock& clock)
    : engineClock(clock), startMillis(start.utcMillis), startGameTime(clock.GameTime()),
      offsetMinutes(start.offsetMinutes) {}

// The calendar moves with the game time, not with the device. With a start of 1000000 ms, jumps of
// 60000 ms and 2.5 s played, the answer is 1062500. The elapsed time is rounded once from its
// total, so rounding errors do not add up over the frames.
std::int64_t ScriptedWallClock::UtcMillis() const {
    const double elapsed = engineClock.GameTime() - startGameTime;
    return startMillis + jumpedMillis + static_cast<std::int64_t>(std::llround(elapsed * 1000.0));
}

void ScriptedWallClock::Jump(std::int64_t millis) {
    if (millis < 0) {
        Log::Error("ScriptedWallClock.Jump refused, {0} ms is a step back", millis);
        return;
    }
    // Jumps add up and stay apart from the start time, so the elapsed game time still counts in
    // full after each of them.
    jumpedMillis += millis;
}

ScriptedWallClock& InstallScriptedClock(Engine::Context& ctx, ClockStart start) {
    auto clock = std::make_unique<ScriptedWallClock>(start, *ctx.clock);
    // The reference is taken before ownership moves to the context; it holds until the context's
    // wall clock is replaced.
    ScriptedWallClock& installed = *clock;
    ctx.wallClock = std::move(clock);
    // This must follow the swap, or the game clock would be anchored to the clock just replaced.
    // The scope makes this context the current one for the anchoring.
    if (GameClock::IsAnchored()) {
        Engine::ContextScope scope(ctx);
        GameClock::AnchorClock();
    }
    return installed;
}

// Null without a context, and also when the wall clock is of another kind, as in a run without
// --clock. The clock command relies on this to refuse a jump.
ScriptedWallClock* InstalledScriptedClock() {
    if (!Engine::HasContext()) return nullptr;
    return dynamic_cast<ScriptedWallClock*>(Engine::Ctx().wallClock.get());
}

} // namespace Game
