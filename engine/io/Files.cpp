/*
 * Resolves the folders the game uses and does its disk access, reporting failures through return
 * values and the log. WriteText and WriteBytes both go through AtomicWrite, which clears leftovers
 * of dead processes, fills a temporary file beside the target, syncs it if asked and renames it
 * over the target; ReadText and ReadBytes share ReadAll. Configure sets the roots, while the file
 * operations are static and take complete paths, so they do not depend on it. The sync counter,
 * the rename hook and the set of targets already scanned are shared by the whole process.
 * ParseTempName must keep matching the name AtomicWrite builds, because cleanup and ListFiles
 * recognise temporary files by it.
 */
#include "engine/io/Files.h"

#include "engine/base/Fail.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Engine {

namespace fs = std::filesystem;

namespace {

// Read by AtomicWrite without a lock, which is why it may only be replaced while nothing writes.
Files::BeforeRenameHook beforeRename;
// Relaxed order is enough: the number is only a tally, and no other data is published through it.
std::atomic<std::uint64_t> syncCount{0};

// Every fsync of the storage goes through here, so that a benchmark can count them.
int CountedSync(int fd) {
    syncCount.fetch_add(1, std::memory_order_relaxed);
    return ::fsync(fd);
}

std::string ErrnoText(int e) {
    return std::error_code(e, std::generic_category()).message();
}

std::string WithSlash(std::string p) {
    // An empty path stays empty, since adding a slash would turn it into the root folder.
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

std::string WithoutSlash(std::string p) {
    // Stops at one character so that "/" survives: "a//" becomes "a", but "/" stays "/".
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// "<target name>.tmp-<digits>": the temporary file of a write to that target by process <digits>.
bool ParseTempName(std::string_view fileName, std::string_view& target, long& pid) {
    // The last marker counts, so "a.tmp-1.tmp-22" is the temporary file of target "a.tmp-1" by
    // process 22.
    auto pos = fileName.rfind(".tmp-");
    if (pos == std::string_view::npos || pos == 0) return false;
    std::string_view digits = fileName.substr(pos + 5);
    // Nine digits reach at most 999999999, which fits a 32-bit integer, so neither strtol nor the
    // later cast to pid_t can overflow.
    if (digits.empty() || digits.size() > 9) return false;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    target = fileName.substr(0, pos);
    pid = std::strtol(std::string(digits).c_str(), nullptr, 10);
    return true;
}

bool ProcessAlive(long pid) {
    // Zero and negative numbers mean process groups to kill(), not a single process.
    if (pid <= 0) return false;
    if (pid == static_cast<long>(::getpid())) return true;
    // Signal 0 delivers nothing and only checks the target. A failure other than ESRCH, such as
    // EPERM for another user's process, still means the process exists.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// Temporary files left for this target by processes that died before they could finish their write. The first
// write of a target in this process looks for them, later ones do not: only a process that has died leaves such a
// file, and one that dies later is found by the next start (a folder scan at every write cost more than the
// write itself).
void RemoveStaleTemps(const fs::path& dir, std::string_view targetName) {
    static std::mutex mutex;
    static std::set<std::string> scanned;
    {
        std::error_code absEc;
        std::lock_guard lock(mutex);
        // The key is absolute and normalised, so "x/../saves/a" and "saves/a" count as one target.
        // insert() reports false for a key already present, which ends the call. The lock covers
        // only this set, not the folder scan below.
        if (!scanned.insert((fs::absolute(dir, absEc) / targetName).lexically_normal().string()).second) return;
    }
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::string_view target;
        long pid = 0;
        // This process counts as alive, so a temporary file that another of its threads is still
        // filling is left alone.
        if (!ParseTempName(name, target, pid) || target != targetName || ProcessAlive(pid)) continue;
        std::error_code removeEc;
        if (fs::remove(it->path(), removeEc)) {
            Log::Info("Files: removed {}, left by an unfinished write", it->path().string());
        }
    }
}

bool WriteAll(int fd, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        // write() may take fewer bytes than asked, so the loop advances by what was taken: of 10
        // bytes with 4 written, the next call gets the remaining 6. A signal before any byte was
        // taken just repeats the call.
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool AtomicWrite(const std::string& path, const std::uint8_t* bytes, std::size_t size, bool sync) {
    ENG_FAIL_IF_V(path.empty(), false, "Files: cannot write a file with an empty path");
    fs::path target(path);
    // "saves/" has no last part and "saves/.." ends in a folder reference; neither gives a name to
    // rename onto.
    ENG_FAIL_IF_V(!target.has_filename() || target.filename() == "." || target.filename() == "..", false,
                  "Files: cannot write {}: the path names a folder", path);
    fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    RemoveStaleTemps(dir, target.filename().string());

    // The temporary file sits in the target's own folder because rename() cannot cross file
    // systems.
    std::string temp = path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Saved at once, because the calls made while logging may change errno.
        int e = errno;
        Log::Error("Files: could not write {}: {} (creating {})", path, ErrnoText(e), temp);
        return false;
    }
    // Holds the first failure. Later steps run only while it is 0, except close(), which must run
    // regardless to release the descriptor.
    int e = 0;
    const char* step = "";
    if (!WriteAll(fd, bytes, size)) {
        e = errno;
        step = "writing";
    } else if (sync && CountedSync(fd) != 0) {
        e = errno;
        step = "syncing";
    }
    // close() can report a write error that was delayed until now; an earlier error is kept in
    // preference to this one.
    if (::close(fd) != 0 && e == 0) {
        e = errno;
        step = "closing";
    }
    if (e == 0 && beforeRename) {
        // Starts false, so a hook that throws before giving its answer makes the write fail as
        // well.
        bool proceed = false;
        SafeCall("Files.BeforeRenameHook", [&] { proceed = beforeRename(path); });
        if (!proceed) {
            e = EIO;
            step = "interrupted before the rename";
        }
    }
    if (e == 0 && ::rename(temp.c_str(), path.c_str()) != 0) {
        e = errno;
        step = "renaming over the old file";
    }
    if (e != 0) {
        ::unlink(temp.c_str());
        Log::Error("Files: could not write {}: {} ({}); the previous file is unchanged", path, ErrnoText(e), step);
        return false;
    }
    if (!sync) return true;
    // The contents were synced before the rename, so that the new name never points at a file that a power loss
    // could leave empty; the folder is synced now so that the rename itself is on the device when this returns.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here only warns: the rename has already happened, and returning false would tell
    // the caller that the old file is still in place.
    if (dfd < 0 || CountedSync(dfd) != 0) {
        Log::Warn("Files: wrote {} but could not sync its folder: {}", path, ErrnoText(errno));
    }
    if (dfd >= 0) ::close(dfd);
    return true;
}

std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int e = errno;
        // ENOTDIR means that a parent in the path is a plain file, so the wanted file cannot
        // exist; it is treated as missing, like ENOENT.
        if (e != ENOENT && e != ENOTDIR) Log::Error("Files: could not read {}: {}", path, ErrnoText(e));
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    struct stat st {};
    // The size is only a hint for the allocation. Reading goes on until read() returns 0, so a
    // file that reports size 0 or grows meanwhile is still read to its end.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            Log::Error("Files: could not read {}: {}", path, ErrnoText(e));
            return std::nullopt;
        }
        if (n == 0) break;
        out.insert(out.end(), buffer, buffer + n);
    }
    ::close(fd);
    return out;
}

// Refuses the paths whose recursive removal would be a disaster or cannot mean what was asked: empty, a root,
// or ending in "." or "..".
bool IsRemovableFolderPath(const std::string& path) {
    if (path.empty()) return false;
    // The slashes go first because the last part of "saves/../" would otherwise be empty; without
    // them it is "..", which is refused, while "saves/" gives "saves" and passes.
    fs::path last = fs::path(WithoutSlash(path)).filename();
    if (last.empty() || last == "." || last == "..") return false;
    fs::path p = fs::path(path).lexically_normal();
    return !(p.empty() || p == p.root_path() || p == "." || p == "./" || p.filename() == "..");
}

} // namespace

std::string Files::ResolvePersistent(const AppConfig& cfg) {
    // An explicit folder is used as it is; the game's name is not appended to it.
    if (!cfg.dataDir.empty()) return WithSlash(cfg.dataDir);
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored and the home folder is used instead.
    if (xdg && xdg[0] == '/') return WithSlash(xdg) + cfg.gameName + "/";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0]) {
        // An empty HOME counts as unset and falls through to the user database. With HOME=/home/u
        // and the game name "g" the result is "/home/u/.local/share/g/".
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        home = ".";
    }
    return WithSlash(home) + ".local/share/" + cfg.gameName + "/";
}

std::string Files::ResolveData(const AppConfig& cfg) {
    if (!cfg.assetsDir.empty()) return WithSlash(cfg.assetsDir);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Climbs from the executable's folder: for /opt/g/bin/app it tries /opt/g/bin/assets,
        // /opt/g/assets, /opt/assets and /assets, and the first with a manifest wins.
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (IsFile(dir / "assets" / "manifest.json")) return WithSlash((dir / "assets").string());
            // The parent of "/" is "/" itself, so without this the loop would never end.
            if (dir == dir.parent_path()) break;
        }
    }
    fs::path cwd = fs::current_path(ec);
    if (!ec && IsFile(cwd / "assets" / "manifest.json")) return WithSlash((cwd / "assets").string());
    return "assets/";
}

bool Files::Configure(const AppConfig& cfg) {
    bool ok = true;
    persistent = ResolvePersistent(cfg);
    // A failure is only noted in ok, so the remaining roots are still set.
    if (!CreateDir(persistent)) {
        Log::Error("Files: the data folder {} cannot be used; saves and preferences will fail", persistent);
        ok = false;
    }
    data = ResolveData(cfg);
    // ResolveData returns a configured folder and its last fallback unchecked; this test covers
    // both.
    if (!IsFile(data + "manifest.json")) {
        Log::Error("Files: no asset manifest at {}manifest.json ({}); pass --assets DIR", data,
                   cfg.assetsDir.empty() ? "looked above the executable and in the working folder" : "from --assets");
        ok = false;
    }
    // With its slash, "x/assets/" would have the parent "x/assets". Stripped, it gives "x", and a
    // bare "assets" gives an empty parent, which becomes "./".
    fs::path parent = fs::path(WithoutSlash(data)).parent_path();
    external = WithSlash(parent.empty() ? std::string(".") : parent.string());
    working = "./Config/";
    return ok;
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

std::optional<std::string> Files::ReadText(const std::string& path) {
    auto bytes = ReadAll(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::vector<std::uint8_t>> Files::ReadBytes(const std::string& path) {
    return ReadAll(path);
}

bool Files::WriteText(const std::string& path, std::string_view text, Sync sync) {
    return AtomicWrite(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), sync == Sync::Now);
}

bool Files::WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes, Sync sync) {
    return AtomicWrite(path, bytes.data(), bytes.size(), sync == Sync::Now);
}

bool Files::SyncPath(const std::string& path) {
    ENG_FAIL_IF_V(path.empty(), false, "Files: cannot sync an empty path");
    // Opening for reading is enough for fsync() and, unlike opening for writing, also works on a
    // folder.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || CountedSync(fd) != 0) {
        int e = errno;
        if (fd >= 0) ::close(fd);
        Log::Error("Files: could not sync {}: {}", path, ErrnoText(e));
        return false;
    }
    ::close(fd);
    return true;
}

bool Files::CreateDir(const std::string& path) {
    ENG_FAIL_IF_V(path.empty(), false, "Files: cannot create a folder with an empty path");
    std::error_code ec;
    fs::create_directories(path, ec);
    std::error_code dirEc;
    // The result is judged by what is there now, not by ec, so a folder that already existed or
    // was made meanwhile by another process counts as success.
    if (fs::is_directory(path, dirEc)) return true;
    Log::Error("Files: could not create the folder {}: {}", path, ec ? ec.message() : "a file is in the way");
    return false;
}

bool Files::DeleteDir(const std::string& path, bool recursive) {
    ENG_FAIL_IF_V(!IsRemovableFolderPath(path), false, "Files: refusing to delete the folder \"{}\"", path);
    std::error_code ec;
    // Looks at the path itself without following a link, so a link to a folder is refused below
    // rather than treated as that folder.
    auto st = fs::symlink_status(path, ec);
    if (!fs::exists(st)) return true;
    ENG_FAIL_IF_V(!fs::is_directory(st), false, "Files: cannot delete {} as a folder: it is not one", path);
    if (recursive) {
        fs::remove_all(path, ec);
    } else {
        // Fails with an error on a folder that still has entries, which is what keeps the
        // non-recursive form from losing contents.
        fs::remove(path, ec);
    }
    ENG_FAIL_IF_V(ec, false, "Files: could not delete the folder {}: {}", path, ec.message());
    return true;
}

bool Files::DeleteFile(const std::string& path) {
    ENG_FAIL_IF_V(path.empty(), false, "Files: cannot delete a file with an empty path");
    std::error_code ec;
    // Not following links means that a link is removed itself while its target stays, and a link
    // whose target is gone can still be deleted.
    auto st = fs::symlink_status(path, ec);
    if (!fs::exists(st)) return true;
    ENG_FAIL_IF_V(fs::is_directory(st), false, "Files: cannot delete {} as a file: it is a folder", path);
    fs::remove(path, ec);
    ENG_FAIL_IF_V(ec, false, "Files: could not delete {}: {}", path, ec.message());
    return true;
}

std::vector<std::string> Files::ListFiles(const std::string& dir, bool recursive) {
    std::vector<std::string> out;
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec)) return out;
    fs::path base(dir);
    auto take = [&](const fs::directory_entry& entry) {
        std::error_code typeEc;
        if (!entry.is_regular_file(typeEc)) return;
        std::string_view target;
        long pid = 0;
        // Only the yes or no matters here. Do not read target afterwards: it points into a
        // temporary string that ends with this statement.
        if (ParseTempName(entry.path().filename().string(), target, pid)) return;
        // For the base "/d", the file "/d/a/b.txt" is listed as "a/b.txt".
        out.push_back(entry.path().lexically_relative(base).generic_string());
    };
    if (recursive) {
        // Linked folders are not entered, as following them is not requested, so a link back to a
        // parent cannot make the walk endless.
        fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, ec), end;
        for (; !ec && it != end; it.increment(ec))
            take(*it);
    } else {
        fs::directory_iterator it(base, fs::directory_options::skip_permission_denied, ec), end;
        for (; !ec && it != end; it.increment(ec))
            take(*it);
    }
    // An error ends the walk early, and the names collected up to then are still returned.
    if (ec) Log::Error("Files: could not list {}: {}", dir, ec.message());
    // Folder order is unspecified, so sorting makes the result repeatable. The comparison is by
    // bytes: "B" comes before "a".
    std::sort(out.begin(), out.end());
    return out;
}

bool Files::IsSafeFileName(std::string_view name) {
    constexpr std::size_t MaxLength = 100;
    if (name.empty() || name.size() > MaxLength) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // With no '.' or '/' accepted, a name cannot be "..", reach another folder or carry an
        // extension. The explicit ranges do not depend on the locale and refuse every byte of a
        // non-ASCII letter.
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::uint64_t Files::SyncCount() {
    return syncCount.load(std::memory_order_relaxed);
}

void Files::SetBeforeRenameHook(BeforeRenameHook hook) {
    beforeRename = std::move(hook);
}

} // namespace Engine
