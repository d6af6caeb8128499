#pragma once
// One commit of several files of a folder, all or nothing, even when the process is killed at any moment.
//
// The changed files are written together into one journal file, "commit.journal" in the folder, through a
// temporary file and a rename (Files); the rename decides the commit. Only then are the files themselves
// replaced one by one, and the journal is removed once every one of them is. Whoever opens the folder next
// finishes a journal found there (Recover) before reading anything, so the folder always reads as the files
// before a commit or the files after it. A journal is read back as a whole: its last line holds the number
// of changes and a checksum of everything before it, and a journal that does not match is never applied.
// A commit of a single file write needs no journal: its atomic replace is the commit.
//
// Journal layout (text lines with raw contents in between):
//   MERGE-COMMIT 1\n
//   W <size> <path>\n<size bytes>\n        a file written with these contents
//   R <path>\n                             a file, or a folder with everything in it, removed
//   END <count> <16 hex digits>\n          FNV-1a (64 bit) of every byte before "END"
// Paths are relative to the folder, with '/' between the parts (see IsSafePath).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct FileChange {
    std::string path; // relative to the folder
    bool remove = false;
    std::vector<std::uint8_t> bytes;
    bool operator==(const FileChange&) const = default;
};

class CommitJournal {
public:
    static constexpr std::string_view FileName = "commit.journal";

    // Non-empty parts separated by single '/', none of them "." or "..", no leading '/', no '\\', no control
    // character: a path that stays inside the folder and fits on a journal line.
    static bool IsSafePath(std::string_view path);

    static std::vector<std::uint8_t> Encode(std::span<const FileChange> changes);
    // The changes of a whole journal; nullopt with the reason when it is cut short, damaged or not a journal.
    static std::optional<std::vector<FileChange>> Decode(std::span<const std::uint8_t> bytes, std::string& why);

    struct Result {
        // The commit holds: the journal was written (or the single write was done). When false nothing changed.
        bool committed = false;
        // Indices of the changes that could not be applied yet (logged). The journal stays in the folder
        // while any are left, so that the next commit or the next Recover finishes them.
        std::vector<std::size_t> unapplied;
        bool Done() const { return committed && unapplied.empty(); }
    };
    // Commits the changes into `folder` (a journal left by an earlier commit is replaced by this one, so it
    // must hold whatever that one left unapplied). Parent folders of written files are made on the way.
    static Result Commit(const std::string& folder, std::span<const FileChange> changes);

    // Finishes the journal of an interrupted commit, if the folder holds one, and removes it. Returns the
    // changes that could not be applied (the journal then stays); a journal that is not whole is kept aside
    // as "commit.journal.bad" (logged) and nothing of it is applied.
    static std::vector<FileChange> Recover(const std::string& folder);

    // Whether the folder holds a journal (an interrupted or unfinished commit).
    static bool Pending(const std::string& folder);

    // Applies one change to the folder (atomic replace for a write, removal for a removal). False, logged, on
    // failure.
    static bool Apply(const std::string& folder, const FileChange& change);
};

} // namespace Engine
