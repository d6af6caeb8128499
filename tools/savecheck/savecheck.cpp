// savecheck: checks that the stored boards and the stored preferences of a data folder agree, and runs the game
// under random kills to see that they always do.
//
//   savecheck check DATA_DIR
//   savecheck soak --game EXE --assets DIR --work DIR [--kills N] [--seed S] [--min-ms A] [--max-ms B]
//                  [--fresh-every K]
//
// `check` opens the folder as the game's next start would (finishing an interrupted commit) and checks, over
// the boards "main" and "massion":
//   - energy: the energy spent (CostEnergy) equals the outputs that the generators on the boards and in their
//     lists have made (SpawnInLifetime); every generator of the shipped content costs one energy an output;
//   - orders: the orders handed in (CompleteOrderCount) equal the items in the main board's reward cache; each
//     order of the shipped main board pays one award item into the cache (the items handed in leave the board
//     and the coins are paid in the same step);
//   - nothing had to be kept aside as unreadable (no "*.bad" file, no damaged commit journal).
// The two counts hold for sessions that only produce from the shipped generators, merge, move and hand in
// orders on the main board, and never tap the cache: what `soak` plays.
//
// `soak` repeats N times on one data folder (WORK/data, emptied every K rounds, 25 by default, so that the board
// does not fill up): writes a random play script, starts the game headless on it (--fast, a scripted clock an
// hour later each round), kills it with SIGKILL after a random delay (20 to 700 ms by default), and checks the
// folder. It stops at the first disagreement (the folder is copied to WORK/failed-<round>) and exits
// 1; it exits 0 when every round agreed.
#include "engine/base/Log.h"
#include "engine/io/CommitJournal.h"
#include "engine/io/Files.h"
#include "engine/io/PrefStore.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Figures {
    double energySpent = 0;
    long long outputs = 0;
    long long ordersDone = 0;
    long long cacheItems = 0;
};

long long Outputs(const json& entity) {
    if (!entity.is_object()) return 0;
    auto creator = entity.find("MergeCreator");
    if (creator == entity.end() || !creator->is_object()) return 0;
    auto spawned = creator->find("SpawnInLifetime");
    return spawned != creator->end() && spawned->is_number_integer() ? spawned->get<long long>() : 0;
}

long long ListOutputs(const json& board, const char* list) {
    long long sum = 0;
    if (auto it = board.find(list); it != board.end() && it->is_array())
        for (const json& entity : *it)
            sum += Outputs(entity);
    return sum;
}

// The problems found (empty when the folder agrees), with the figures.
std::vector<std::string> Check(const std::string& dataDir, Figures& f) {
    std::vector<std::string> problems;
    const std::string root = Engine::Files::ResolvePersistent([&] {
        Engine::AppConfig cfg;
        cfg.dataDir = dataDir;
        return cfg;
    }());
    for (const std::string& file : Engine::Files::ListFiles(root, true))
        if (file.find(".bad") != std::string::npos) problems.push_back(file + " was kept aside as unreadable");

    Engine::PrefStore prefs;
    if (!prefs.Open(root + "prefs.json")) problems.push_back("prefs.json could not be read");
    f.energySpent = prefs.ReadFloat("CostEnergy", 0);
    f.ordersDone = prefs.ReadInt("CompleteOrderCount", 0);

    for (const char* name : {"main", "massion"}) {
        const std::optional<std::vector<std::uint8_t>> bytes = prefs.ReadFile(root + "save/" + name);
        if (!bytes) continue;
        const json board = json::parse(bytes->begin(), bytes->end(), nullptr, false);
        if (!board.is_object()) {
            problems.push_back(std::string("save/") + name + " is not a JSON object");
            continue;
        }
        if (auto cells = board.find("Cells"); cells != board.end() && cells->is_array())
            for (const json& cell : *cells)
                if (cell.is_object() && cell.contains("Entity")) f.outputs += Outputs(cell["Entity"]);
        for (const char* list : {"Inventory", "PrivilegeInventory", "Cache"})
            f.outputs += ListOutputs(board, list);
        if (std::string_view(name) == "main")
            if (auto cache = board.find("Cache"); cache != board.end() && cache->is_array())
                f.cacheItems = static_cast<long long>(cache->size());
    }
    if (std::fabs(f.energySpent - static_cast<double>(f.outputs)) > 0.5)
        problems.push_back(fmt::format("energy spent {} but the generators made {} output(s)", f.energySpent,
                                       f.outputs));
    if (f.ordersDone != f.cacheItems)
        problems.push_back(fmt::format("{} order(s) handed in but {} award(s) in the cache", f.ordersDone,
                                       f.cacheItems));
    return problems;
}

int RunCheck(const std::string& dataDir) {
    Figures f;
    const std::vector<std::string> problems = Check(dataDir, f);
    std::printf("energy spent %g, outputs %lld, orders handed in %lld, cache items %lld\n", f.energySpent, f.outputs,
                f.ordersDone, f.cacheItems);
    for (const std::string& p : problems)
        std::printf("DISAGREE: %s\n", p.c_str());
    return problems.empty() ? 0 : 1;
}

// --- soak ---

// The open cells of the shipped main board without its two generators (the oven at 3,6 and the garden at
// 5,6): where the random drags go, so that no generator is merged or moved away from the cell that is tapped.
constexpr int DragCells[][2] = {{0, 5}, {0, 6}, {0, 7}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {2, 3}, {2, 4},
                                {2, 5}, {2, 6}, {2, 7}, {2, 8}, {3, 3}, {3, 4}, {3, 5}, {3, 7}, {3, 8}, {4, 3},
                                {4, 4}, {4, 5}, {4, 6}, {4, 7}, {4, 8}, {5, 4}, {5, 5}, {5, 7}, {5, 8}, {6, 5},
                                {6, 6}, {6, 7}};
constexpr int Generators[][2] = {{3, 6}, {5, 6}};

std::string RandomScript(std::mt19937& rng) {
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::string s = "# written by savecheck soak\nwait 2\n";
    for (int i = 0; i < 400; ++i) {
        const int roll = pick(100);
        if (roll < 40) {
            const auto& g = Generators[pick(2)];
            s += fmt::format("tap-cell {} {}\ntap-cell {} {}\nwait {}\n", g[0], g[1], g[0], g[1], 1 + pick(8));
        } else if (roll < 70) {
            const auto& a = DragCells[pick(std::size(DragCells))];
            const auto& b = DragCells[pick(std::size(DragCells))];
            s += fmt::format("drag-cell {} {} {} {} 4\nwait {}\n", a[0], a[1], b[0], b[1], 2 + pick(8));
        } else if (roll < 82) {
            s += "claim-any\n";
        } else if (roll < 87) {
            s += "refresh-orders\n";
        } else if (roll < 91) {
            s += "clock +160\n"; // the generators recharge
        } else {
            s += fmt::format("wait {}\n", 5 + pick(25));
        }
    }
    return s;
}

std::string ClockAt(int round) {
    // 2027-01-05 08:00 UTC, an hour later each round.
    const std::time_t t = 1799136000 + static_cast<std::time_t>(round) * 3600;
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M", &tm);
    return text;
}

struct Soak {
    std::string game, assets, work;
    int kills = 30;
    unsigned seed = 1;
    int minMs = 20;
    int maxMs = 700;
    int freshEvery = 25;
};

// Starts the game; -1 on failure.
pid_t Start(const Soak& o, const std::string& script, const std::string& data, int round) {
    std::vector<std::string> args = {o.game,    "--headless",        "--fast",     "--seed", std::to_string(round + 1),
                                     "--board", "main",              "--clock",    ClockAt(round),
                                     "--play",  script,              "--assets",   o.assets,
                                     "--frames", "200000",           "--data-dir", data, "--log-level", "error"};
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const int log = ::open((o.work + "/game.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (log >= 0) {
        ::dup2(log, 1);
        ::dup2(log, 2);
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(o.game.c_str(), argv.data());
    std::_Exit(127);
}

int RunSoak(const Soak& o) {
    const std::string data = o.work + "/data";
    const std::string script = o.work + "/play.txt";
    std::error_code ec;
    fs::remove_all(o.work, ec);
    std::mt19937 rng(o.seed);
    int journals = 0, temps = 0, finished = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int round = 0; round < o.kills; ++round) {
        if (round % o.freshEvery == 0) {
            fs::remove_all(data, ec);
            fs::create_directories(data, ec);
        }
        std::ofstream(script, std::ios::trunc) << RandomScript(rng);
        const int delay = o.minMs + static_cast<int>(rng() % static_cast<unsigned>(o.maxMs - o.minMs + 1));
        const pid_t pid = Start(o, script, data, round);
        if (pid < 0) {
            std::printf("round %d: the game could not be started\n", round);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            // It ended before the kill: only a clean end is acceptable.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::printf("round %d: the game ended by itself with status %d (see %s/game.log)\n", round, status,
                            o.work.c_str());
                return 1;
            }
            ++finished;
        } else {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        if (Engine::CommitJournal::Pending(data)) ++journals;
        for (const auto& entry : fs::recursive_directory_iterator(data, ec))
            if (entry.path().filename().string().find(".tmp-") != std::string::npos) ++temps;
        Figures f;
        const std::vector<std::string> problems = Check(data, f);
        if (!problems.empty()) {
            const std::string kept = o.work + "/failed-" + std::to_string(round);
            fs::copy(data, kept, fs::copy_options::recursive, ec);
            std::printf("round %d (killed after %d ms): the save disagrees (copy in %s)\n", round, delay,
                        kept.c_str());
            for (const std::string& p : problems)
                std::printf("  %s\n", p.c_str());
            return 1;
        }
        if (round % 10 == 9 || round + 1 == o.kills)
            std::printf("round %d: energy spent %g = outputs %lld, orders %lld = cache items %lld\n", round,
                        f.energySpent, f.outputs, f.ordersDone, f.cacheItems);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%d kill(s) in %.1f s, every save agreed; %d left a commit journal to finish, %d left temporary "
                "files, %d round(s) ended before their kill\n",
                o.kills - finished, seconds, journals, temps, finished);
    return 0;
}

int Usage() {
    std::fprintf(stderr, "usage: savecheck check DATA_DIR\n"
                         "       savecheck soak --game EXE --assets DIR --work DIR [--kills N] [--seed S] "
                         "[--min-ms A] [--max-ms B] [--fresh-every K]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Engine::Log::SetLevel(Engine::LogLevel::Error);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "check") return RunCheck(args[1]);
    if (args.empty() || args[0] != "soak") return Usage();
    Soak o;
    for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
        const std::string& k = args[i];
        const std::string& v = args[i + 1];
        if (k == "--game") o.game = v;
        else if (k == "--assets") o.assets = v;
        else if (k == "--work") o.work = v;
        else if (k == "--kills") o.kills = std::atoi(v.c_str());
        else if (k == "--seed") o.seed = static_cast<unsigned>(std::strtoul(v.c_str(), nullptr, 10));
        else if (k == "--min-ms") o.minMs = std::atoi(v.c_str());
        else if (k == "--max-ms") o.maxMs = std::atoi(v.c_str());
        else if (k == "--fresh-every") o.freshEvery = std::atoi(v.c_str());
        else return Usage();
    }
    if (o.game.empty() || o.assets.empty() || o.work.empty() || o.kills <= 0 || o.minMs < 0 || o.maxMs < o.minMs ||
        o.freshEvery <= 0)
        return Usage();
    return RunSoak(o);
}
