// core_bench: the configuration tables and the player data loaded as the start-up loads them, and the hot item
// lookups, with the shipped content and with a content set 20 times larger (written by bench_content at build
// time, see bench/CMakeLists.txt).
//
//   core_bench [--benchmark_filter=...]     time per operation
//   core_bench --memory none|shipped|x20    loads everything once at that size, prints the peak resident set
//
// The tables are read from a folder, as the desktop build reads "./Config/". Sizes: "shipped" is the build's
// compiled tables (<build>/Config), "x20" the generated set.
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/AppConfig.h"
#include "engine/app/Context.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/PrefStore.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Game::ConfigMgr;
using Game::IntPoint2;
using Game::PlayerDataMgr;
using Game::SaveMgr;

struct Size {
    const char* name;
    const char* tables;
};
const Size Sizes[] = {{"shipped", MERGE_BENCH_SHIPPED_DIR}, {"x20", MERGE_BENCH_X20_DIR}};

// Scratch data folders of this run, removed at exit.
fs::path ScratchRoot() {
    static const fs::path root = [] {
        std::error_code ec;
        fs::path dir = fs::temp_directory_path(ec) / ("merge-core-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir, ec);
        return dir;
    }();
    return root;
}

ConfigMgr::Options DesktopOptions(const Size& size) {
    ConfigMgr::Options options;
    options.configFolder = size.tables;
    options.builtinTablesDir.clear(); // every table from the folder, none from elsewhere
    options.mobile = false;
    options.desktopOrEditor = true;
    return options;
}

// Reads the tables that ConfigMgr reads on their first use, so that with the constructor every table is read:
// the boards and their orders, categories, levels, the texts, the guide and the dialogues.
void ReadLazyTables(ConfigMgr& mgr) {
    for (const std::string& board : mgr.Boards->list()) {
        benchmark::DoNotOptimize(mgr.GetGridConfig(board, true));
        benchmark::DoNotOptimize(mgr.GetOrderList(board));
        benchmark::DoNotOptimize(mgr.GetOrderDemandItems(board));
    }
    benchmark::DoNotOptimize(mgr.GetCategories());
    benchmark::DoNotOptimize(mgr.GetLevelConfig(1));
    benchmark::DoNotOptimize(mgr.GetItemTranslation(0, 0, 0, true));
    benchmark::DoNotOptimize(mgr.GetGroupName(0, 0));
    benchmark::DoNotOptimize(mgr.GetCategoryText("", 0, true));
    benchmark::DoNotOptimize(mgr.GetGuideText("", 0));
    benchmark::DoNotOptimize(mgr.GetGuideGroups());
    benchmark::DoNotOptimize(mgr.GetGuides());
    benchmark::DoNotOptimize(mgr.GetDialogs(0));
}

std::uintmax_t FolderBytes(const char* folder) {
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file()) total += entry.file_size(ec);
    return total;
}

// ---- Tables

void LoadStartupTables(benchmark::State& state, const Size& size) {
    ConfigMgr mgr(DesktopOptions(size));
    for (auto _ : state) {
        mgr.Reload();
        benchmark::DoNotOptimize(mgr.Items->list_size());
    }
    state.counters["groups"] = mgr.Items->list_size();
}

void LoadAllTables(benchmark::State& state, const Size& size) {
    ConfigMgr mgr(DesktopOptions(size));
    for (auto _ : state) {
        mgr.Reload();
        ReadLazyTables(mgr);
    }
    state.counters["groups"] = mgr.Items->list_size();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FolderBytes(size.tables)));
}

// ---- Lookups: 1024 keys drawn with a fixed seed

constexpr std::size_t KeyCount = 1024;

std::vector<IntPoint2> Keys(const ConfigMgr& mgr, bool hits) {
    std::mt19937 random(20261230);
    const auto& list = mgr.Items->list();
    std::set<int> ids;
    for (const auto& group : list)
        ids.insert(group.id());
    std::vector<IntPoint2> keys;
    while (keys.size() < KeyCount) {
        if (hits) {
            const auto& group = list.Get(static_cast<int>(random() % static_cast<unsigned>(list.size())));
            if (group.group_size() == 0) continue;
            keys.push_back({group.id(), static_cast<int>(random() % static_cast<unsigned>(group.group_size()))});
        } else {
            const int id = static_cast<int>(random() % 300000u) + 1;
            if (!ids.count(id)) keys.push_back({id, 0});
        }
    }
    return keys;
}

void GetItemConfig(benchmark::State& state, const Size& size, bool hits) {
    ConfigMgr mgr(DesktopOptions(size));
    const std::vector<IntPoint2> keys = Keys(mgr, hits);
    std::size_t i = 0;
    std::int64_t found = 0;
    for (auto _ : state) {
        const IntPoint2& key = keys[i++ % KeyCount];
        const auto* config = mgr.GetItemConfig(key.x, key.y);
        benchmark::DoNotOptimize(config);
        found += config != nullptr;
    }
    if (found != (hits ? state.iterations() : 0)) state.SkipWithError("a lookup gave the wrong answer");
}

void GetItemGroup(benchmark::State& state, const Size& size, bool hits) {
    ConfigMgr mgr(DesktopOptions(size));
    const std::vector<IntPoint2> keys = Keys(mgr, hits);
    std::size_t i = 0;
    std::int64_t found = 0;
    for (auto _ : state) {
        const auto* group = mgr.GetItemGroup(keys[i++ % KeyCount].x);
        benchmark::DoNotOptimize(group);
        found += group != nullptr;
    }
    if (found != (hits ? state.iterations() : 0)) state.SkipWithError("a lookup gave the wrong answer");
}

// The name through the translation table (a scan of entity_lan in file order), for comparison.
void GetItemName(benchmark::State& state, const Size& size) {
    ConfigMgr mgr(DesktopOptions(size));
    const std::vector<IntPoint2> keys = Keys(mgr, true);
    std::size_t i = 0;
    for (auto _ : state) {
        const IntPoint2& key = keys[i++ % KeyCount];
        benchmark::DoNotOptimize(mgr.GetItemName(key.x, key.y));
    }
}

// ---- Player data

// Points the context's files at a data folder (created when missing).
void UseDataFolder(const fs::path& folder) {
    Engine::AppConfig config;
    config.dataDir = folder.string();
    config.assetsDir = MERGE_BENCH_SOURCE_DIR "/assets";
    Engine::Ctx().files->Configure(config);
}

// The start-up of the player data: the preference store read from its file, SaveMgr's two steps, then the
// structures the board screen reads first (item knowledge, orders, past orders of both boards).
void StartPlayerData(const fs::path& folder) {
    Engine::Ctx().prefs->Open((folder / "prefs.json").string());
    SaveMgr::Init();
    SaveMgr::InitPlayerData();
    PlayerDataMgr::ResetCaches();
    benchmark::DoNotOptimize(PlayerDataMgr::GetKnowState(1001, 0));
    for (const char* board : {"main", "massion"}) {
        benchmark::DoNotOptimize(PlayerDataMgr::GetOrders(board));
        benchmark::DoNotOptimize(PlayerDataMgr::GetPastOrders(board));
    }
}

// A data folder with a save of a player who knows every item level of the content and has done every order.
fs::path MakeExistingSave(const Size& size) {
    const fs::path folder = ScratchRoot() / (std::string("existing-") + size.name);
    std::error_code ec;
    fs::remove_all(folder, ec);
    UseDataFolder(folder);
    Engine::Ctx().prefs->Open((folder / "prefs.json").string());
    SaveMgr::Init();
    SaveMgr::InitPlayerData();
    PlayerDataMgr::ResetCaches();

    ConfigMgr mgr(DesktopOptions(size));
    std::vector<std::int32_t> know;
    for (const auto& group : mgr.Items->list())
        for (int level = 0; level < group.group_size(); ++level)
            know.insert(know.end(), {group.id(), level, static_cast<std::int32_t>(Game::KnowState::Known)});
    SaveMgr::WriteKnowEntity(SaveMgr::IntsToBytes(know));
    for (const char* board : {"main", "massion"}) {
        if (const auto* orders = mgr.GetOrderList(board)) {
            auto& past = PlayerDataMgr::GetPastOrders(board);
            for (const auto& order : *orders)
                past.push_back(order.id());
            PlayerDataMgr::SavePastOrders(board);
            auto& open = PlayerDataMgr::GetOrders(board);
            for (int i = 0; i < orders->size() && i < 4; ++i)
                open.push_back({orders->Get(i).id(), 1, 0.f, 0, orders->Get(i).money(), 0, 0});
            PlayerDataMgr::SaveOrders(board);
        }
    }
    SaveMgr::Flush();
    return folder;
}

void LoadPlayerDataFirstRun(benchmark::State& state) {
    const fs::path folder = ScratchRoot() / "first-run";
    UseDataFolder(folder);
    for (auto _ : state)
        StartPlayerData(folder); // nothing is flushed, so every pass is a first run
    if (!SaveMgr::HasKey(Game::PlayerDataKey::HasInit)) state.SkipWithError("the first run did not initialise");
}

void LoadPlayerDataExisting(benchmark::State& state, const Size& size) {
    const fs::path folder = MakeExistingSave(size);
    UseDataFolder(folder);
    for (auto _ : state)
        StartPlayerData(folder);
    state.counters["known"] =
        static_cast<double>(SaveMgr::ReadKnowEntity().value_or(std::vector<std::uint8_t>{}).size() / 12);
}

void RegisterAll() {
    for (const Size& size : Sizes) {
        const std::string s = size.name;
        benchmark::RegisterBenchmark(("LoadStartupTables/" + s).c_str(), LoadStartupTables, size)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("LoadAllTables/" + s).c_str(), LoadAllTables, size)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const Size& size : Sizes) {
        const std::string s = size.name;
        for (bool hits : {true, false}) {
            const std::string kind = hits ? "hit/" : "miss/";
            benchmark::RegisterBenchmark(("GetItemConfig/" + kind + s).c_str(), GetItemConfig, size, hits);
            benchmark::RegisterBenchmark(("GetItemGroup/" + kind + s).c_str(), GetItemGroup, size, hits);
        }
        benchmark::RegisterBenchmark(("GetItemName/hit/" + s).c_str(), GetItemName, size);
    }
    benchmark::RegisterBenchmark("LoadPlayerData/first_run", LoadPlayerDataFirstRun)->Unit(benchmark::kMicrosecond);
    for (const Size& size : Sizes)
        benchmark::RegisterBenchmark((std::string("LoadPlayerData/existing/") + size.name).c_str(),
                                     LoadPlayerDataExisting, size)
            ->Unit(benchmark::kMicrosecond);
}

long PeakRssKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss; // KiB on Linux
}

// Loads every table and the existing save of one size once and prints the peak resident set; "none" loads
// nothing (the process and its context alone).
int MemoryMode(std::string_view which) {
    const Size* size = nullptr;
    for (const Size& s : Sizes)
        if (which == s.name) size = &s;
    if (!size && which != "none") {
        std::fprintf(stderr, "core_bench --memory none|shipped|x20\n");
        return 2;
    }
    fs::path folder;
    if (size) {
        // The save is written by a child process, so that its peak is not counted here.
        const pid_t child = fork();
        if (child == 0) {
            MakeExistingSave(*size);
            std::_Exit(0);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "core_bench: the save could not be made\n");
            return 1;
        }
        folder = ScratchRoot() / (std::string("existing-") + size->name);
    }
    const long before = PeakRssKib();
    long groups = 0;
    if (size) {
        ConfigMgr mgr(DesktopOptions(*size));
        ReadLazyTables(mgr);
        UseDataFolder(folder);
        StartPlayerData(folder);
        groups = mgr.Items->list_size();
        std::printf("size=%s groups=%ld peak_rss_kib=%ld before_load_kib=%ld\n", size->name, groups, PeakRssKib(),
                    before);
    } else {
        std::printf("size=none peak_rss_kib=%ld\n", PeakRssKib());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Engine::Log::SetConsoleEnabled(false); // the benchmark's own output only
    Engine::Context context;
    Engine::ContextScope scope(context);
    UseDataFolder(ScratchRoot() / "first-run");

    int rc = 0;
    if (argc == 3 && std::string_view(argv[1]) == "--memory") {
        rc = MemoryMode(argv[2]);
    } else {
        RegisterAll();
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    std::error_code ec;
    fs::remove_all(ScratchRoot(), ec);
    return rc;
}
