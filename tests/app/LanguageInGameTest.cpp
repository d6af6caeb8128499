// The language, the offline notice and the get coins dialog in the whole game, through the real pointer: a language
// picked on the language screen re-texts every open screen at once (no label left in the old language) and is
// the game's language after a restart; the game started with --offline shows the notice on the board until the
// network returns; the get coins dialog's play button takes the player from the town to the board.
#include "tests/app/SessionFixture.h"

#include "app/NetworkPoller.h"
#include "board/timed/ReachabilityWatcher.h"
#include "engine/canvas/Label.h"
#include "engine/io/Files.h"
#include "screens/map/UIGetCoinsView.h"
#include "screens/map/UILanguageView.h"
#include "screens/map/UIOfflineView.h"
#include "systems/language/LanguageMgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

constexpr int kEnglish = static_cast<int>(GameLanguage::English);
constexpr int kChinese = static_cast<int>(GameLanguage::SimplifiedChinese);

// Every shown label of the open screens: its text and the screen it is on.
std::multimap<std::string, std::string> ShownTexts() {
    std::multimap<std::string, std::string> out;
    UIMgr& ui = UIMgr::Instance();
    for (UIId id : ui.CtrlOrder()) {
        if (!ui.IsOpen(id)) continue;
        UIViewBase* view = ui.GetCtrl(id)->GetView();
        if (!view || !view->GetNode()) continue;
        std::vector<Engine::Label*> labels;
        view->GetNode()->GetInChildren(labels, false);
        for (Engine::Label* label : labels)
            if (!label->Text().empty()) out.emplace(label->Text(), std::string(EnumName(id)));
    }
    return out;
}

class LanguageInGameTest : public SessionFixture<> {
protected:
    LanguageInGameTest() : SessionFixture("merge-language-game") {}

    // The texts of the table by language: the English text of every key whose Chinese text differs.
    static std::set<std::string> EnglishTextsWithAChineseOne() {
        const std::optional<std::string> tsv =
            Engine::Files::ReadText((fs::path(Engine::Testing::SourceAssetsDir()) / "text" / "Language.tsv").string());
        std::set<std::string> out;
        if (!tsv) return out;
        for (const auto& [key, columns] : LanguageMgr::ParseTable(*tsv))
            if (columns.size() > kChinese && !columns[kEnglish].empty() && columns[kEnglish] != columns[kChinese])
                out.insert(columns[kEnglish]);
        return out;
    }
};

TEST_F(LanguageInGameTest, APickedLanguageReTextsEveryOpenScreenAndIsKeptAfterARestart) {
    const std::set<std::string> english = EnglishTextsWithAChineseOne();
    ASSERT_GT(english.size(), 50u);
    {
        BoardScreenSession game({data, "en", false});
        ASSERT_TRUE(game.Ready());
        ASSERT_EQ(LanguageMgr::Instance().CurrentLanguage(), kEnglish);
        // Screens over the board, one opened and closed before (its view waits hidden), the language screen on top.
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::GetCoins));
        game.RunFor(0.5);
        ASSERT_TRUE(UIMgr::Instance().Close(UIId::GetCoins));
        game.RunFor(0.5);
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::Language));
        game.RunFor(0.5);
        auto* view = UIMgr::Instance().GetView<UILanguageView>(UIId::Language);
        ASSERT_NE(view, nullptr);

        int before = 0;
        for (const auto& [text, screen] : ShownTexts())
            before += english.count(text) ? 1 : 0;
        ASSERT_GT(before, 3) << "the board and the language screen show English texts";

        ASSERT_TRUE(game.TapNode(view->LanguageNodes()[kChinese]->GetNode()));
        game.Frames(1);
        EXPECT_EQ(LanguageMgr::Instance().CurrentLanguage(), kChinese);
        EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Language));
        for (const auto& [text, screen] : ShownTexts())
            EXPECT_EQ(english.count(text), 0u) << screen << " still shows \"" << text << "\"";
        EXPECT_EQ(view->TitleTxt()->Text(), "语言");
        auto* coins = UIMgr::Instance().GetView<UIGetCoinsView>(UIId::GetCoins);
        ASSERT_NE(coins, nullptr);
        EXPECT_EQ(coins->TitleTxt()->Text(), "需要金币？") << "the hidden dialog follows too";

        // The town's screens follow the stored language as well.
        ASSERT_TRUE(UIMgr::Instance().Close(UIId::Language));
        game.RunFor(0.5);
        ASSERT_TRUE(game.TapMapButton());
        game.RunFor(3.0);
        ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::Main));
        for (const auto& [text, screen] : ShownTexts())
            EXPECT_EQ(english.count(text), 0u) << screen << " still shows \"" << text << "\"";
    }
    {
        // A restart on the same data, the device still in English: the player's choice wins.
        BoardScreenSession game({data, "en", false});
        ASSERT_TRUE(game.Ready());
        EXPECT_EQ(LanguageMgr::Instance().CurrentLanguage(), kChinese);
        int chinese = 0;
        for (const auto& [text, screen] : ShownTexts()) {
            EXPECT_EQ(english.count(text), 0u) << screen << " shows \"" << text << "\" after the restart";
            chinese += text.find("\xE4") != std::string::npos || text.find("\xE5") != std::string::npos ||
                       text.find("\xE6") != std::string::npos || text.find("\xE7") != std::string::npos;
        }
        EXPECT_GT(chinese, 0);
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::Language));
        game.RunFor(0.5);
        auto* view = UIMgr::Instance().GetView<UILanguageView>(UIId::Language);
        ASSERT_NE(view, nullptr);
        for (const auto& node : view->LanguageNodes())
            EXPECT_EQ(node->IsSelected(), static_cast<int>(node->LanguageValue()) == kChinese);
    }
}

TEST_F(LanguageInGameTest, GetCoinsPlayTakesThePlayerFromTheTownToTheBoard) {
    BoardScreenSession game({data, "en", false});
    ASSERT_TRUE(game.Ready());
    ASSERT_TRUE(game.TapMapButton());
    game.RunFor(3.0);
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::Main));
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::GetCoins));
    game.RunFor(0.5);
    auto* coins = UIMgr::Instance().GetView<UIGetCoinsView>(UIId::GetCoins);
    ASSERT_NE(coins, nullptr);
    ASSERT_TRUE(game.TapNode(coins->PlayBtn()->GetNode()));
    game.RunFor(3.0);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::GetCoins));
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Main));
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Game));
    EXPECT_NE(BoardScreenSession::Grid(), nullptr);
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Offline)) << "the notice stays open across the switch";
}

// The game as `merge-game --offline` starts it.
class OfflineGameTest : public GameFixture {
protected:
    OfflineGameTest() { config.offline = true; }
};

TEST_F(OfflineGameTest, TheNoticeShowsOnTheBoardUntilTheNetworkReturns) {
    ASSERT_TRUE(StartToBoard()) << Logs().Dump();
    RunFor(1);
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::Offline));
    auto* notice = UIMgr::Instance().GetView<UIOfflineView>(UIId::Offline);
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(ReachabilityWatcher::Instance().IsReachable());
    ASSERT_NE(notice->NoticeRect(), nullptr);
    EXPECT_TRUE(notice->NoticeRect()->GetNode()->IsActiveInTree());
    EXPECT_EQ(notice->NoticeTxt()->Text(), "No connection. Please check your network.");
    EXPECT_TRUE(notice->IsBlinking());

    // The device's network comes back: the monitor sees it on its next reading.
    Ctx().platform->SetReachability(Engine::NetworkReachability::Local);
    StepFrames(2);
    EXPECT_FALSE(notice->NoticeRect()->GetNode()->IsActiveInTree());
    Ctx().platform->SetReachability(Engine::NetworkReachability::None);
    StepFrames(2);
    EXPECT_TRUE(notice->NoticeRect()->GetNode()->IsActiveInTree());
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

// Without --offline the system's interfaces are read again while the game runs (on a thread of their own):
// losing the network shows the notice, its return hides it.
TEST_F(LanguageInGameTest, TheSystemsNetworkIsFollowedWhileTheGamePlays) {
    BoardScreenSession game({data, "en", false});
    ASSERT_TRUE(game.Ready());
    const fs::path net = data / "net";
    const auto setLink = [&net](const char* state) {
        fs::create_directories(net / "eth0");
        ASSERT_TRUE(Engine::Files::WriteText((net / "eth0" / "operstate").string(), std::string(state) + "\n"));
    };
    NetworkPoller& poller = NetworkPoller::Instance();
    struct Restore {
        NetworkPoller& poller;
        std::string root;
        ~Restore() {
            poller.SetNetRoot(root);
            poller.SetInterval(NetworkPoller::DefaultInterval);
        }
    } restore{poller, poller.NetRoot()};
    setLink("up");
    poller.SetNetRoot(net.string());
    poller.SetInterval(std::chrono::milliseconds(10));
    // The frames go on until the watcher has the reading, or two seconds of real time have passed.
    const auto until = [&game](bool reachable) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (ReachabilityWatcher::Instance().IsReachable() != reachable && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            game.Frames(1);
        }
        game.Frames(2);
        return ReachabilityWatcher::Instance().IsReachable() == reachable;
    };

    ASSERT_TRUE(until(true));
    auto* notice = UIMgr::Instance().GetView<UIOfflineView>(UIId::Offline);
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(notice->NoticeRect(), nullptr);
    EXPECT_FALSE(notice->NoticeRect()->GetNode()->IsActiveInTree());

    setLink("down");
    ASSERT_TRUE(until(false));
    EXPECT_TRUE(notice->NoticeRect()->GetNode()->IsActiveInTree());

    setLink("up");
    ASSERT_TRUE(until(true));
    EXPECT_FALSE(notice->NoticeRect()->GetNode()->IsActiveInTree());
}

} // namespace
} // namespace Game::Testing
