/*
 * Makes a set of file changes survive an interruption by recording them in one journal file before
 * any is made. Write encodes the changes with a count and checksum and puts the journal in the
 * folder, Apply then makes one change at a time, and Finish syncs the results and removes the
 * journal, so they must run in that order. Recover handles a journal that is still there: Decode
 * accepts it whole or not at all, and its changes go through Apply again. The journal on disk is
 * the state that links these steps.
 */
#include "engine/io/CommitJournal.h"

#include "engine/base/Fail.h"
#include "engine/io/Files.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Engine {

namespace fs = std::filesystem;

namespace {

// Ends with its newline for Encode; Decode compares without it, because Reader::Line strips the
// newline.
constexpr std::string_view Header = "MERGE-COMMIT 1\n";
constexpr int MaxBadCopies = 99;

// Relies on unsigned multiplication wrapping at 64 bits. Encode and Decode must hash the same
// range, which is everything before the "END " line.
std::uint64_t Fnv1a(std::span<const std::uint8_t> bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

// Grows the vector and copies into it: GCC 12 at -O3 reports a false overflow for a range insert at the end of a
// vector that starts empty.
void Append(std::vector<std::uint8_t>& out, std::string_view text) {
    // An empty file's contents can arrive with a null pointer, which memcpy must not be given even
    // for zero bytes.
    if (text.empty()) return;
    const std::size_t at = out.size();
    out.resize(at + text.size());
    std::memcpy(out.data() + at, text.data(), text.size());
}

// An empty folder means the current one: "" with "a/b" gives "./a/b", while "x" and "x/" both give
// "x/a/b".
std::string Join(const std::string& folder, std::string_view path) {
    std::string base = folder.empty() ? std::string(".") : folder;
    if (base.back() != '/') base += '/';
    return base + std::string(path);
}

// Reads the decimal number that fills `text`; false for anything else (signs, spaces, overflow).
bool ParseSize(std::string_view text, std::uint64_t& value) {
    // Nineteen digits fit in 64 bits (the largest is just under 10^19, the limit about 1.8 *
    // 10^19), so no accepted length can overflow.
    if (text.empty() || text.size() > 19) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first non-digit and still reports success, so "12x" is caught by the
    // end check.
    return ec == std::errc() && end == text.data() + text.size();
}

// The pointers refer into the caller's span, which must outlive them; the file contents are not
// copied.
std::vector<const FileChange*> Pointers(std::span<const FileChange> changes) {
    std::vector<const FileChange*> out;
    out.reserve(changes.size());
    for (const FileChange& c : changes)
        out.push_back(&c);
    return out;
}

// A cursor over borrowed bytes. The position stays at or below the size, and a failed read leaves
// it where it was. Lines are views into those bytes, so they remain valid as the reader moves on.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> b) : bytes(b) {}
    std::size_t Pos() const { return pos; }
    bool AtEnd() const { return pos == bytes.size(); }
    // The next line without its '\n'; false when no '\n' is left.
    bool Line(std::string_view& line) {
        for (std::size_t i = pos; i < bytes.size(); ++i) {
            if (bytes[i] != '\n') continue;
            line = std::string_view(reinterpret_cast<const char*>(bytes.data()) + pos, i - pos);
            pos = i + 1;
            return true;
        }
        return false;
    }
    bool Take(std::uint64_t n, std::vector<std::uint8_t>& out) {
        // Compares with what is left instead of adding to the position: the size comes from the
        // file, and a huge one could wrap the sum around and pass.
        if (n > bytes.size() - pos) return false;
        out.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                   bytes.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += static_cast<std::size_t>(n);
        return true;
    }

private:
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
};

// Tries "j.bad", "j.bad.2" and so on up to "j.bad.99" for a journal "j", and gives an empty string
// when they are all taken. A dangling link also counts as taken, since links are not followed.
std::string KeepAsideName(const std::string& path) {
    std::error_code ec;
    for (int n = 1; n <= MaxBadCopies; ++n) {
        std::string candidate = path + ".bad" + (n == 1 ? std::string() : "." + std::to_string(n));
        if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
    }
    return {};
}

} // namespace

// Accepts relative paths with plain parts: "a/b" passes, while "/a", "a/", "a//b" and "a/../b" do
// not. It looks at the text alone and does not touch the disk.
bool CommitJournal::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    std::size_t start = 0;
    // The last part leaves start one past the size, which ends the loop: for "a/b" start goes 0,
    // 2, 4 against a size of 3.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    // A path shares a line with its record in the journal, so a newline in it would split that
    // record. The cast keeps UTF-8 bytes, negative where char is signed, from counting as control
    // characters.
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == 0x7F) return false;
    return true;
}

std::vector<std::uint8_t> CommitJournal::Encode(std::span<const FileChange> changes) {
    std::vector<std::uint8_t> out;
    Encode(Pointers(changes), out);
    return out;
}

// Removing "a" is the line "R a". Writing "hi" to "a" is the line "W 2 a", then the two bytes and
// a newline. The last line holds "END", the number of changes and the checksum. Contents are
// stored raw, so the size is what tells a reader where they stop. Clearing the buffer keeps its
// capacity for callers that pass it again.
void CommitJournal::Encode(std::span<const FileChange* const> changes, std::vector<std::uint8_t>& out) {
    out.clear();
    // An upper estimate that avoids regrowing: the end line takes at most 42 bytes, and a write
    // adds at most 25 to its path and contents.
    std::size_t size = Header.size() + 64;
    for (const FileChange* c : changes)
        size += c->path.size() + c->bytes.size() + 32;
    out.reserve(size);
    Append(out, Header);
    char number[24];
    for (const FileChange* c : changes) {
        if (c->remove) {
            Append(out, "R ");
        } else {
            Append(out, "W ");
            // Cannot fail, as a 64-bit number has at most 20 digits and the buffer holds 24.
            const auto [end, ec] = std::to_chars(number, number + sizeof number, c->bytes.size());
            Append(out, std::string_view(number, static_cast<std::size_t>(end - number)));
            Append(out, " ");
        }
        Append(out, c->path);
        Append(out, "\n");
        if (!c->remove) {
            Append(out, std::string_view(reinterpret_cast<const char*>(c->bytes.data()), c->bytes.size()));
            Append(out, "\n");
        }
    }
    // Taken before "END " is appended, so it covers the header and the changes but not the last
    // line itself.
    const std::uint64_t sum = Fnv1a(out);
    Append(out, "END ");
    const auto [end, ec] = std::to_chars(number, number + sizeof number, changes.size());
    Append(out, std::string_view(number, static_cast<std::size_t>(end - number)));
    static constexpr char Hex[] = "0123456789abcdef";
    // A space, 16 digits and a newline with no terminator, so the length comes from sizeof.
    char hex[18] = {' '};
    // Highest digit first, with shifts from 60 down to 0. Leading zeros stay, which matches the
    // {:016x} that Decode compares with.
    for (int i = 0; i < 16; ++i)
        hex[1 + i] = Hex[(sum >> (60 - 4 * i)) & 0xF];
    hex[17] = '\n';
    Append(out, std::string_view(hex, sizeof hex));
}

// Nothing is returned until the end line has confirmed the count and the checksum, so a journal
// cut off at any point gives nullopt and not its first few changes. The reason is set on failure
// and left alone on success.
std::optional<std::vector<FileChange>> CommitJournal::Decode(std::span<const std::uint8_t> bytes, std::string& why) {
    Reader in(bytes);
    std::string_view line;
    if (!in.Line(line) || std::string_view(line) != Header.substr(0, Header.size() - 1)) {
        why = "it does not start with the journal header";
        return std::nullopt;
    }
    std::vector<FileChange> changes;
    for (;;) {
        // Remembered before the line is read, because the checksum covers the bytes up to where
        // the end line begins.
        const std::size_t lineStart = in.Pos();
        if (!in.Line(line)) {
            why = "it is cut short";
            return std::nullopt;
        }
        // A file whose contents include a line starting with "END " causes no confusion: contents
        // are skipped by size and do not pass through here.
        if (line.starts_with("END ")) {
            const std::string_view rest = line.substr(4);
            const std::size_t space = rest.find(' ');
            std::uint64_t count = 0;
            if (space == std::string_view::npos || !ParseSize(rest.substr(0, space), count) ||
                count != changes.size()) {
                why = "its last line does not count its changes";
                return std::nullopt;
            }
            const std::string expected = fmt::format("{:016x}", Fnv1a(bytes.subspan(0, lineStart)));
            if (rest.substr(space + 1) != expected) {
                why = "its checksum does not match";
                return std::nullopt;
            }
            if (!in.AtEnd()) {
                why = "something follows its last line";
                return std::nullopt;
            }
            return changes;
        }
        FileChange change;
        if (line.starts_with("R ")) {
            change.remove = true;
            change.path = std::string(line.substr(2));
        } else if (line.starts_with("W ")) {
            const std::string_view rest = line.substr(2);
            const std::size_t space = rest.find(' ');
            std::uint64_t size = 0;
            std::string_view after;
            // The order matters: the size must be parsed before the contents can be taken, and the
            // empty line read afterwards is the newline that closes them. A size that is too small
            // leaves bytes before that newline and is refused.
            if (space == std::string_view::npos || !ParseSize(rest.substr(0, space), size) ||
                !in.Take(size, change.bytes) || !in.Line(after) || !after.empty()) {
                why = "a file's contents are cut short";
                return std::nullopt;
            }
            // Split at the first space only, so a path may contain spaces: "5 my file.txt" gives
            // "my file.txt".
            change.path = std::string(rest.substr(space + 1));
        } else {
            why = "a line is neither a change nor the end";
            return std::nullopt;
        }
        // One bad path rejects the whole journal here, before Recover has applied any of its
        // changes.
        if (!IsSafePath(change.path)) {
            why = fmt::format("the path \"{}\" leaves the folder", change.path);
            return std::nullopt;
        }
        changes.push_back(std::move(change));
    }
}

// Gives the same result when repeated: a write replaces the file with the same bytes and a removal
// accepts a missing target. Recover depends on this, since some of the changes may already have
// been made before the interruption.
bool CommitJournal::Apply(const std::string& folder, const FileChange& change, Files::Sync sync) {
    ENG_FAIL_IF_V(!IsSafePath(change.path), false, "CommitJournal: refusing the path \"{}\"", change.path);
    const std::string full = Join(folder, change.path);
    if (change.remove) {
        std::error_code ec;
        // Looks at a link itself, so a link to a folder goes to DeleteFile and is not treated as a
        // folder to empty.
        const fs::file_status st = fs::symlink_status(full, ec);
        if (!fs::exists(st)) return true;
        const bool removed = fs::is_directory(st) ? Files::DeleteDir(full, true) : Files::DeleteFile(full);
        // A removal is recorded in the parent folder, so that is what gets synced; with Later this
        // is left to Finish.
        return removed && (sync == Files::Sync::Later || Files::SyncPath(fs::path(full).parent_path().string()));
    }
    const std::string parent = fs::path(full).parent_path().string();
    if (!parent.empty() && !Files::CreateDir(parent)) return false;
    return Files::WriteBytes(full, change.bytes, sync);
}

// Says that something bears the journal's name, not that it is whole; Decode settles that.
bool CommitJournal::Pending(const std::string& folder) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(Join(folder, FileName), ec));
}

bool CommitJournal::Write(const std::string& folder, std::span<const FileChange> changes) {
    std::vector<std::uint8_t> buffer;
    return Write(folder, Pointers(changes), buffer);
}

// Every path is checked before anything is written, so one refused path stops the whole commit.
// The buffer is overwritten with the encoded journal.
bool CommitJournal::Write(const std::string& folder, std::span<const FileChange* const> changes,
                          std::vector<std::uint8_t>& buffer) {
    for (const FileChange* c : changes)
        ENG_FAIL_IF_V(!IsSafePath(c->path), false, "CommitJournal: refusing the path \"{}\"; nothing committed",
                      c->path);
    // Synced (its contents, then its folder) before any file of the commit is replaced: after a power loss the
    // journal is whole and in place whenever one of its files is, so the next start can finish the commit.
    Encode(changes, buffer);
    if (Files::CreateDir(folder.empty() ? std::string(".") : folder) &&
        Files::WriteBytes(Join(folder, FileName), buffer))
        return true;
    Log::Error("CommitJournal: the commit of {} change(s) in {} could not be written; nothing changed", changes.size(),
               folder);
    return false;
}

bool CommitJournal::Finish(const std::string& folder, std::span<const FileChange> changes) {
    return Finish(folder, Pointers(changes));
}

// Call it once the changes have been applied. On false the journal stays, so Recover can still
// make them again.
bool CommitJournal::Finish(const std::string& folder, std::span<const FileChange* const> changes) {
    // Each replaced file and each folder that holds one is synced once here, for all the commits since the last
    // Finish, instead of twice per file and commit; the journal goes only when they all are on the device.
    std::vector<std::string> folders;
    bool synced = true;
    for (const FileChange* c : changes) {
        const std::string full = Join(folder, c->path);
        // A file no longer in place (moved by hand) is written again from the journal's copy.
        if (!c->remove) synced = (Files::SyncPath(full) || Apply(folder, *c, Files::Sync::Now)) && synced;
        std::string parent = fs::path(full).parent_path().string();
        // Changes that share a folder cost one sync: "a/x" and "a/y" add "a" once. Removals add
        // their folder too, as they have no file left to sync.
        if (std::find(folders.begin(), folders.end(), parent) == folders.end()) folders.push_back(std::move(parent));
    }
    // The sync comes before the flag in the condition, here and above, so one failure does not
    // skip the remaining ones.
    for (const std::string& f : folders)
        synced = Files::SyncPath(f) && synced;
    if (!synced) {
        Log::Error("CommitJournal: the files of the commit in {} did not all reach the device; its journal stays",
                   folder);
        return false;
    }
    // A journal that cannot be removed is harmless: it holds what the files hold, and the next commit replaces it.
    if (!Files::DeleteFile(Join(folder, FileName)))
        Log::Warn("CommitJournal: the journal in {} could not be removed after its commit", folder);
    return true;
}

// Returns the changes that could not be made. An empty result covers three cases: no journal, a
// journal that was refused, and a commit that was finished.
std::vector<FileChange> CommitJournal::Recover(const std::string& folder) {
    const std::string journal = Join(folder, FileName);
    if (!Pending(folder)) return {};
    std::optional<std::vector<std::uint8_t>> bytes = Files::ReadBytes(journal);
    // Stands when the read itself fails; Decode replaces it with its own reason.
    std::string why = "it cannot be read";
    std::optional<std::vector<FileChange>> changes;
    if (bytes) changes = Decode(*bytes, why);
    if (!changes) {
        const std::string kept = KeepAsideName(journal);
        std::error_code ec;
        // Moving the refused journal away keeps its contents and frees the name, so Pending no
        // longer reports it.
        if (!kept.empty()) fs::rename(journal, kept, ec);
        if (kept.empty() || ec) {
            Log::Error("CommitJournal: {} is not a whole commit ({}); none of it is applied, and it could not be "
                       "kept aside",
                       journal, why);
        } else {
            Log::Error("CommitJournal: {} is not a whole commit ({}); none of it is applied; kept as {}", journal, why,
                       kept);
        }
        return {};
    }
    // Changes are made in their recorded order, and a failure does not stop the later ones.
    std::vector<FileChange> left;
    for (FileChange& change : *changes)
        if (!Apply(folder, change)) left.push_back(std::move(change));
    if (!left.empty()) {
        // Moving changes out leaves their slots in the vector, so its size is still the full
        // count. The journal is kept on this path, and another Recover goes through the whole
        // commit again.
        Log::Error("CommitJournal: {} of the {} change(s) of the interrupted commit in {} could not be applied yet",
                   left.size(), changes->size(), folder);
        return left;
    }
    Log::Info("CommitJournal: finished the interrupted commit of {} change(s) in {}", changes->size(), folder);
    if (!Files::DeleteFile(journal)) Log::Warn("CommitJournal: {} could not be removed after recovery", journal);
    return left;
}

} // namespace Engine
