#include "engine/io/PrefStore.h"

#include "engine/base/Fail.h"
#include "engine/base/NodeSpares.h"
#include "engine/io/Files.h"
#include "engine/io/JsonRead.h"
#include "engine/io/JsonWrite.h"

#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <span>
#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>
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

using ChangePtr = std::shared_ptr<const FileChange>;
using ChangeSet = std::map<std::string, ChangePtr, std::less<>>;

const FileChange& Of(const FileChange& c) {
    return c;
}
// An entry of the store's handed layer.
template <class T> const FileChange& Of(const T& entry) {
    return *entry.change;
}

// The entry that decides about the path in one layer of changes: its own, or the removal of a folder above it.
template <class Layer> const typename Layer::mapped_type* Find(const Layer& layer, const std::string& relative) {
    if (auto it = layer.find(relative); it != layer.end()) return &it->second;
    for (std::size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
        auto it = layer.find(std::string_view(relative).substr(0, slash));
        if (it != layer.end() && Of(it->second).remove) return &it->second;
    }
    return nullptr;
}

// The entry of a layer that a change of the path goes into. A removal first takes out what the layer holds below
// it, so that whatever lies below a removal in the (sorted) layer came after it: applied in order, the layer gives
// the latest state. Entries taken out keep their nodes for the next changes (see NodeSpares).
template <class Layer, class Spares, class Clear>
typename Layer::mapped_type& SlotInto(Layer& layer, Spares& spares, const std::string& path, bool remove,
                                      Clear&& clear) {
    if (remove) {
        const std::string below = path + "/";
        spares.DropIf(layer, [&](const auto& e) { return e.first.starts_with(below); }, clear);
    }
    return spares.Slot(layer, path);
}

// How a spare entry of each layer is readied for reuse: it lets go of what it shared and keeps its storage.
void ClearChange(FileChange& change) {
    change.remove = false;
    change.bytes.clear();
}
void ClearPtr(ChangePtr& change) {
    change.reset();
}

using ChangeSpares = NodeSpares<ChangeSet>;

} // namespace

// Commits change sets for a store: on a thread of its own once started, else on the caller's thread. Every member
// below the mutex belongs to whichever thread commits; the mutex guards the hand-over and the news.
class PrefStore::Writer {
public:
    ~Writer() { Stop(); }

    // Only while idle (Open).
    void Reset(std::string folder_) {
        WaitIdle();
        std::lock_guard lock(mutex);
        folder = std::move(folder_);
        queued.clear();
        queuedSet = 0;
        failures.clear();
        journaled.clear();
        unapplied.clear();
        syncedSet = committedSet = 0;
        holding = false;
    }

    void Start() {
        std::lock_guard lock(mutex);
        if (thread.joinable()) return;
        stopping = false;
        thread = std::thread([this] { Loop(); });
    }
    void Stop() {
        {
            std::unique_lock lock(mutex);
            if (!thread.joinable()) return;
            idle.wait(lock, [this] { return !pending && !busy; });
            stopping = true;
        }
        wake.notify_all();
        thread.join();
        thread = std::thread();
    }
    bool Running() const {
        std::lock_guard lock(mutex);
        return thread.joinable();
    }

    // Queues a change set (merged with one still waiting, newer over older); `finish` asks for the files to reach
    // the device after the commit. Runs the commit at once without the thread.
    void Hand(std::span<const ChangePtr> set, std::uint64_t number, bool finish) {
        std::unique_lock lock(mutex);
        for (const ChangePtr& change : set)
            SlotInto(queued, spares, change->path, change->remove, ClearPtr) = change;
        if (!set.empty()) queuedSet = number;
        finishAsked = finishAsked || finish;
        pending = true;
        if (thread.joinable()) {
            lock.unlock();
            wake.notify_one();
            return;
        }
        RunOnce(lock);
    }

    void WaitIdle() {
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return !pending && !busy; });
    }

    // Changes handed over and not committed yet, or committed with a file not written yet.
    bool Holding() const {
        std::lock_guard lock(mutex);
        return pending || busy || holding;
    }

    // The failures since the last call, and the last set whose files all reached the device.
    std::vector<std::string> TakeFailures(std::uint64_t& synced) {
        std::lock_guard lock(mutex);
        synced = syncedSet;
        return std::exchange(failures, {});
    }

private:
    void Loop() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return pending || stopping; });
            if (pending) {
                RunOnce(lock);
                continue;
            }
            if (stopping) return;
        }
    }

    // Takes what is queued, commits it without the lock, and records the outcome. A set that fails goes back
    // under whatever came meanwhile, to be tried with the next hand-over.
    void RunOnce(std::unique_lock<std::mutex>& lock) {
        ChangeSet& set = running;
        set.swap(queued);
        const std::uint64_t number = std::exchange(queuedSet, 0);
        const bool finish = std::exchange(finishAsked, false);
        pending = false;
        busy = true;
        lock.unlock();
        std::string failure;
        const bool committed = Commit(set, failure);
        const bool finished = committed && (!finish || journaled.empty() || Finish(failure));
        lock.lock();
        busy = false;
        if (!committed) {
            for (auto it = queued.begin(); it != queued.end();) {
                SlotInto(set, spares, it->first, it->second->remove, ClearPtr) = std::move(it->second);
                it = spares.Drop(queued, it, ClearPtr);
            }
            queued.swap(set);
            queuedSet = std::max(queuedSet, number);
        } else {
            // The nodes go back for the next hand-overs; what they shared is let go under the lock, before the
            // store may reuse it.
            spares.DropAll(set, ClearPtr);
            committedSet = std::max(committedSet, number);
        }
        if (finished && journaled.empty() && unapplied.empty()) syncedSet = committedSet;
        holding = !queued.empty() || !unapplied.empty();
        if (!failure.empty()) failures.push_back(std::move(failure));
        idle.notify_all();
    }

    // One commit: the files of the set, after the journal of everything since the files last reached the
    // device. False, with the reason, when nothing of the set was committed; true once the journal is in place
    // even when a file could not be written yet (it is retried by the next commit; the reason is set).
    bool Commit(const ChangeSet& set, std::string& failure) {
        if (set.size() == 1 && journaled.empty() && !set.begin()->second->remove && !CommitJournal::Pending(folder)) {
            // One file's atomic replace is a commit of its own.
            if (!CommitJournal::Apply(folder, *set.begin()->second, Files::Sync::Now)) {
                failure = fmt::format("{} could not be written", set.begin()->first);
                return false;
            }
            Log::Debug("PrefStore: committed 1 file in {}", folder);
            return true;
        }
        if (!set.empty()) {
            // The journal holds everything since the files last reached the device, so that they need no sync now.
            ChangeSet next = journaled;
            for (const auto& [path, change] : set)
                SlotInto(next, journalSpares, path, change->remove, ClearPtr) = change;
            list.clear();
            for (const auto& [path, change] : next)
                list.push_back(change.get());
            if (!CommitJournal::Write(folder, list, buffer)) {
                failure = fmt::format("the commit of {} file(s) failed", set.size());
                return false;
            }
            journaled = std::move(next);
            std::erase_if(unapplied, [&](const std::string& p) { return !journaled.contains(p); });
            for (const auto& [path, change] : set)
                unapplied.insert(path);
        }
        // Committed: the files follow (a file that failed an earlier time is tried again).
        for (auto it = unapplied.begin(); it != unapplied.end();)
            it = CommitJournal::Apply(folder, *journaled.at(*it), Files::Sync::Later) ? unapplied.erase(it)
                                                                                      : std::next(it);
        if (!unapplied.empty()) {
            failure = fmt::format("{} file(s) of the commit are not written yet", unapplied.size());
            return true;
        }
        Log::Debug("PrefStore: committed {} file(s) in {}", set.size(), folder);
        return true;
    }

    // The committed files reach the device and the journal goes.
    bool Finish(std::string& failure) {
        if (!unapplied.empty()) return false;
        list.clear();
        for (const auto& [path, change] : journaled)
            list.push_back(change.get());
        if (!CommitJournal::Finish(folder, list)) {
            failure = "the committed files did not reach the device";
            return false;
        }
        journaled.clear();
        return true;
    }

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::thread thread;
    bool stopping = false;
    ChangeSet queued;
    // The set being committed (empty between commits), and the nodes of both for reuse.
    ChangeSet running;
    ChangeSpares spares;
    std::uint64_t queuedSet = 0;
    bool finishAsked = false;
    // Something was handed over since the last commit began.
    bool pending = false;
    // A commit runs.
    bool busy = false;
    // A set that failed waits in `queued`, or a committed file is not written yet.
    bool holding = false;
    std::uint64_t committedSet = 0;
    std::uint64_t syncedSet = 0;
    std::vector<std::string> failures;

    // The committing thread's own.
    std::string folder;
    // Committed since the files last reached the device: what the folder's journal holds.
    ChangeSet journaled;
    ChangeSpares journalSpares;
    // Paths of `journaled` whose file could not be written yet.
    std::set<std::string> unapplied;
    std::vector<std::uint8_t> buffer;
    std::vector<const FileChange*> list;
};

PrefStore::PrefStore() : writer(std::make_unique<Writer>()) {}
PrefStore::~PrefStore() = default;
PrefStore::PrefStore(PrefStore&&) noexcept = default;
PrefStore& PrefStore::operator=(PrefStore&&) noexcept = default;

bool PrefStore::Configure(const AppConfig& cfg) {
    return Open(Files::ResolvePersistent(cfg) + "prefs.json");
}

bool PrefStore::Open(std::string filePath) {
    // What was handed over is committed first; only what could not be is dropped.
    writer->WaitIdle();
    if (HasUnsavedChanges())
        Log::Warn("PrefStore: opening {} drops the changes to {} that were not flushed", filePath, path);
    path = std::move(filePath);
    const std::filesystem::path p(path);
    folder = p.parent_path().string();
    fileName = p.filename().string();
    changes.clear();
    // What was committed but not synced is in the journal, which the recovery below finishes (after the writer
    // has done what it was handed).
    writer->Reset(folder);
    handed.clear();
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
    return std::string(ReadStringView(key, def));
}

std::string_view PrefStore::ReadStringView(std::string_view key, std::string_view def) const {
    auto it = values.find(key);
    if (it == values.end()) return def;
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? std::string_view(*v) : def;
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
    // A text written over a text goes into the stored string, which keeps its room (no allocation once it fits).
    auto it = values.find(key);
    if (it != values.end()) {
        if (auto* old = std::get_if<std::string>(&it->second)) {
            if (*old == value) return;
            old->assign(value);
            dirty = true;
            return;
        }
    }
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
    if (it != values.end()) {
        it->second = std::move(value);
    } else {
        values.emplace(std::string(key), std::move(value));
    }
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

const FileChange* PrefStore::ChangeFor(const std::string& relative) const {
    if (const FileChange* change = Find(changes, relative)) return change;
    const Handed* entry = Find(handed, relative);
    return entry ? entry->change.get() : nullptr;
}

void PrefStore::Stage(FileChange change) {
    const std::string key = change.path;
    SlotInto(changes, changeSpares, key, change.remove, ClearChange) = std::move(change);
}

std::shared_ptr<FileChange> PrefStore::SpareShared() {
    for (const std::shared_ptr<FileChange>& kept : sharedSpares)
        if (kept.use_count() == 1) {
            // The last other owner let go of it (on the writer's thread, under its lock): its reads are done.
            std::atomic_thread_fence(std::memory_order_acquire);
            return kept;
        }
    auto fresh = std::make_shared<FileChange>();
    if (sharedSpares.size() < SharedSpareLimit) sharedSpares.push_back(fresh);
    return fresh;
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
    // The same bytes as the latest change held in memory: nothing to commit.
    if (const FileChange* latest = ChangeFor(relative); latest && !latest->remove && latest->bytes == bytes)
        return true;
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

bool PrefStore::HasUnsavedChanges() const {
    return dirty || !changes.empty() || writer->Holding();
}

void PrefStore::StartWriter() {
    writer->Start();
}

void PrefStore::StopWriter() {
    writer->Stop();
}

bool PrefStore::HasWriter() const {
    return writer->Running();
}

void PrefStore::WaitForWriter() {
    writer->WaitIdle();
}

bool PrefStore::Collect() {
    std::uint64_t synced = 0;
    const std::vector<std::string> failures = writer->TakeFailures(synced);
    handedSpares.DropIf(
        handed, [&](const auto& entry) { return entry.second.set <= synced; },
        [](Handed& entry) { entry.change.reset(); });
    for (const std::string& failure : failures)
        Fail(failure);
    return failures.empty();
}

void PrefStore::WriteText(std::string& out) const {
    // {"values": {key: {"i"|"f"|"s": value}, ...}, "version": 1}, indented by two spaces a level.
    out.clear();
    out += "{\n  \"values\": {";
    bool first = true;
    for (const auto& [key, value] : values) {
        out += first ? "\n    " : ",\n    ";
        first = false;
        JsonWrite::String(out, key);
        out += ": {\n      ";
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            out += "\"i\": ";
            JsonWrite::Int(out, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            out += "\"f\": ";
            JsonWrite::Float(out, *f);
        } else {
            out += "\"s\": ";
            JsonWrite::String(out, std::get<std::string>(value));
        }
        out += "\n    }";
    }
    out += first ? "}" : "\n  }";
    out += ",\n  \"version\": ";
    JsonWrite::Int(out, FormatVersion);
    out += "\n}\n";
}

bool PrefStore::Flush(Files::Sync files, bool wait) {
    ENG_FAIL_IF_V(path.empty(), false, "PrefStore: Flush with no file (Configure or Open was not called)");
    beforeFlush->Emit();
    const bool waits = wait || !HasWriter();
    // A failure of the writer since the last flush is this flush's failure; the next one tries again (one that
    // waits tries at once).
    if (!Collect() && !waits) return false;
    const bool finish = files == Files::Sync::Now && HasUnsyncedFiles();
    if (!HasUnsavedChanges() && !finish) return true;
    if (blocked) return Fail("the unreadable file there could not be kept aside, so nothing is saved");
    if (dirty) {
        // Written into the storage of an earlier change of the file, so that the steady commits do not allocate.
        WriteText(text);
        FileChange& prefs = SlotInto(changes, changeSpares, fileName, false, ClearChange);
        prefs.path.assign(fileName);
        prefs.remove = false;
        // Room ahead too: the text grows by a few characters now and then (a longer number, a new key).
        if (prefs.bytes.capacity() < text.size()) prefs.bytes.reserve(text.size() + text.size() / 4 + 64);
        prefs.bytes.assign(text.begin(), text.end());
        dirty = false;
    }
    // The set handed over: from here on it is shared with the writer and never changed again (until everything
    // else has let go of it and it is reused).
    const std::uint64_t number = ++lastSet;
    outgoing.clear();
    for (auto& [relative, change] : changes) {
        std::shared_ptr<FileChange> shared = SpareShared();
        shared->path.swap(change.path);
        shared->remove = change.remove;
        shared->bytes.swap(change.bytes);
        SlotInto(handed, handedSpares, relative, shared->remove, [](Handed& entry) { entry.change.reset(); }) =
            Handed{shared, number};
        outgoing.push_back(std::move(shared));
    }
    changeSpares.DropAll(changes, ClearChange);
    writer->Hand(outgoing, number, files == Files::Sync::Now);
    outgoing.clear();
    if (!waits) return true;
    writer->WaitIdle();
    return Collect();
}

} // namespace Engine
