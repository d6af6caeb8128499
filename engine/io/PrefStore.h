#pragma once
// Typed player preferences under key names, kept in <persistent>/prefs.json:
//   {"version":1,"values":{"Coins":{"i":30},"Volume":{"f":0.8},"Name":{"s":"Ana"}}}
// and the other files of the player's state in the same folder (or below it), committed together with them.
// Writes change memory only; Flush() commits everything that changed since the last commit in one step
// (CommitJournal): a kill at any moment leaves the preferences and those files all as they were before the
// flush or all as after it. The app flushes at the end of every frame that changed something, on pause and on
// quit; Open finishes a commit that a kill interrupted before anything is read.
// The writer thread (StartWriter, which the app runs): a flush then only hands the change set over, finished and
// immutable (the files' bytes and the preferences' text), and the thread commits the sets in the order they came;
// one handed over while it is busy waits, merged with any later one (the newest bytes win). Reads keep seeing
// every change in memory until it is committed and on the device. A flush with Sync::Now (and Open, StopWriter,
// the destructor) waits for the thread to finish everything handed over; a failure of the thread is reported
// by the next flush (the log, the failure hook, false) and its changes stay in memory for the next try. Apart
// from the writer's own thread, the store is used from one thread.
// The fsyncs of a commit, and why each: the journal's contents before its rename (its name never stands for an
// incomplete journal once the files it replaces are written) and its folder after the rename (the journal is on
// the device before any of its files is replaced: a power loss finds the old files, or the journal that makes
// them new). The files themselves are replaced without a sync; they are synced once each, with their folders,
// by the next Flush(Sync::Now) (the app's every SyncSeconds, pause and quit), after which the journal goes. A
// commit of a single file without a journal in place is that file's own atomic replace, synced with its folder.
// A file that cannot be understood is moved aside as prefs.json.bad (or prefs.json.bad.2, ... when older copies
// exist) before anything is written over it, and the store starts empty.
#include "engine/app/AppConfig.h"
#include "engine/base/NodeSpares.h"
#include "engine/base/Signal.h"
#include "engine/io/CommitJournal.h"
#include "engine/io/Files.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

class PrefStore {
public:
    PrefStore();
    ~PrefStore();
    PrefStore(PrefStore&&) noexcept;
    PrefStore& operator=(PrefStore&&) noexcept;

    // Loads <persistent>/prefs.json (see Files::ResolvePersistent).
    bool Configure(const AppConfig& cfg);
    // Loads the given file instead; its folder holds the committed files. A commit that was interrupted there
    // is finished first. A missing file gives an empty store and true; a bad one is kept aside (see above),
    // logged, and gives an empty store and false. Changes not flushed yet are dropped (logged).
    bool Open(std::string filePath);
    const std::string& Path() const { return path; }
    // The folder of the preference file (empty before Open).
    const std::string& Folder() const { return folder; }

    // A missing key or a value of another type reads as the default.
    std::int32_t ReadInt(std::string_view key, std::int32_t def = 0) const;
    float ReadFloat(std::string_view key, float def = 0) const;
    std::string ReadString(std::string_view key, std::string_view def = {}) const;
    // The same without a copy: valid until the key is next written or removed.
    std::string_view ReadStringView(std::string_view key, std::string_view def = {}) const;
    void WriteInt(std::string_view key, std::int32_t value);
    // Not-a-number and infinities cannot be stored: logged, the old value stays.
    void WriteFloat(std::string_view key, float value);
    // Text must be UTF-8 (logged and not stored otherwise).
    void WriteString(std::string_view key, std::string_view value);
    bool Contains(std::string_view key) const;
    void Remove(std::string_view key);
    void Clear();

    // --- files committed with the preferences ---
    // Named by their full path, which must lie below Folder(). A change waits in memory until the next Flush;
    // reads see it at once.
    // The file's contents: the latest change, else the file on the device. nullopt when missing, or when it
    // cannot be read (logged; `unreadable` is then set when given).
    std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& filePath, bool* unreadable = nullptr) const;
    // The latest change says the file exists, or else something is at that path on the device.
    bool FileExists(const std::string& filePath) const;
    // A change of the path (its own, or the removal of a folder above it) is held in memory: it waits for the
    // next commit, or its file has not reached the device yet.
    bool IsPending(const std::string& filePath) const;
    // False (logged, nothing changes) when the path is not below Folder().
    bool WriteFile(const std::string& filePath, std::vector<std::uint8_t> bytes);
    // Removes the file, or the folder with everything in it (and the changes waiting below it).
    bool RemoveFile(const std::string& filePath);

    // Emitted at the start of every Flush: owners of state that they write lazily stage it here, so that a
    // commit never holds one half of a change.
    Signal<>& OnBeforeFlush() { return *beforeFlush; }
    // Called with the path of the store when a flush fails (the game shows its notice). Unset: logged only.
    using FailureHook = std::function<void(const std::string& what)>;
    void SetFailureHook(FailureHook hook) { failureHook = std::move(hook); }

    // Commits the preferences (when changed) and the changed files in one step; nothing to do when nothing
    // changed. With Sync::Now everything committed so far has reached the device when it returns; with
    // Sync::Later the commit is as safe from a kill (its journal is synced) but the files it replaced are synced
    // by a later Flush(Sync::Now), and until then each commit's journal carries them too (the app's
    // end-of-frame commits). False (logged, the failure hook called) when the commit could not be made or
    // finished: the changes stay in memory and the next Flush tries again.
    // With the writer thread, `wait` false hands the set over and returns at once, even with Sync::Now (the
    // thread then syncs after the commit); false then reports a failure of an earlier set.
    bool Flush(Files::Sync files = Files::Sync::Now, bool wait = true);
    // Changes not committed yet: staged, handed to the writer, or committed but a file not written.
    bool HasUnsavedChanges() const;
    // Handed-over files that have not reached the device yet (committed with Sync::Later, or still being
    // committed), as the last Flush saw it.
    bool HasUnsyncedFiles() const { return !handed.empty(); }

    // --- the writer thread ---
    // Commits run on a thread of the store's own from now on.
    void StartWriter();
    // Waits for everything handed over, then ends the thread: commits run on the caller's thread again.
    void StopWriter();
    bool HasWriter() const;
    // Waits until the writer has finished everything handed over (returns at once without the thread). Its
    // failures are reported by the next Flush.
    void WaitForWriter();

private:
    class Writer;
    // A change as handed to the writer: shared with it, never changed again.
    struct Handed {
        std::shared_ptr<const FileChange> change;
        std::uint64_t set = 0; // the change set it came with
    };
    using Value = std::variant<std::int32_t, float, std::string>;
    bool Load();
    bool KeepAside(const std::string& reason);
    void Set(std::string_view key, Value value);
    // The path relative to the folder, or empty when it is not below it.
    std::string Relative(const std::string& filePath) const;
    // The change held in memory that decides about the relative path (its own, or a removal of a folder above
    // it): a waiting one first, else one handed over whose file has not reached the device.
    const FileChange* ChangeFor(const std::string& relative) const;
    void Stage(FileChange change);
    // A change record that nothing else refers to any more, for the next change handed over (a new one when
    // every kept one is still in use).
    std::shared_ptr<FileChange> SpareShared();
    bool Fail(const std::string& what);
    // The preferences as the text of the file, into `text`.
    void WriteText(std::string& text) const;
    // Takes the writer's news: reports its failures (false when there were any) and forgets the handed changes
    // that have reached the device.
    bool Collect();

    std::string path;
    std::string folder;
    std::string fileName;
    std::map<std::string, Value, std::less<>> values;
    bool dirty = false;
    // Set when a bad file could not be moved aside: it must not be overwritten, so flushing is refused.
    bool blocked = false;
    // Changed files waiting for the next commit, by relative path (a folder sorts before what is below it).
    std::map<std::string, FileChange, std::less<>> changes;
    NodeSpares<std::map<std::string, FileChange, std::less<>>> changeSpares;
    // Handed to the writer since the files last reached the device, latest first as in `changes`.
    std::map<std::string, Handed, std::less<>> handed;
    NodeSpares<std::map<std::string, Handed, std::less<>>> handedSpares;
    // The change records handed over, kept for reuse once the writer and `handed` have let go of them; and the
    // list of one hand-over.
    static constexpr std::size_t SharedSpareLimit = 8;
    std::vector<std::shared_ptr<FileChange>> sharedSpares = [] {
        std::vector<std::shared_ptr<FileChange>> v;
        v.reserve(SharedSpareLimit);
        return v;
    }();
    std::vector<std::shared_ptr<const FileChange>> outgoing = [] {
        std::vector<std::shared_ptr<const FileChange>> v;
        v.reserve(SharedSpareLimit);
        return v;
    }();
    // The number of the last change set handed over.
    std::uint64_t lastSet = 0;
    // Kept between flushes: the preferences' text.
    std::string text;
    std::unique_ptr<Writer> writer;
    FailureHook failureHook;
    // Held apart so that the store stays movable.
    std::unique_ptr<Signal<>> beforeFlush = std::make_unique<Signal<>>();
};

} // namespace Engine
