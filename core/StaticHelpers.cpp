/*
 * Turns dates, integers and integer lists to and from text, and applies small changes to nodes,
 * visuals and labels. The work is stateless: results depend on the arguments, and changes go to
 * the object or builder passed in. Parsing is layered, with a strict Try form that reports failure
 * and a lenient form on top that substitutes a default, the minimum date for a time and 0 for a
 * list piece. The scene operations accept a null target and then do nothing, or give unit scale.
 */
#include "core/StaticHelpers.h"

#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/render/SpriteVisual.h"
#include "engine/render/Visual.h"
#include "engine/text/WorldLabel.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Game {

namespace {

// Exactly `count` decimal digits at `pos`.
bool ReadDigits(std::string_view text, std::size_t pos, std::size_t count, int& out) {
    // The bounds are checked before any read, and `out` is written only once all digits have
    // passed.
    if (pos + count > text.size()) return false;
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

std::string_view TrimSpaces(std::string_view s) {
    // The cast matters because isspace is undefined for negative values, which bytes of non-ASCII
    // text become where char is signed.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

} // namespace

std::string StaticHelpers::FormatDateTime(DateTime time) {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", time.Year(), time.Month(), time.Day(), time.Hour(),
                       time.Minute(), time.Second());
}

bool StaticHelpers::TryParseDateTime(std::string_view text, DateTime& out) {
    // The length is tested first, so the fixed indexes after it stay inside the text.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return false;
    int year, month, day, hour, minute, second;
    if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) || !ReadDigits(text, 8, 2, day) ||
        !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) || !ReadDigits(text, 17, 2, second))
        return false;
    // The digits alone would admit month 13 or day 32; TryMake decides whether the fields form a
    // real date and time.
    return DateTime::TryMake(year, month, day, hour, minute, second, 0, out);
}

DateTime StaticHelpers::ParseDateTime(std::string_view text) {
    DateTime out;
    // A caller cannot tell a failed parse from a text that holds the minimum date; use
    // TryParseDateTime where that matters.
    return TryParseDateTime(text, out) ? out : DateTime::MinValue();
}

DateTime StaticHelpers::StartOfWeek(DateTime time, Weekday firstDay) {
    const int shift = static_cast<int>(firstDay) - static_cast<int>(time.DayOfWeek());
    return StartOfDay(time.AddDays(shift));
}

bool StaticHelpers::TryParseInt(std::string_view text, std::int32_t& out) {
    text = TrimSpaces(text);
    // from_chars accepts a minus but no plus, so the plus is removed here. Without the second test
    // "+-5" would pass as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Overflow sets `ec`, and leftover characters leave `ptr` short of the end, so "12a" is
    // refused rather than read as 12.
    if (ec != std::errc{} || ptr != end) return false;
    out = value;
    return true;
}

std::vector<std::int32_t> StaticHelpers::SplitInts(std::string_view text, char separator) {
    std::vector<std::int32_t> out;
    std::size_t start = 0;
    // Runs once more than there are separators, so positions are kept: "3,,x" split at a comma
    // gives [3, 0, 0], and a trailing comma adds a final 0.
    while (true) {
        const std::size_t end = text.find(separator, start);
        const std::string_view piece = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        std::int32_t value = 0;
        if (!TryParseInt(piece, value)) value = 0;
        out.push_back(value);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

std::string StaticHelpers::EnsurePrefix(std::string_view text, std::string_view oldPrefix, std::string_view prefix) {
    // Testing the new prefix first makes repeated calls harmless. With "old_" and "new_", "old_a"
    // becomes "new_a", which then stays as it is; a text with neither prefix just gains "new_".
    if (!prefix.empty() && text.starts_with(prefix)) return std::string(text);
    std::string out(prefix);
    if (!oldPrefix.empty() && text.starts_with(oldPrefix))
        out += text.substr(oldPrefix.size());
    else
        out += text;
    return out;
}

void StaticHelpers::AppendRepeated(std::string& builder, std::string_view text, int count) {
    if (count <= 0 || text.empty()) return;
    builder.reserve(builder.size() + text.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        builder += text;
}

bool StaticHelpers::ContainsEntityInfo(const std::vector<EntityInfoData>* list,
                                       const MergeProto::MergeEntityConfig* config, bool disabled) {
    if (!list) return false;
    // Configurations are compared by address, so an equal copy of the configuration does not
    // match.
    return std::any_of(list->begin(), list->end(),
                       [&](const EntityInfoData& e) { return e.config == config && e.disable == disabled; });
}

Engine::Vec3 StaticHelpers::AccumulatedScale(const Engine::Node* node, int levels) {
    if (!node) return {1, 1, 1};
    Engine::Vec3 scale = node->LocalScale();
    const Engine::Node* up = node->Parent();
    // Stops early at the root. With `levels` 0 the result is the node's own local scale.
    for (int i = 0; i < levels && up; ++i, up = up->Parent()) {
        const Engine::Vec3 s = up->LocalScale();
        scale = {scale.x * s.x, scale.y * s.y, scale.z * s.z};
    }
    return scale;
}

Engine::Rect StaticHelpers::ExpandRect(Engine::Rect rect, float factor) {
    // The shorter side sets the margin for both axes: 100 x 40 with factor 0.5 grows by 20 per
    // side to 140 x 80, keeping its centre.
    const float grow = factor * std::min(rect.w, rect.h);
    return {rect.x - grow, rect.y - grow, rect.w + 2 * grow, rect.h + 2 * grow};
}

void StaticHelpers::SetSorting(Engine::Visual* visual, int layerId, int order) {
    if (!visual) return;
    visual->SetSortLayer(layerId);
    visual->SetSortOrder(order);
}

void StaticHelpers::SetLayer(Engine::Node* node, int layer) {
    if (node) node->SetLayer(layer);
}

void StaticHelpers::SetLayerRecursive(Engine::Node* node, int layer) {
    if (!node) return;
    node->SetLayer(layer);
    for (int i = 0; i < node->ChildCount(); ++i)
        SetLayerRecursive(node->Child(i), layer);
}

void StaticHelpers::SetAlpha(Engine::SpriteVisual* sprite, float alpha) {
    // NaN needs its own test because clamp's comparisons are false for it and would let it
    // through.
    if (sprite) sprite->SetAlpha(std::isnan(alpha) ? 0.f : std::clamp(alpha, 0.f, 1.f));
}

void StaticHelpers::SetAlpha(Engine::Graphic* graphic, float alpha) {
    if (graphic) graphic->SetAlpha(std::isnan(alpha) ? 0.f : std::clamp(alpha, 0.f, 1.f));
}

void StaticHelpers::EnableBestFit(Engine::Label* label) {
    // A label already using best fit keeps the range it was given.
    if (!label || label->Settings().bestFit) return;
    label->SetBestFit(true, 2, label->FontSize());
}

} // namespace Game

namespace Game {

void StaticHelpers::EnableBestFit(Engine::WorldLabel* label) {
    if (!label || label->Settings().bestFit) return;
    Engine::TextSettings& settings = label->EditSettings();
    settings.bestFit = true;
    settings.bestFitMin = 2;
    settings.bestFitMax = settings.fontSize;
}

} // namespace Game
