#pragma once
// Shared rules of the two kinds of configuration lists:
// - weighted spawn lists (MergeSpawnWeightConfig: a Weight and a SpawnInfo), which decide what a generator, a
//   merge, a bubble or a timer produces;
// - formula lists (MergeFormulaConfig: Id, Lv, Count): the configured "need" list of a generator or a
//   transforming item, and the running "have" list of what it has been fed (kept in its save record).
// Plus a deep copy and the JSON list reader and writer the spreadsheet exchange uses.
//
// A list given as a null pointer is an absent list. Spawn picks point into the configuration they were picked
// from and stay valid while that configuration lives. Random rolls use the given source, else Ctx().random, so
// tests can seed or script them.
#include "core/Log.h"
#include "core/TypeName.h"
#include "engine/base/Random.h"
#include "engine/io/JsonRead.h"
#include "proto/merge_config.pb.h"

#include <google/protobuf/message.h>
#include <google/protobuf/repeated_field.h>
#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Game {

// A spawn list as it stands in the configuration.
using SpawnWeightList = google::protobuf::RepeatedPtrField<MergeProto::MergeSpawnWeightConfig>;
// A configured formula ("need") list.
using FormulaNeedList = google::protobuf::RepeatedPtrField<MergeProto::MergeFormulaConfig>;
// A running formula ("have") list: the records are held by value, so the list owns them.
using FormulaList = std::vector<MergeProto::MergeFormulaConfig>;

namespace Detail {

template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsUniquePtr : std::false_type {};
template <class T> struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};

template <class T> T CopyValue(const T& value) {
    if constexpr (IsSharedPtr<T>::value) {
        using U = typename T::element_type;
        return value ? std::make_shared<U>(CopyValue<U>(*value)) : nullptr;
    } else if constexpr (IsUniquePtr<T>::value) {
        using U = typename T::element_type;
        return value ? std::make_unique<U>(CopyValue<U>(*value)) : nullptr;
    } else if constexpr (IsVector<T>::value) {
        T copy;
        copy.reserve(value.size());
        for (const auto& item : value)
            copy.push_back(CopyValue(item));
        return copy;
    } else {
        // Values, texts, containers of values and configuration messages copy deeply by themselves.
        return T(value);
    }
}

// One item as JSON: a configuration message with its field names as declared and every field written; anything
// else through its nlohmann::json conversion.
template <class T> bool ItemToJson(const T& item, std::string& out, std::string& error) {
    if constexpr (std::is_base_of_v<google::protobuf::Message, T>) {
        google::protobuf::util::JsonPrintOptions options;
        options.preserve_proto_field_names = true;
        options.always_print_primitive_fields = true;
        auto status = google::protobuf::util::MessageToJsonString(item, &out, options);
        if (!status.ok()) {
            error = std::string(status.message());
            return false;
        }
        return true;
    } else {
        try {
            out = nlohmann::json(item).dump();
            return true;
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
    }
}

template <class T> bool ItemFromJson(const nlohmann::json& element, T& out, std::string& error) {
    try {
        if constexpr (std::is_base_of_v<google::protobuf::Message, T>) {
            google::protobuf::util::JsonParseOptions options;
            options.ignore_unknown_fields = true;
            auto status = google::protobuf::util::JsonStringToMessage(element.dump(), &out, options);
            if (!status.ok()) {
                error = std::string(status.message());
                return false;
            }
            return true;
        } else {
            out = element.get<T>();
            return true;
        }
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

} // namespace Detail

class SpawnHelpers {
public:
    // --- spawn lists ---

    // For each entry in order, an independent roll of a uniform integer in [0, 100): below the entry's Weight,
    // its SpawnInfo is appended to `out` (an entry without a SpawnInfo is rolled but adds nothing). Nothing when
    // `weights` is absent.
    static void RollEach(const SpawnWeightList* weights, std::vector<const MergeProto::MergeSpawnInfoConfig*>& out,
                         Engine::Random* random = nullptr);

    // One entry picked by weight, or null.
    // - Promises: with a `history` (indices of earlier picks from this list), an entry whose SpawnInfo has
    //   Promise > 0 is picked without a roll once at least Promise picks stand in the history after its last
    //   occurrence (all picks when it never occurs); the first such entry in list order wins.
    // - Otherwise a roll over the sum of the positive weights (at least 100 with `atLeast100`, the weights then
    //   being percentages and the rest of 100 giving nothing); entries of weight 0 or less are never rolled.
    // The picked index is appended to the history. Null for an absent or empty list, a list without positive
    // weights, and a picked entry without a SpawnInfo.
    static const MergeProto::MergeSpawnInfoConfig* PickWeighted(const SpawnWeightList* weights,
                                                                std::vector<int>* history, bool atLeast100,
                                                                Engine::Random* random = nullptr);

    // How many draws from the group make one (id, level) on average: the sum of the weights over the weights of
    // the matching entries without a bubble. With `cumulative`, lower levels of the same id count as the share
    // of the target that merging up makes of them (weight / 2^(level - Lv)). -1 when the group is absent, the
    // weight sum is 0 or less, or nothing matches.
    static float ExpectedDraws(const MergeProto::MergeSpawnWeightConfigGroup* group, int id, int level,
                               bool cumulative);

    // --- formula lists ---

    // Appends to `target` a copy (Id, Lv, Count) of each entry of `source`. Nothing when either is absent.
    static void CopyFormulas(const FormulaList* source, FormulaList* target);
    // total = the sum of the need counts; matched = for each need entry, the summed counts of the have entries
    // of its Id and Lv (not capped by the need). Both 0 when a list is absent.
    static void CountFormula(const FormulaNeedList* need, const FormulaList* have, int& matched, int& total);
    // matched / total; 0 when total is 0 or less. It may exceed 1.
    static float FormulaProgress(const FormulaNeedList* need, const FormulaList* have);
    // True for an absent or empty need; false for an absent or empty have; otherwise true when every need
    // entry's Count is reached by the summed have counts of its Id and Lv.
    static bool IsFormulaComplete(const FormulaNeedList* need, const FormulaList* have);
    // Feeds one (id, level): false when a list is absent, the need has no entry for the pair or its Count is 0
    // or less, or the have entry of the pair (appended with count 0 when missing) already reaches the need.
    // Otherwise its count rises by 1 and the result is true.
    static bool AddToFormula(const FormulaNeedList* need, FormulaList* have, int id, int level);

    // `exponent` factors `base`; 1 for an exponent of 0 or less. A result outside the int range is held at
    // the range's end.
    static int PowInt(int base, int exponent);

    // --- generic ---

    // A copy that shares nothing with the value: pointees of smart pointers and list elements are copied too.
    // When copying fails, "深拷贝失败,{0}\n{1}" is logged and a default T is returned.
    template <class T> static T DeepCopy(const T& value);

    // "[" + the JSON texts of the items joined with "," + "]"; the empty text for an absent list. Null items of
    // a list of pointers are left out.
    template <class T> static std::string ListToJson(const std::vector<T>* list);

    // None for an empty text. Otherwise the text must be a JSON array; null elements are skipped. None (and
    // `error`, when given, says why) for a text that is not a JSON array or an element that does not convert.
    template <class T>
    static std::optional<std::vector<T>> ListFromJson(std::string_view text, std::string* error = nullptr);

private:
    static Engine::Random& RandomOr(Engine::Random* random);
};

// --- templates ---

template <class T> T SpawnHelpers::DeepCopy(const T& value) {
    try {
        return Detail::CopyValue(value);
    } catch (const std::exception& e) {
        Log::Error("深拷贝失败,{0}\n{1}", e.what(), TypeName<T>());
    } catch (...) {
        Log::Error("深拷贝失败,{0}\n{1}", "unknown exception", TypeName<T>());
    }
    return T{};
}

template <class T> std::string SpawnHelpers::ListToJson(const std::vector<T>* list) {
    if (list == nullptr) return {};
    std::string out = "[";
    bool first = true;
    for (const T& item : *list) {
        std::string text;
        std::string error;
        bool ok = false;
        if constexpr (std::is_pointer_v<T>) {
            if (item == nullptr) continue;
            ok = Detail::ItemToJson(*item, text, error);
        } else {
            ok = Detail::ItemToJson(item, text, error);
        }
        if (!ok) {
            Log::Error("SpawnHelpers.ListToJson failed, {0}: {1}", TypeName<T>(), error);
            continue;
        }
        if (!first) out += ',';
        out += text;
        first = false;
    }
    out += ']';
    return out;
}

template <class T> std::optional<std::vector<T>> SpawnHelpers::ListFromJson(std::string_view text, std::string* error) {
    if (text.empty()) return std::nullopt;
    nlohmann::json parsed;
    const Engine::JsonReadResult read = Engine::ReadJson(text, parsed);
    if (!read || !parsed.is_array()) {
        if (error) *error = !read ? (read.tooDeep ? read.message : "not valid JSON") : "not a JSON array";
        return std::nullopt;
    }
    std::vector<T> list;
    list.reserve(parsed.size());
    for (const nlohmann::json& element : parsed) {
        if (element.is_null()) continue;
        T item{};
        std::string why;
        if (!Detail::ItemFromJson(element, item, why)) {
            if (error) *error = why;
            return std::nullopt;
        }
        list.push_back(std::move(item));
    }
    return list;
}

} // namespace Game
