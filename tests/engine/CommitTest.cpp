// The player's state committed in one step: the preference store and the files committed with it, through the
// commit journal. A commit interrupted at any step reads back, on the next open, as wholly the old state or
// wholly the new one.
#include "engine/io/CommitJournal.h"
#include "engine/io/PrefStore.h"

#include "tests/engine/IoTestDir.h"

#include "engine/base/Log.h"
#include "engine/io/Files.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>

namespace Engine {
namespace {

using Testing::IoTestDir;

std::vector<std::uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

TEST(CommitJournalTest, JournalsRoundTripAndOnlyWholeOnesAreRead) {
    const std::vector<std::vector<FileChange>> sets = {
        {},
        {{"prefs.json", false, Bytes("{\"version\":1}\n")}},
        {{"save", true, {}}, {"save/main", false, Bytes("")}, {"save/a b", false, Bytes("line\nEND 0 0\nW 3 x\n")}},
        {{"save/know_entity.save", false, {0, 0xFF, '\n', 0, 0x80}}, {"prefs.json", true, {}}},
    };
    for (const auto& changes : sets) {
        const std::vector<std::uint8_t> journal = CommitJournal::Encode(changes);
        std::string why;
        const auto back = CommitJournal::Decode(journal, why);
        ASSERT_TRUE(back) << why;
        EXPECT_EQ(*back, changes);
        // Cut short anywhere, it is not a commit.
        for (std::size_t n = 0; n < journal.size(); ++n)
            EXPECT_FALSE(CommitJournal::Decode(std::span(journal).first(n), why)) << n;
        // Any byte changed, it is not a commit either.
        for (std::size_t i = 0; i < journal.size(); ++i) {
            std::vector<std::uint8_t> damaged = journal;
            damaged[i] ^= 0x20;
            EXPECT_FALSE(CommitJournal::Decode(damaged, why)) << i;
        }
        std::vector<std::uint8_t> longer = journal;
        longer.push_back('\n');
        EXPECT_FALSE(CommitJournal::Decode(longer, why));
    }
    // A journal that names a path out of the folder is refused even when its checksum holds.
    std::string why;
    EXPECT_FALSE(CommitJournal::Decode(CommitJournal::Encode(std::vector<FileChange>{{"../x", false, Bytes("a")}}), why));
    EXPECT_NE(why.find("../x"), std::string::npos) << why;
}

TEST(CommitJournalTest, OnlyPathsInsideTheFolderAreSafe) {
    for (const char* good : {"prefs.json", "save/main", "save/a b/c.save", "x..y", ".hidden"})
        EXPECT_TRUE(CommitJournal::IsSafePath(good)) << good;
    for (const char* bad : {"", "/etc/passwd", "../x", "save/../../x", "save/./main", "save//main", "save/", ".",
                            "a\\b", "a\nb", "tab\there"})
        EXPECT_FALSE(CommitJournal::IsSafePath(bad)) << bad;
}

// A data folder as the game lays it out: the preferences and two files of the save folder, committed together.
class StateCommitTest : public ::testing::Test {
protected:
    StateCommitTest() { Log::SetConsoleEnabled(false); }
    ~StateCommitTest() override {
        Files::SetBeforeRenameHook({});
        Log::SetConsoleEnabled(true);
    }

    struct State {
        std::string generation;
        std::string main;
        std::string orders;
        bool operator==(const State&) const = default;
    };
    friend std::ostream& operator<<(std::ostream& os, const State& s) {
        return os << "{" << s.generation << ", " << s.main << ", " << s.orders << "}";
    }

    std::string Prefs() const { return dir / "prefs.json"; }
    std::string Main() const { return dir / "save/main"; }
    std::string Orders() const { return dir / "save/orders.save"; }

    void Change(PrefStore& prefs, const State& s) const {
        prefs.WriteString("Generation", s.generation);
        EXPECT_TRUE(prefs.WriteFile(Main(), Bytes(s.main)));
        EXPECT_TRUE(prefs.WriteFile(Orders(), Bytes(s.orders)));
    }
    static std::string Text(const std::optional<std::vector<std::uint8_t>>& b) {
        return b ? std::string(b->begin(), b->end()) : "<missing>";
    }
    State Read(const PrefStore& prefs) const {
        return {prefs.ReadString("Generation", "<missing>"), Text(prefs.ReadFile(Main())),
                Text(prefs.ReadFile(Orders()))};
    }
    // What the next start of the game reads: a fresh store on the same folder.
    State ReadAgain() const {
        PrefStore again;
        EXPECT_TRUE(again.Open(Prefs())) << logs.Dump();
        return Read(again);
    }
    // Makes every atomic write whose target ends with `suffix` fail before its rename, and records the targets.
    void FailWritesOf(std::string suffix) {
        Files::SetBeforeRenameHook([this, suffix](const std::string& target) {
            written.push_back(target.substr(dir.Path().size()));
            return suffix.empty() || !target.ends_with(suffix);
        });
    }

    IoTestDir dir;
    LogCapture logs;
    std::vector<std::string> written;
    const State before{"A", "board A", "orders A"};
    const State after{"B", "board B", "orders B"};
};

TEST_F(StateCommitTest, AnInterruptedCommitReadsBackWhollyOldOrWhollyNew) {
    struct Case {
        const char* step;    // the write that fails
        bool decided;        // the journal was in place: the next start finishes the commit
    };
    const Case cases[] = {
        {"commit.journal", false}, // stopped before the journal's rename
        {"prefs.json", true},      // stopped at each file of the commit
        {"save/main", true},
        {"save/orders.save", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        PrefStore prefs;
        ASSERT_TRUE(prefs.Open(Prefs()));
        Change(prefs, before);
        ASSERT_TRUE(prefs.Flush()) << logs.Dump();
        ASSERT_EQ(ReadAgain(), before);

        Change(prefs, after);
        FailWritesOf(c.step);
        EXPECT_FALSE(prefs.Flush());
        EXPECT_EQ(Read(prefs), after) << "play goes on with the new state";
        EXPECT_TRUE(prefs.HasUnsavedChanges());
        EXPECT_EQ(CommitJournal::Pending(dir.Path()), c.decided);
        Files::SetBeforeRenameHook({});

        // A kill at this moment: the next start reads one whole state, and the journal is gone.
        EXPECT_EQ(ReadAgain(), c.decided ? after : before);
        EXPECT_FALSE(CommitJournal::Pending(dir.Path()));

        // Or the game goes on: its next commit writes what is still waiting.
        ASSERT_TRUE(prefs.Flush()) << logs.Dump();
        EXPECT_FALSE(prefs.HasUnsavedChanges());
        EXPECT_EQ(ReadAgain(), after);
        EXPECT_FALSE(CommitJournal::Pending(dir.Path()));
    }
}

TEST_F(StateCommitTest, AJournalLeftAtAnyStageIsFinishedOnOpen) {
    for (std::size_t applied = 0; applied <= 3; ++applied) {
        SCOPED_TRACE(applied);
        std::filesystem::remove_all(dir.Path());
        std::vector<FileChange> changes;
        {
            // The files of the new state as the store writes them, then the old state back in place.
            PrefStore prefs;
            ASSERT_TRUE(prefs.Open(Prefs()));
            Change(prefs, after);
            ASSERT_TRUE(prefs.Flush());
            for (const char* name : {"prefs.json", "save/main", "save/orders.save"})
                changes.push_back({name, false, Bytes(dir.Get(name))});
            Change(prefs, before);
            ASSERT_TRUE(prefs.Flush());
        }
        ASSERT_EQ(ReadAgain(), before);
        // A kill after the journal's rename and `applied` files (all three: before the journal's removal).
        const std::vector<std::uint8_t> journal = CommitJournal::Encode(changes);
        dir.Put(std::string(CommitJournal::FileName), std::string(journal.begin(), journal.end()));
        for (std::size_t i = 0; i < applied; ++i)
            ASSERT_TRUE(CommitJournal::Apply(dir.Path(), changes[i]));

        logs.Clear();
        EXPECT_EQ(ReadAgain(), after);
        EXPECT_FALSE(CommitJournal::Pending(dir.Path()));
        EXPECT_TRUE(logs.Contains("finished the interrupted commit")) << logs.Dump();
    }
}

TEST_F(StateCommitTest, ADamagedJournalIsKeptAsideAndNothingOfItIsApplied) {
    {
        PrefStore prefs;
        ASSERT_TRUE(prefs.Open(Prefs()));
        Change(prefs, before);
        ASSERT_TRUE(prefs.Flush());
    }
    auto journal = CommitJournal::Encode(std::vector<FileChange>{{"save/main", false, Bytes(after.main)},
                                                                 {"save/orders.save", false, Bytes(after.orders)}});
    journal.resize(journal.size() - 3);
    dir.Put(std::string(CommitJournal::FileName), std::string(journal.begin(), journal.end()));
    EXPECT_EQ(ReadAgain(), before);
    EXPECT_TRUE(logs.Contains("not a whole commit", LogLevel::Error)) << logs.Dump();
    EXPECT_EQ(dir.Get("commit.journal.bad"), std::string(journal.begin(), journal.end()));
    EXPECT_FALSE(CommitJournal::Pending(dir.Path()));
}

TEST_F(StateCommitTest, WhatAJournalCannotApplyYetStaysReadableAndIsRetried) {
    {
        PrefStore prefs;
        ASSERT_TRUE(prefs.Open(Prefs()));
        Change(prefs, before);
        ASSERT_TRUE(prefs.Flush());
        Change(prefs, after);
        FailWritesOf("save/main");
        EXPECT_FALSE(prefs.Flush());
        Files::SetBeforeRenameHook({});
    }
    // The next start cannot write the board file either (a regular file where its folder should be).
    std::filesystem::rename(dir / "save", dir / "save-moved");
    dir.Put("save", "in the way");
    PrefStore prefs;
    ASSERT_TRUE(prefs.Open(Prefs()));
    EXPECT_EQ(Read(prefs), after) << "what the journal could not write is read from memory";
    EXPECT_TRUE(CommitJournal::Pending(dir.Path()));
    EXPECT_TRUE(prefs.HasUnsavedChanges());

    std::filesystem::remove(dir / "save");
    std::filesystem::rename(dir / "save-moved", dir / "save");
    ASSERT_TRUE(prefs.Flush()) << logs.Dump();
    EXPECT_FALSE(CommitJournal::Pending(dir.Path()));
    EXPECT_EQ(ReadAgain(), after);
}

TEST_F(StateCommitTest, OnlyChangedFilesAreWrittenAndNothingWhenNothingChanged) {
    PrefStore prefs;
    ASSERT_TRUE(prefs.Open(Prefs()));
    Change(prefs, before);
    FailWritesOf("");
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(std::set<std::string>(written.begin(), written.end()),
              (std::set<std::string>{"commit.journal", "prefs.json", "save/main", "save/orders.save"}));

    written.clear();
    ASSERT_TRUE(prefs.Flush());
    EXPECT_TRUE(written.empty()) << "nothing changed, nothing written";
    prefs.WriteString("Generation", before.generation); // the same value again
    ASSERT_TRUE(prefs.WriteFile(Main(), Bytes(after.main)));
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(written, std::vector<std::string>{"save/main"}) << "a single file needs no journal";

    written.clear();
    prefs.WriteInt("Coins", 3);
    ASSERT_TRUE(prefs.WriteFile(Orders(), Bytes(after.orders)));
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(written, (std::vector<std::string>{"commit.journal", "prefs.json", "save/orders.save"}));

    // A path outside the folder is refused, not written elsewhere.
    EXPECT_FALSE(prefs.WriteFile(dir.Path() + "../elsewhere", Bytes("x")));
    EXPECT_FALSE(prefs.WriteFile(Prefs(), Bytes("x"))) << "the preferences are the store's own file";
}

// The app's end-of-frame commits sync only their journal: it carries every file committed since the last sync,
// so a kill between them finds the latest commit whole, and a sync finishes them all.
TEST_F(StateCommitTest, UnsyncedCommitsCarryEverythingSinceTheLastSync) {
    PrefStore prefs;
    ASSERT_TRUE(prefs.Open(Prefs()));
    Change(prefs, before);
    ASSERT_TRUE(prefs.Flush());
    ASSERT_FALSE(prefs.HasUnsyncedFiles());

    ASSERT_TRUE(prefs.WriteFile(Main(), Bytes(after.main)));
    prefs.WriteInt("Coins", 1);
    ASSERT_TRUE(prefs.Flush(Files::Sync::Later));
    EXPECT_TRUE(prefs.HasUnsyncedFiles());
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    ASSERT_TRUE(prefs.WriteFile(Orders(), Bytes(after.orders)));
    prefs.WriteString("Generation", after.generation);
    FailWritesOf("");
    ASSERT_TRUE(prefs.Flush(Files::Sync::Later));
    EXPECT_EQ(written, (std::vector<std::string>{"commit.journal", "prefs.json", "save/orders.save"}))
        << "only this commit's files are replaced";
    Files::SetBeforeRenameHook({});
    std::string why;
    const auto journal = CommitJournal::Decode(Bytes(dir.Get("commit.journal")), why);
    ASSERT_TRUE(journal) << why;
    std::vector<std::string> paths;
    for (const FileChange& c : *journal)
        paths.push_back(c.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"prefs.json", "save/main", "save/orders.save"}));
    {
        PrefStore again; // a kill now; this open finishes the journal, as the next start would
        ASSERT_TRUE(again.Open(Prefs()));
        EXPECT_EQ(Read(again), after);
        EXPECT_EQ(again.ReadInt("Coins"), 1);
    }

    // A folder removed after files below it were committed: applied in the journal's order, nothing comes back.
    ASSERT_TRUE(prefs.RemoveFile(dir / "save"));
    ASSERT_TRUE(prefs.Flush(Files::Sync::Later));
    EXPECT_EQ(ReadAgain(), (State{after.generation, "<missing>", "<missing>"}));

    ASSERT_TRUE(prefs.WriteFile(Main(), Bytes(before.main)));
    ASSERT_TRUE(prefs.Flush());
    EXPECT_FALSE(prefs.HasUnsyncedFiles());
    EXPECT_FALSE(CommitJournal::Pending(dir.Path()));
    EXPECT_EQ(ReadAgain(), (State{after.generation, before.main, "<missing>"}));
}

TEST_F(StateCommitTest, AFolderRemovalAndNewFilesInItAreOneCommit) {
    PrefStore prefs;
    ASSERT_TRUE(prefs.Open(Prefs()));
    Change(prefs, before);
    ASSERT_TRUE(prefs.Flush());
    dir.Put("save/main.bad", "kept aside earlier");

    prefs.Clear();
    ASSERT_TRUE(prefs.RemoveFile(dir / "save"));
    EXPECT_FALSE(prefs.FileExists(Main()));
    EXPECT_FALSE(prefs.ReadFile(Orders()));
    ASSERT_TRUE(prefs.WriteFile(Orders(), Bytes("fresh")));
    EXPECT_TRUE(dir.Has("save/main")) << "nothing reaches the device before the commit";
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(Files::ListFiles(dir / "save", true), std::vector<std::string>{"orders.save"});
    EXPECT_EQ(ReadAgain(), (State{"<missing>", "<missing>", "fresh"}));
}

TEST_F(StateCommitTest, AFolderOfTheOldLayoutLoadsAsItIsAndLeftoversAreIgnored) {
    // Written before commits existed: plain files, no journal; plus temporary files of a writer that was killed.
    const std::string oldPrefs = R"({"version":1,"values":{"Generation":{"s":"A"},"CurLevel":{"i":4}}})";
    dir.Put("prefs.json", oldPrefs);
    dir.Put("save/main", before.main);
    dir.Put("save/orders.save", before.orders);
    dir.Put("save/know_entity.save", "untouched");
    dir.Put("prefs.json.tmp-99999999", "half a file");
    dir.Put("commit.journal.tmp-99999999", "half a journal");
    dir.Put("save/main.tmp-99999999", "half a board");

    PrefStore prefs;
    ASSERT_TRUE(prefs.Open(Prefs()));
    EXPECT_EQ(Read(prefs), before);
    EXPECT_EQ(prefs.ReadInt("CurLevel"), 4);
    EXPECT_EQ(logs.Count(LogLevel::Warn), 0) << logs.Dump();

    Change(prefs, after);
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(ReadAgain(), after);
    EXPECT_EQ(dir.Get("save/main"), after.main) << "the files keep their names";
    EXPECT_EQ(dir.Get("save/know_entity.save"), "untouched");
    for (const char* left : {"prefs.json.tmp-99999999", "commit.journal.tmp-99999999", "save/main.tmp-99999999"})
        EXPECT_FALSE(dir.Has(left)) << left << " is removed by the commit that writes its file";
    EXPECT_EQ(Files::ListFiles(dir.Path(), true),
              (std::vector<std::string>{"prefs.json", "save/know_entity.save", "save/main", "save/orders.save"}));
}

// A file written again with the bytes the store already holds for it (waiting, or committed and not synced yet)
// is no change: nothing is committed for it.
TEST_F(StateCommitTest, TheSameBytesAgainAreNoChange) {
    PrefStore prefs;
    ASSERT_TRUE(prefs.Open(Prefs()));
    Change(prefs, before);
    ASSERT_TRUE(prefs.Flush(Files::Sync::Later));
    FailWritesOf("");
    Change(prefs, before);
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    ASSERT_TRUE(prefs.Flush(Files::Sync::Later));
    EXPECT_TRUE(written.empty());
    ASSERT_TRUE(prefs.WriteFile(Main(), Bytes(after.main)));
    ASSERT_TRUE(prefs.WriteFile(Orders(), Bytes(before.orders)));
    ASSERT_TRUE(prefs.Flush(Files::Sync::Later));
    EXPECT_EQ(written, (std::vector<std::string>{"commit.journal", "save/main"}));
}

// The writer thread: a frame hands its change set over while the previous one is still being committed. The sets
// land in order, and a kill at any of the writer's renames finds one whole state.
TEST_F(StateCommitTest, SetsHandedToABusyWriterLandInOrderAndWhole) {
    const State third{"C", "board C", "orders C"};
    PrefStore prefs;
    ASSERT_TRUE(prefs.Open(Prefs()));
    Change(prefs, before);
    ASSERT_TRUE(prefs.Flush());
    prefs.StartWriter();

    // Before each rename of the writer: what a kill there would leave (a copy of the folder opened as the next
    // start opens it). The first journal's rename waits until the test lets it go.
    std::mutex mutex;
    std::condition_variable cv;
    bool release = false, reached = false;
    std::vector<State> kills;
    IoTestDir copies;
    Files::SetBeforeRenameHook([&](const std::string&) {
        const std::string copy = copies / std::to_string(kills.size());
        std::filesystem::copy(dir.Path(), copy, std::filesystem::copy_options::recursive);
        PrefStore atKill;
        EXPECT_TRUE(atKill.Open(copy + "/prefs.json"));
        State s{atKill.ReadString("Generation", "<missing>"), Text(atKill.ReadFile(copy + "/save/main")),
                Text(atKill.ReadFile(copy + "/save/orders.save"))};
        std::unique_lock lock(mutex);
        kills.push_back(s);
        reached = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
        return true;
    });

    Change(prefs, after);
    ASSERT_TRUE(prefs.Flush(Files::Sync::Later, false));
    {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return reached; });
    }
    // The writer is busy with the first set; the next frame changes more and hands it over too.
    Change(prefs, third);
    prefs.WriteInt("Coins", 3);
    ASSERT_TRUE(prefs.Flush(Files::Sync::Later, false));
    EXPECT_EQ(Read(prefs), third) << "reads see the latest change at once";
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    cv.notify_all();
    prefs.StopWriter();
    Files::SetBeforeRenameHook({});

    EXPECT_FALSE(prefs.HasUnsavedChanges());
    EXPECT_EQ(ReadAgain(), third);
    PrefStore again;
    ASSERT_TRUE(again.Open(Prefs()));
    EXPECT_EQ(again.ReadInt("Coins"), 3);
    // Two commits of a journal and three files each: every kill found the state before, after the first set or
    // after the second, in that order, and the first set was on the device on its own before the second came.
    ASSERT_EQ(kills.size(), 8u);
    std::size_t at = 0;
    for (const State& expected : {before, after, third}) {
        const std::size_t from = at;
        while (at < kills.size() && kills[at] == expected)
            ++at;
        EXPECT_GT(at, from) << "no kill found " << expected;
    }
    EXPECT_EQ(at, kills.size()) << "a kill found a state out of order or half of one";
}

// The store reuses the records and nodes of earlier commits for later ones: every commit still reads back and
// lands as it was made, whether the writer is idle or still busy with the one before, and whether a file's
// bytes grow, shrink or go and come back.
TEST_F(StateCommitTest, ReusedChangeRecordsKeepEveryCommitWhole) {
    PrefStore prefs;
    ASSERT_TRUE(prefs.Open(Prefs()));
    prefs.StartWriter();
    State last;
    for (int i = 0; i < 60; ++i) {
        const std::string n = std::to_string(i);
        last = {"G" + n, std::string(static_cast<std::size_t>((i * 37) % 300 + 1), static_cast<char>('a' + i % 26)),
                i % 7 == 3 ? "<missing>" : "orders " + n};
        prefs.WriteString("Generation", last.generation);
        ASSERT_TRUE(prefs.WriteFile(Main(), Bytes(last.main)));
        if (i % 7 == 3) {
            ASSERT_TRUE(prefs.RemoveFile(Orders()));
        } else {
            ASSERT_TRUE(prefs.WriteFile(Orders(), Bytes(last.orders)));
        }
        // Every third commit has the writer idle, the others find it busy with the one before.
        ASSERT_TRUE(prefs.Flush(i % 5 == 0 ? Files::Sync::Now : Files::Sync::Later, i % 3 == 0));
        ASSERT_EQ(Read(prefs), last) << "commit " << i;
        // Commits of the preferences alone in between, as the game's every second.
        prefs.WriteInt("Seconds", i);
        ASSERT_TRUE(prefs.Flush(Files::Sync::Later, false));
        ASSERT_EQ(Read(prefs), last) << "commit " << i;
    }
    prefs.StopWriter();
    EXPECT_EQ(ReadAgain(), last);
    PrefStore again;
    ASSERT_TRUE(again.Open(Prefs()));
    EXPECT_EQ(again.ReadInt("Seconds"), 59);
}

// A commit that fails on the writer thread is reported by the next flush, as a failing flush is: the log, the
// failure hook and false; the changes stay readable in memory and the flush after that commits them.
TEST_F(StateCommitTest, AFailureOfTheWriterReachesTheNextFlush) {
    PrefStore prefs;
    ASSERT_TRUE(prefs.Open(Prefs()));
    Change(prefs, before);
    ASSERT_TRUE(prefs.Flush());
    int failures = 0;
    prefs.SetFailureHook([&](const std::string&) { ++failures; });
    prefs.StartWriter();

    for (const char* step : {"commit.journal", "save/orders.save"}) {
        SCOPED_TRACE(step);
        Change(prefs, after);
        FailWritesOf(step);
        EXPECT_TRUE(prefs.Flush(Files::Sync::Later, false)) << "handed over";
        prefs.WaitForWriter();
        Files::SetBeforeRenameHook({});
        EXPECT_EQ(failures, 0) << "the hook runs on the main thread, in a flush";
        logs.Clear();
        EXPECT_FALSE(prefs.Flush(Files::Sync::Later, false));
        EXPECT_EQ(failures, 1);
        EXPECT_TRUE(logs.Contains("could not save the preferences", LogLevel::Error)) << logs.Dump();
        EXPECT_EQ(Read(prefs), after);
        EXPECT_TRUE(prefs.HasUnsavedChanges());

        ASSERT_TRUE(prefs.Flush()) << logs.Dump();
        EXPECT_FALSE(prefs.HasUnsavedChanges());
        EXPECT_EQ(ReadAgain(), after);
        EXPECT_FALSE(CommitJournal::Pending(dir.Path()));
        failures = 0;
        Change(prefs, before);
        ASSERT_TRUE(prefs.Flush());
    }
}

} // namespace
} // namespace Engine
