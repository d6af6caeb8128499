#include "engine/io/PrefStore.h"

#include "engine/base/Fail.h"
#include "engine/io/Files.h"
#include "engine/io/JsonRead.h"

#include <cmath>
#include <cstring>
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
    if (HasUnsavedChanges())
        Log::Warn("PrefStore: opening {} drops the changes to {} that were not flushed", filePath, path);
    path = std::move(filePath);
    const std::filesystem::path p(path);
    folder = p.parent_path().string();
    fileName = p.filename().string();
    changes.clear();
    // What was committed but not synced is in the journal, which the recovery below finishes.
    journaled.clear();
    unapplied.clear();
    // A commit that a kill interrupted is finished before anything is read; what cannot be applied yet stays
    // waiting in memory, where reads find it, and goes into the next commit.
    for (FileChange& change : CommitJournal::Recover(folder))
        changes.insert_or_assign(change.path, std::move(change));
    return Load();
}

bool PrefStore::Load() {
    values.clear();
    dirty = false;
    blocked = false;
    bool unreadable = false;
    std::optional<std::string> text;
    if (auto bytes = ReadFile(path, &unreadable)) text.emplace(bytes->begin(), bytes->end());
    if (!text && !unreadable) return true;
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
    Set(key, value);
}

void PrefStore::WriteFloat(std::string_view key, float value) {
    ENG_FAIL_IF(!IsUtf8(key), "PrefStore: the key \"{}\" is not UTF-8; not stored", key);
    ENG_FAIL_IF(!std::isfinite(value), "PrefStore: {} for \"{}\" cannot be stored; the old value stays", value, key);
    Set(key, value);
}

void PrefStore::WriteString(std::string_view key, std::string_view value) {
    ENG_FAIL_IF(!IsUtf8(key), "PrefStore: the key \"{}\" is not UTF-8; not stored", key);
    ENG_FAIL_IF(!IsUtf8(value), "PrefStore: the text for \"{}\" is not UTF-8; the old value stays", key);
    Set(key, std::string(value));
}

void PrefStore::Set(std::string_view key, Value value) {
    auto it = values.find(key);
    if (it != values.end() && it->second.index() == value.index()) {
        // The same value again changes nothing to commit (floats compared bit for bit: -0 is not 0).
        const auto* f = std::get_if<float>(&value);
        const bool same = f ? std::memcmp(f, std::get_if<float>(&it->second), sizeof *f) == 0 : it->second == value;
        if (same) return;
    }
    values.insert_or_assign(std::string(key), std::move(value));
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

// --- files committed with the preferences ---

std::string PrefStore::Relative(const std::string& filePath) const {
    if (path.empty()) return {};
    std::string full = std::filesystem::path(filePath).lexically_normal().generic_string();
    if (!folder.empty()) {
        std::string prefix = std::filesystem::path(folder).lexically_normal().generic_string();
        if (!prefix.ends_with('/')) prefix += '/';
        if (!full.starts_with(prefix)) return {};
        full.erase(0, prefix.size());
    }
    return CommitJournal::IsSafePath(full) ? full : std::string();
}

namespace {

// The entry that decides about the path in one layer of changes: its own, or the removal of a folder above it.
const FileChange* Find(const std::map<std::string, FileChange, std::less<>>& layer, const std::string& relative) {
    if (auto it = layer.find(relative); it != layer.end()) return &it->second;
    for (std::size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
        auto it = layer.find(std::string_view(relative).substr(0, slash));
        if (it != layer.end() && it->second.remove) return &it->second;
    }
    return nullptr;
}

// Adds a change to a layer. A removal drops what the layer holds below it, so that whatever lies below a removal
// in the (sorted) layer came after it: applied in order, the layer gives the latest state.
void StageInto(std::map<std::string, FileChange, std::less<>>& layer, FileChange change) {
    if (change.remove) {
        const std::string below = change.path + "/";
        std::erase_if(layer, [&](const auto& entry) { return entry.first.starts_with(below); });
    }
    std::string key = change.path;
    layer.insert_or_assign(std::move(key), std::move(change));
}

} // namespace

const FileChange* PrefStore::ChangeFor(const std::string& relative) const {
    const FileChange* change = Find(changes, relative);
    return change ? change : Find(journaled, relative);
}

void PrefStore::Stage(FileChange change) {
    StageInto(changes, std::move(change));
}

std::optional<std::vector<std::uint8_t>> PrefStore::ReadFile(const std::string& filePath, bool* unreadable) const {
    if (unreadable) *unreadable = false;
    const std::string relative = Relative(filePath);
    if (const FileChange* change = relative.empty() ? nullptr : ChangeFor(relative)) {
        if (change->remove) return std::nullopt;
        return change->bytes;
    }
    std::optional<std::vector<std::uint8_t>> bytes = Files::ReadBytes(filePath);
    std::error_code ec;
    if (!bytes && unreadable) *unreadable = std::filesystem::exists(std::filesystem::symlink_status(filePath, ec));
    return bytes;
}

bool PrefStore::FileExists(const std::string& filePath) const {
    const std::string relative = Relative(filePath);
    if (const FileChange* change = relative.empty() ? nullptr : ChangeFor(relative)) return !change->remove;
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(filePath, ec));
}

bool PrefStore::IsPending(const std::string& filePath) const {
    const std::string relative = Relative(filePath);
    return !relative.empty() && ChangeFor(relative) != nullptr;
}

bool PrefStore::WriteFile(const std::string& filePath, std::vector<std::uint8_t> bytes) {
    std::string relative = Relative(filePath);
    ENG_FAIL_IF_V(relative.empty() || relative == fileName, false,
                  "PrefStore: {} is not a file that can be committed with {}", filePath, path);
    Stage({std::move(relative), false, std::move(bytes)});
    return true;
}

bool PrefStore::RemoveFile(const std::string& filePath) {
    std::string relative = Relative(filePath);
    ENG_FAIL_IF_V(relative.empty() || relative == fileName, false,
                  "PrefStore: {} is not a file that can be committed with {}", filePath, path);
    Stage({std::move(relative), true, {}});
    return true;
}

bool PrefStore::Fail(const std::string& what) {
    Log::Error("PrefStore: could not save the preferences to {}: {}", path, what);
    if (failureHook) SafeCall("PrefStore failure hook", failureHook, path);
    return false;
}

bool PrefStore::Flush(Files::Sync files) {
    ENG_FAIL_IF_V(path.empty(), false, "PrefStore: Flush with no file (Configure or Open was not called)");
    beforeFlush->Emit();
    const bool finish = files == Files::Sync::Now && !journaled.empty();
    if (!HasUnsavedChanges() && !finish) return true;
    if (blocked) return Fail("the unreadable file there could not be kept aside, so nothing is saved");
    if (dirty) {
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
        const std::string text = doc.dump(2) + "\n";
        Stage({fileName, false, std::vector<std::uint8_t>(text.begin(), text.end())});
        dirty = false;
    }
    const std::size_t count = changes.size();
    if (count == 1 && journaled.empty() && !changes.begin()->second.remove && !CommitJournal::Pending(folder)) {
        // One file's atomic replace is a commit of its own.
        if (!CommitJournal::Apply(folder, changes.begin()->second, Files::Sync::Now))
            return Fail(fmt::format("{} could not be written", changes.begin()->first));
        changes.clear();
        Log::Debug("PrefStore: committed 1 file in {}", folder);
        return true;
    }
    if (count > 0) {
        // The journal holds everything since the files last reached the device, so that they need no sync now.
        auto next = journaled;
        for (const auto& [relative, change] : changes)
            StageInto(next, change);
        std::vector<FileChange> all;
        all.reserve(next.size());
        for (const auto& [relative, change] : next)
            all.push_back(change);
        if (!CommitJournal::Write(folder, all)) return Fail(fmt::format("the commit of {} file(s) failed", count));
        journaled = std::move(next);
        std::erase_if(unapplied, [&](const std::string& p) { return !journaled.contains(p); });
        for (const auto& [relative, change] : changes)
            unapplied.insert(relative);
        changes.clear();
    }
    // Committed: the files follow (a file that failed an earlier time is tried again).
    for (auto it = unapplied.begin(); it != unapplied.end();)
        it = CommitJournal::Apply(folder, journaled.at(*it), Files::Sync::Later) ? unapplied.erase(it) : std::next(it);
    if (!unapplied.empty())
        return Fail(fmt::format("{} file(s) of the commit are not written yet", unapplied.size()));
    if (files == Files::Sync::Now) {
        std::vector<FileChange> all;
        all.reserve(journaled.size());
        for (const auto& [relative, change] : journaled)
            all.push_back(change);
        if (!CommitJournal::Finish(folder, all)) return Fail("the committed files did not reach the device");
        journaled.clear();
    }
    Log::Debug("PrefStore: committed {} file(s) in {}", count, folder);
    return true;
}

} // namespace Engine
