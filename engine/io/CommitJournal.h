#pragma once
// One commit of several files of a folder, all or nothing, even when the process is killed at any moment.
//
// The changed files are written together into one journal file, "commit.journal" in the folder, through a
// temporary file, a sync and a rename (Files); the rename decides the commit. Only then are the files
// themselves replaced, one by one. The journal stays until they have reached the device (Finish), and whoever
// opens the folder next finishes a journal found there (Recover) before reading anything, so the folder always
// reads as the files before a commit or the files after it. While a journal stays, each commit's journal holds
// everything since the last Finish (PrefStore keeps that list): the files then need no sync of their own at
// each commit, only the journal does. A journal is read back as a whole: its last line holds the number of
// changes and a checksum of everything before it, and a journal that does not match is never applied.
//
// Journal layout (text lines with raw contents in between):
//   MERGE-COMMIT 1\n
//   W <size> <path>\n<size bytes>\n        a file written with these contents
//   R <path>\n                             a file, or a folder with everything in it, removed
//   END <count> <16 hex digits>\n          FNV-1a (64 bit) of every byte before "END"
// Changes apply in their order; paths are relative to the folder, with '/' between the parts (see IsSafePath).
#include "engine/io/Files.h"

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
    // The same into `out` (emptied first; its capacity is kept for the next journal).
    static void Encode(std::span<const FileChange* const> changes, std::vector<std::uint8_t>& out);
    // The changes of a whole journal; nullopt with the reason when it is cut short, damaged or not a journal.
    static std::optional<std::vector<FileChange>> Decode(std::span<const std::uint8_t> bytes, std::string& why);

    // Writes the folder's journal (replacing one left by an earlier commit, which these changes must include):
    // once it returns true the changes are committed. False (logged) when nothing changed.
    static bool Write(const std::string& folder, std::span<const FileChange> changes);
    // The same, encoding into `buffer` (kept by the caller between commits).
    static bool Write(const std::string& folder, std::span<const FileChange* const> changes,
                      std::vector<std::uint8_t>& buffer);
    // Applies one change to the folder: an atomic replace for a write (parent folders made on the way), a removal
    // for a removal. With Sync::Now the change reaches the device before it returns. False, logged, on failure.
    static bool Apply(const std::string& folder, const FileChange& change, Files::Sync sync = Files::Sync::Now);
    // Makes the applied changes reach the device (their files and folders synced), then removes the journal.
    // False (logged; the journal stays) when a sync fails.
    static bool Finish(const std::string& folder, std::span<const FileChange> changes);
    static bool Finish(const std::string& folder, std::span<const FileChange* const> changes);

    // Finishes the journal of an interrupted commit, if the folder holds one, and removes it. Returns the
    // changes that could not be applied (the journal then stays); a journal that is not whole is kept aside
    // as "commit.journal.bad" (logged) and nothing of it is applied.
    static std::vector<FileChange> Recover(const std::string& folder);

    // Whether the folder holds a journal (an interrupted or unfinished commit).
    static bool Pending(const std::string& folder);
};

} // namespace Engine
