#include "engine/io/PrefStore.h"

#include "engine/base/Fail.h"
#include "engine/io/Files.h"
#include "engine/io/JsonRead.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

namespace Engine {

namespace {

// Floats are kept as 32-bit numbers end to end: written as the shortest text that reads back as the same float
// (4.99f is "4.99") and parsed straight into a float, never through a double.
using PrefJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

constexpr int FormatVersion = 1;
constexpr int MaxBadCopies = 99;

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF (what the JSON writer accepts).
bool IsUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        constexpr char32_t MinForLength[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < MinForLength[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

} // namespace

bool PrefStore::Configure(const AppConfig& cfg) {
    return Open(Files::ResolvePersistent(cfg) + "prefs.json");
}

bool PrefStore::Open(std::string filePath) {
    path = std::move(filePath);
    return Load();
}

bool PrefStore::Load() {
    values.clear();
    dirty = false;
    blocked = false;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return true;
    auto text = Files::ReadText(path);
    if (!text) return KeepAside("it cannot be read");
    PrefJson doc;
    if (auto read = ReadJson(*text, doc); !read)
        return KeepAside(read.tooDeep ? fmt::format("it is {}", read.message)
                                      : "it is not valid JSON, perhaps cut short");
    if (!doc.is_object()) return KeepAside("it is not a JSON object");
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer()) return KeepAside("it has no \"version\"");
    if (*version != FormatVersion)
        return KeepAside(fmt::format("its version {} is not {}", version->dump(), FormatVersion));
    auto list = doc.find("values");
    if (list == doc.end() || !list->is_object()) return KeepAside("it has no \"values\" object");

    std::vector<std::string> badKeys;
    for (auto it = list->begin(); it != list->end(); ++it) {
        const PrefJson& entry = it.value();
        bool ok = false;
        if (entry.is_object() && entry.size() == 1) {
            auto [kind, v] = *entry.items().begin();
            if (kind == "i" && v.is_number_integer()) {
                constexpr auto Min = std::numeric_limits<std::int32_t>::min();
                constexpr auto Max = std::numeric_limits<std::int32_t>::max();
                bool inRange = v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(Max)
                                                      : v.get<std::int64_t>() >= Min && v.get<std::int64_t>() <= Max;
                if (inRange) {
                    auto n = v.get<std::int64_t>();
                    values[it.key()] = static_cast<std::int32_t>(n);
                    ok = true;
                }
            } else if (kind == "f" && v.is_number()) {
                float f = v.get<float>();
                if (std::isfinite(f)) {
                    values[it.key()] = f;
                    ok = true;
                }
            } else if (kind == "s" && v.is_string()) {
                values[it.key()] = v.get<std::string>();
                ok = true;
            }
        }
        if (!ok) badKeys.push_back(it.key());
    }
    if (!badKeys.empty()) {
        // The good values are kept; the file goes aside because the next flush would drop the bad ones.
        std::string names;
        for (const auto& k : badKeys)
            names += (names.empty() ? "\"" : ", \"") + k + "\"";
        KeepAside(fmt::format("entries {} are not {{\"i\": int}}, {{\"f\": float}} or {{\"s\": text}}", names));
        dirty = true;
        return false;
    }
    return true;
}

bool PrefStore::KeepAside(const std::string& reason) {
    namespace fs = std::filesystem;
    std::string copy;
    std::error_code ec;
    for (int n = 1; n <= MaxBadCopies && copy.empty(); ++n) {
        std::string candidate = path + ".bad" + (n == 1 ? std::string() : "." + std::to_string(n));
        if (!fs::exists(fs::symlink_status(candidate, ec))) copy = candidate;
    }
    if (!copy.empty()) {
        fs::rename(path, copy, ec);
        if (!ec) {
            Log::Error("PrefStore: {} is unreadable: {}; kept it as {} and started with empty preferences", path,
                       reason, copy);
            return false;
        }
    }
    blocked = true;
    Log::Error("PrefStore: {} is unreadable: {}; it could not be kept aside ({}), so it will not be overwritten and "
               "preferences will not be saved",
               path, reason, copy.empty() ? std::string("too many earlier copies") : ec.message());
    return false;
}

std::int32_t PrefStore::ReadInt(std::string_view key, std::int32_t def) const {
    auto it = values.find(key);
    if (it == values.end()) return def;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : def;
}

float PrefStore::ReadFloat(std::string_view key, float def) const {
    auto it = values.find(key);
    if (it == values.end()) return def;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string PrefStore::ReadString(std::string_view key, std::string_view def) const {
    auto it = values.find(key);
    if (it == values.end()) return std::string(def);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(def);
}

void PrefStore::WriteInt(std::string_view key, std::int32_t value) {
    ENG_FAIL_IF(!IsUtf8(key), "PrefStore: the key \"{}\" is not UTF-8; not stored", key);
    values.insert_or_assign(std::string(key), value);
    dirty = true;
}

void PrefStore::WriteFloat(std::string_view key, float value) {
    ENG_FAIL_IF(!IsUtf8(key), "PrefStore: the key \"{}\" is not UTF-8; not stored", key);
    ENG_FAIL_IF(!std::isfinite(value), "PrefStore: {} for \"{}\" cannot be stored; the old value stays", value, key);
    values.insert_or_assign(std::string(key), value);
    dirty = true;
}

void PrefStore::WriteString(std::string_view key, std::string_view value) {
    ENG_FAIL_IF(!IsUtf8(key), "PrefStore: the key \"{}\" is not UTF-8; not stored", key);
    ENG_FAIL_IF(!IsUtf8(value), "PrefStore: the text for \"{}\" is not UTF-8; the old value stays", key);
    values.insert_or_assign(std::string(key), std::string(value));
    dirty = true;
}

bool PrefStore::Contains(std::string_view key) const {
    return values.find(key) != values.end();
}

void PrefStore::Remove(std::string_view key) {
    auto it = values.find(key);
    if (it == values.end()) return;
    values.erase(it);
    dirty = true;
}

void PrefStore::Clear() {
    if (values.empty()) return;
    values.clear();
    dirty = true;
}

bool PrefStore::Flush() {
    ENG_FAIL_IF_V(path.empty(), false, "PrefStore: Flush with no file (Configure or Open was not called)");
    ENG_FAIL_IF_V(blocked, false, "PrefStore: not saving to {}: the unreadable file there could not be kept aside",
                  path);
    if (!dirty) return true;
    PrefJson list = PrefJson::object();
    for (const auto& [key, value] : values) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            list[key] = {{"i", *i}};
        } else if (const auto* f = std::get_if<float>(&value)) {
            list[key] = {{"f", *f}};
        } else {
            list[key] = {{"s", std::get<std::string>(value)}};
        }
    }
    PrefJson doc = {{"version", FormatVersion}, {"values", std::move(list)}};
    std::string parent = std::filesystem::path(path).parent_path().string();
    if (!parent.empty() && !Files::CreateDir(parent)) {
        Log::Error("PrefStore: could not save the preferences to {}", path);
        return false;
    }
    if (!Files::WriteText(path, doc.dump(2) + "\n")) {
        Log::Error("PrefStore: could not save the preferences to {}", path);
        return false;
    }
    dirty = false;
    return true;
}

} // namespace Engine
