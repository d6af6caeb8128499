#pragma once
// Stateless one-line helpers shared by screens, managers and the editor: the date-time text of records and
// analytics, day and week boundaries, enumeration and integer-list parsing, list texts for logs, and small
// operations on nodes, visuals and labels.
#include "core/DateTime.h"
#include "core/EntityInfoData.h"
#include "core/EnumNames.h"
#include "core/Log.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {
class Visual;
class SpriteVisual;
class Graphic;
class Label;
class WorldLabel;
} // namespace Engine

namespace Game {

namespace Detail {

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

// Pointers, smart pointers and optionals may be absent; plain values never are.
template <class T> bool IsAbsent(const T& item) {
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>)
        return item == nullptr;
    else if constexpr (IsOptional<T>::value)
        return !item.has_value();
    else if constexpr (requires { item == nullptr; })
        return item == nullptr;
    else
        return false;
}

template <class T> std::string ItemText(const T& item) {
    if constexpr (std::is_pointer_v<T> || IsOptional<T>::value || requires {
                      *item;
                      item == nullptr;
                  })
        return ItemText(*item);
    else if constexpr (NamedEnum<T>)
        return std::string(EnumName(item));
    else if constexpr (std::is_enum_v<T>)
        return fmt::format("{}", static_cast<std::underlying_type_t<T>>(item));
    else
        return fmt::format("{}", item);
}

} // namespace Detail

class StaticHelpers {
public:
    // --- dates ---
    // "yyyy-MM-dd HH:mm:ss", the form of every time written into records and analytics.
    static std::string FormatDateTime(DateTime time);
    // Reads that form back (exactly 19 characters, a valid calendar date and time); false otherwise.
    static bool TryParseDateTime(std::string_view text, DateTime& out);
    // The same; a text that does not parse gives the minimum date.
    static DateTime ParseDateTime(std::string_view text);
    static DateTime StartOfDay(DateTime time) { return time.Date(); }
    // StartOfDay(time + (firstDay - time's day of week) days). With Monday first, a Sunday gives the
    // following Monday.
    static DateTime StartOfWeek(DateTime time, Weekday firstDay);

    // --- parsing and texts ---
    // The value of E named by the text, or of that decimal number; the default value for an empty text.
    // False for a text that is neither (out untouched).
    template <NamedEnum E> static bool TryParseEnum(std::string_view text, E& out);
    // The same; a text that is neither is logged and gives the default value.
    template <NamedEnum E> static E ParseEnum(std::string_view text);
    // The value with that number when E defines it, else the default value.
    template <NamedEnum E> static E ToEnum(std::int64_t number) {
        const E value = static_cast<E>(number);
        return static_cast<std::int64_t>(value) == number && EnumDefines(value) ? value : E{};
    }

    // Split at the separator, each piece a decimal 32-bit integer; a piece that does not parse gives 0, so
    // an empty text gives [0].
    static std::vector<std::int32_t> SplitInts(std::string_view text, char separator);
    // A decimal 32-bit integer, surrounding spaces and a sign allowed.
    static bool TryParseInt(std::string_view text, std::int32_t& out);
    static std::string EnsurePrefix(std::string_view text, std::string_view oldPrefix, std::string_view prefix);
    static void AppendRepeated(std::string& builder, std::string_view text, int count);

    // "[" + the text of each present item, followed by ", " unless it is the list's last element, + "]".
    // Absent items (null pointers, empty optionals) are skipped. `builder`, when given, is emptied and
    // reused; the result is also returned.
    template <class T, class F>
    static std::string ListToText(const std::vector<T>* list, F&& toText, std::string* builder = nullptr);
    template <class T> static std::string ListToText(const std::vector<T>* list, std::string* builder = nullptr) {
        return ListToText(list, nullptr, builder);
    }
    // Every element's text, separated by ", ", in brackets.
    template <class T> static std::string ArrayToText(std::span<const T> items);

    template <class T> static bool IndexInRange(const std::vector<T>* list, int index) {
        return list && index >= 0 && static_cast<std::size_t>(index) < list->size();
    }
    // Any list of points with integer x and y.
    template <class P> static bool ContainsPoint(const std::vector<P>* list, int x, int y) {
        if (!list) return false;
        for (const P& p : *list)
            if (p.x == x && p.y == y) return true;
        return false;
    }
    // An entry with the same configuration object and the same disabled flag.
    static bool ContainsEntityInfo(const std::vector<EntityInfoData>* list, const MergeProto::MergeEntityConfig* config,
                                   bool disabled);

    // --- nodes, visuals and labels ---
    // Null for a null or destroyed owner.
    template <class T> static T* GetOrAddComponent(Engine::Node* node) {
        return node && !node->IsDestroyed() ? node->GetOrAdd<T>() : nullptr;
    }
    template <class T> static T* GetOrAddComponent(Engine::Component* component) {
        return component ? GetOrAddComponent<T>(component->GetNode()) : nullptr;
    }
    // The node's local scale times the local scales of at most `levels` ancestors.
    static Engine::Vec3 AccumulatedScale(const Engine::Node* node, int levels);
    // Grown on every side by factor x min(width, height).
    static Engine::Rect ExpandRect(Engine::Rect rect, float factor);
    static void SetSorting(Engine::Visual* visual, int layerId, int order);
    static void SetLayer(Engine::Node* node, int layer);
    // The node and, depth first, all its descendants.
    static void SetLayerRecursive(Engine::Node* node, int layer);
    // Keeps the colour; alpha clamped to [0, 1] (not-a-number gives 0).
    static void SetAlpha(Engine::SpriteVisual* sprite, float alpha);
    static void SetAlpha(Engine::Graphic* graphic, float alpha);
    // A label that does not size itself gets best fit from 2 to its current font size.
    static void EnableBestFit(Engine::Label* label);
    static void EnableBestFit(Engine::WorldLabel* label);
};

// --- templates ---

template <NamedEnum E> bool StaticHelpers::TryParseEnum(std::string_view text, E& out) {
    if (text.empty()) {
        out = E{};
        return true;
    }
    if (auto named = EnumFromName<E>(text)) {
        out = *named;
        return true;
    }
    using U = std::underlying_type_t<E>;
    std::int64_t number = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data() + (text.front() == '+' ? 1 : 0), end, number);
    if (ec != std::errc{} || ptr != end || static_cast<std::int64_t>(static_cast<U>(number)) != number) return false;
    out = static_cast<E>(number);
    return true;
}

template <NamedEnum E> E StaticHelpers::ParseEnum(std::string_view text) {
    E value{};
    if (!TryParseEnum(text, value)) {
        Log::Error("StaticHelpers.ParseEnum failed, \"{0}\" names no value", text);
        return E{};
    }
    return value;
}

template <class T, class F>
std::string StaticHelpers::ListToText(const std::vector<T>* list, F&& toText, std::string* builder) {
    std::string local;
    std::string& out = builder ? *builder : local;
    out.clear();
    out += '[';
    if (list) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const T& item = (*list)[i];
            if (Detail::IsAbsent(item)) continue;
            if constexpr (std::is_null_pointer_v<std::decay_t<F>>)
                out += Detail::ItemText(item);
            else
                out += std::invoke(toText, item);
            if (i + 1 != list->size()) out += ", ";
        }
    }
    out += ']';
    return out;
}

template <class T> std::string StaticHelpers::ArrayToText(std::span<const T> items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ", ";
        if (!Detail::IsAbsent(items[i])) out += Detail::ItemText(items[i]);
    }
    out += ']';
    return out;
}

} // namespace Game
