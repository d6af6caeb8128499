// The idle prompts on the game clock: the board's introduction after a minute without a touch (levels 2 to 5
// only), kept away by a touch every 50 s and counted again from 0 once it has closed; the map's soft guides at
// the collection book (first) or the button back to the board, never at level 1; and the conditions that keep
// every prompt quiet (another screen open, the guide running, input blocked, the pointer held). The screens are
// small stand-ins: the prompts only open them by their ids, with their arguments.
#include "board/IdlePromptMgr.h"

#include "board/MergeGameMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/RoutineTask.h"
#include "core/SaveMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/EngineComponents.h"
#include "engine/canvas/UiRect.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "testkit/EngineFixture.h"
#include "ui/GameUtil.h"
#include "ui/UIController.h"
#include "ui/UIGuideParam.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"
#include "ui/UiComponents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

// A screen that does nothing of its own. The introduction's stand-in resumes the idle counting when it closes,
// as the real one does.
class StandInView : public UIViewBase {
public:
    void Bind() override {}
    void Unbind() override {}
};

class IntroStandInView : public StandInView {
public:
    void OnHide() override { IdlePromptMgr::SetCountingPaused(false); }
};

// Keeps the arguments of the last open.
class StandInCtrl : public UIController<UIViewBase> {
public:
    void OnOpen(const EventArgs& args) override {
        lastArgs = args;
        ++opens;
    }
    EventArgs lastArgs;
    int opens = 0;
};

struct StandIn {
    UIId id;
    const char* templateName;
    const char* view;
};
const StandIn kStandIns[] = {
    {UIId::Game, "UI_GAME", "StandInView"},       {UIId::Main, "UI_MAIN", "StandInView"},
    {UIId::Shop, "UI_SHOP", "StandInView"},       {UIId::Guide, "UI_GUIDE", "StandInView"},
    {UIId::PlayIntro, "UI_PLAY_INTRO", "IntroStandInView"},
};

class IdlePromptTest : public Engine::Testing::EngineFixture {
protected:
    IdlePromptTest() {
        assets = Engine::Testing::MakeLinkedAssets("merge-idle-assets");
        for (const StandIn& s : kStandIns)
            Engine::Testing::OwnFile(assets / "templates" / (std::string(s.templateName) + ".json"))
                << R"({"name": ")" << s.templateName << R"(", "components": [{"type": "Canvas"}, {"type": ")"
                << s.view << R"("}]})";
        config.assetsDir = assets.string();
        beforeFirstFrame = [](Engine::Context& ctx) {
            Engine::RegisterEngineComponents(*ctx.components);
            RegisterUiComponents(*ctx.components);
            ctx.components->Register<StandInView>("StandInView");
            ctx.components->Register<IntroStandInView>("IntroStandInView");
        };
    }
    ~IdlePromptTest() override {
        for (const StandIn& s : kStandIns)
            UIControllers::Register(s.id, nullptr);
        std::error_code ec;
        fs::remove_all(assets, ec);
    }

    void SetUp() override {
        EngineFixture::SetUp();
        // After the interface's own registrations, which name the real guide screen's controller.
        for (const StandIn& s : kStandIns)
            UIControllers::Register<StandInCtrl>(s.id);
        previousFolder = fs::current_path();
        fs::current_path(DataDir());
        Engine::Scene* scene = Ctx().scenes->CreateEmpty("Game");
        Ctx().scenes->SetCurrent(scene);
        scene->CreateNode("res_mgr")->Add<ResMgr>();
        ConfigMgr::Instance().Reload();
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
        Ctx().templates->Spawn("UI_CANVAS", scene->Root());
        UIMgr::Instance().Reset();
        // Two buttons of the map screen for the soft guides to point at.
        for (auto* button : {&bookButton, &boardButton}) {
            Engine::Node* node = scene->CreateNode("button");
            *button = node->Add<Engine::UiRect>();
        }
        IdlePromptMgr::Hooks hooks;
        hooks.bookButton = [this] { return bookShown ? bookButton : nullptr; };
        hooks.boardButton = [this] { return boardShown ? boardButton : nullptr; };
        IdlePromptMgr::SetHooks(std::move(hooks));
        MergeGameMgr::Hooks board;
        board.guideRunning = [this] { return guideRunning; };
        MergeGameMgr::SetHooks(std::move(board));
        GameUtil::Hooks util = GameUtil::GetHooks();
        util.upgradableBuildings = [this] { return upgradable; };
        GameUtil::SetHooks(std::move(util));
        IdlePromptMgr::Reset();
        StepFrames(2);
    }

    void TearDown() override {
        IdlePromptMgr::Reset();
        IdlePromptMgr::SetHooks({});
        MergeGameMgr::SetHooks({});
        GameUtil::SetHooks({});
        UIMgr::Instance().CloseAllExcept({});
        StepFrames(1);
        fs::current_path(previousFolder);
        EngineFixture::TearDown();
    }

    static void SetLevel(int level) { SaveMgr::SetInt(PlayerDataKey::CurLevel, level); }
    static bool IsOpen(UIId id) { return UIMgr::Instance().IsOpen(id); }
    static StandInCtrl* Ctrl(UIId id) { return dynamic_cast<StandInCtrl*>(UIMgr::Instance().GetCtrl(id)); }
    void Open(UIId id) {
        ASSERT_TRUE(UIMgr::Instance().Open(id));
        StepFrames(1);
    }
    void Close(UIId id) {
        ASSERT_TRUE(UIMgr::Instance().Close(id));
        StepFrames(2);
    }
    // The board (or the map) shown and the prompts watching, as when the board scene is entered.
    void StartOn(UIId screen, int level) {
        SetLevel(level);
        Open(screen);
        IdlePromptMgr::Start();
    }
    // A press and a release of the primary pointer at a free point.
    void Touch() {
        Tap({30, 30});
    }
    GuideParam LastGuide() { return ArgAt<GuideParam>(Ctrl(UIId::Guide)->lastArgs, 0); }
    // An item of a collection category marked as owned with its book reward still to take.
    static void MarkACollectionItem() {
        ConfigMgr& config = ConfigMgr::Instance();
        ASSERT_FALSE(config.GetCategories().empty());
        const std::string category = config.GetCategories().Get(0).key();
        bool marked = false;
        config.ForEachItemConfig([&](int group, int level, const MergeProto::MergeEntityConfig&) {
            const auto* g = config.GetItemGroup(group);
            if (marked || !g || g->category() != category) return;
            PlayerDataMgr::SetKnowState(group, level, KnowState::Known);
            marked = true;
        });
        ASSERT_TRUE(marked);
        ASSERT_TRUE(PlayerDataMgr::HasTakeableBookReward());
    }

    fs::path assets, previousFolder;
    Engine::UiRect* bookButton = nullptr;
    Engine::UiRect* boardButton = nullptr;
    bool bookShown = true, boardShown = true, guideRunning = false;
    std::vector<int> upgradable;
};

TEST_F(IdlePromptTest, TheIntroIsOfferedOnTheBoardAfterAMinuteFromLevelTwoToFive) {
    for (int level : {1, 2, 5, 6}) {
        SCOPED_TRACE(level);
        StartOn(UIId::Game, level);
        RunFor(IdlePromptMgr::IntroIdleSeconds + IdlePromptMgr::CheckInterval + 0.1);
        const bool offered = level >= 2 && level <= 5;
        ASSERT_EQ(IsOpen(UIId::PlayIntro), offered);
        if (offered) {
            EXPECT_TRUE(ArgAt<bool>(Ctrl(UIId::PlayIntro)->lastArgs, 0)) << "it closes itself";
            EXPECT_FALSE(IdlePromptMgr::IsCounting()) << "no idle time counts under it";
            EXPECT_EQ(IdlePromptMgr::ShownKind(), IdlePromptKind::PlayIntro);
            Close(UIId::PlayIntro);
        }
        Close(UIId::Game);
    }
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(IdlePromptTest, ATouchEveryFiftySecondsKeepsTheIntroAway) {
    StartOn(UIId::Game, 3);
    for (int i = 0; i < 5; ++i) {
        RunFor(50);
        Touch();
        EXPECT_FALSE(IsOpen(UIId::PlayIntro)) << "after " << (i + 1) * 50 << " s";
        EXPECT_LT(IdlePromptMgr::IdleTime(), 1.0f);
    }
    // Left alone for a minute, it comes.
    RunFor(IdlePromptMgr::IntroIdleSeconds + IdlePromptMgr::CheckInterval + 0.1);
    EXPECT_TRUE(IsOpen(UIId::PlayIntro));
}

TEST_F(IdlePromptTest, AfterTheIntroClosesIdleTimeStartsAgainFromZero) {
    StartOn(UIId::Game, 2);
    RunFor(IdlePromptMgr::IntroIdleSeconds + IdlePromptMgr::CheckInterval + 0.1);
    ASSERT_TRUE(IsOpen(UIId::PlayIntro));
    // However long it stays open, that time does not count.
    RunFor(30);
    EXPECT_FLOAT_EQ(IdlePromptMgr::IdleTime(), 0.0f);
    Close(UIId::PlayIntro);
    EXPECT_TRUE(IdlePromptMgr::IsCounting());
    RunFor(IdlePromptMgr::IntroIdleSeconds - 5);
    EXPECT_FALSE(IsOpen(UIId::PlayIntro)) << "idle time " << IdlePromptMgr::IdleTime();
    RunFor(5 + IdlePromptMgr::CheckInterval + 0.1);
    EXPECT_TRUE(IsOpen(UIId::PlayIntro));
    EXPECT_EQ(Ctrl(UIId::PlayIntro)->opens, 2);
}

TEST_F(IdlePromptTest, WithAnotherScreenOpenNoPromptRuns) {
    upgradable.clear();
    MarkACollectionItem();
    SaveMgr::SetBool(PlayerDataKey::HasGuideBook, true);
    for (UIId screen : {UIId::Game, UIId::Main}) {
        SCOPED_TRACE(EnumName(screen));
        StartOn(screen, 3);
        Open(UIId::Shop);
        RunFor(3 * IdlePromptMgr::IntroIdleSeconds);
        EXPECT_FALSE(IsOpen(UIId::PlayIntro));
        EXPECT_FALSE(IsOpen(UIId::Guide));
        // The shop closed, the prompt of the screen below comes.
        Close(UIId::Shop);
        RunFor(IdlePromptMgr::CheckInterval + 0.1);
        EXPECT_TRUE(IsOpen(screen == UIId::Game ? UIId::PlayIntro : UIId::Guide));
        UIMgr::Instance().CloseAllExcept({});
        StepFrames(2);
    }
}

TEST_F(IdlePromptTest, TheMapPointsAtTheBookFirstThenAtTheBoardButtonNeverAtLevelOne) {
    enum class Target { None, Book, Board };
    struct Case {
        const char* name;
        int level;
        bool guideBook, ownedItem, bookButtonShown;
        std::vector<int> upgradable;
        bool boardButtonShown;
        bool expectGuide;
        Target target;
        GuideArrowDir arrow;
    };
    // The item's state only ever rises: the cases without a book reward come first.
    const Case cases[] = {
        {"nothing owned: the board button", 2, true, false, true, {}, true, true, Target::Board, GuideArrowDir::LT},
        {"a building to upgrade: nothing", 2, false, false, true, {99}, true, false, Target::None, GuideArrowDir::B},
        {"the board button hidden: nothing", 2, false, false, true, {}, false, false, Target::None,
         GuideArrowDir::B},
        {"level 1: nothing", 1, true, true, true, {}, true, false, Target::None, GuideArrowDir::B},
        {"a book reward: the book", 2, true, true, true, {}, true, true, Target::Book, GuideArrowDir::RT},
        {"a book reward, buildings to upgrade: the book", 9, true, true, true, {99}, true, true, Target::Book,
         GuideArrowDir::RT},
        {"no book yet: the board button", 2, false, true, true, {}, true, true, Target::Board, GuideArrowDir::LT},
        {"the book button hidden: the board button", 2, true, true, false, {}, true, true, Target::Board,
         GuideArrowDir::LT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveMgr::SetBool(PlayerDataKey::HasGuideBook, c.guideBook);
        if (c.ownedItem) MarkACollectionItem();
        ASSERT_EQ(PlayerDataMgr::HasTakeableBookReward(), c.ownedItem);
        bookShown = c.bookButtonShown;
        boardShown = c.boardButtonShown;
        upgradable = c.upgradable;
        const int before = Ctrl(UIId::Guide) ? Ctrl(UIId::Guide)->opens : 0;
        StartOn(UIId::Main, c.level);
        RunFor(IdlePromptMgr::CheckInterval + 0.1);
        ASSERT_EQ(IsOpen(UIId::Guide), c.expectGuide);
        if (c.expectGuide) {
            EXPECT_EQ(Ctrl(UIId::Guide)->opens, before + 1);
            const GuideParam param = LastGuide();
            EXPECT_EQ(param.kind, GuideKind::UI);
            EXPECT_TRUE(param.soft);
            EXPECT_EQ(param.target.Get(), c.target == Target::Book ? bookButton : boardButton);
            EXPECT_EQ(param.arrowDir, c.arrow);
            EXPECT_TRUE(IdlePromptMgr::IsShowing());
            // Nothing more while it is open; once it has closed the next look comes 3 s later.
            RunFor(10);
            EXPECT_EQ(Ctrl(UIId::Guide)->opens, before + 1);
            Close(UIId::Guide);
            EXPECT_FALSE(IdlePromptMgr::IsShowing());
            RunFor(IdlePromptMgr::CheckInterval + 0.1);
            EXPECT_EQ(Ctrl(UIId::Guide)->opens, before + 2);
            Close(UIId::Guide);
        }
        Close(UIId::Main);
        // Never the introduction on the map, however long the player waits.
        EXPECT_EQ(Ctrl(UIId::PlayIntro) ? Ctrl(UIId::PlayIntro)->opens : 0, 0);
    }
}

TEST_F(IdlePromptTest, TheGuideABlockedInputOrAHeldPointerKeepEveryPromptQuiet) {
    StartOn(UIId::Main, 3);
    const double longWait = 2 * IdlePromptMgr::CheckInterval;
    guideRunning = true;
    RunFor(longWait);
    EXPECT_FALSE(IsOpen(UIId::Guide)) << "the guide runs a step";
    guideRunning = false;

    UIViewRoot::Instance()->BlockInput();
    RunFor(longWait);
    EXPECT_FALSE(IsOpen(UIId::Guide)) << "input blocked";
    UIViewRoot::Instance()->UnblockInput();

    Ctx().input->Script().Press({30, 30});
    RunFor(longWait);
    EXPECT_FALSE(IsOpen(UIId::Guide)) << "the pointer held";
    Ctx().input->Script().Release({30, 30});
    RunScript();
    RunFor(IdlePromptMgr::CheckInterval + 0.1);
    EXPECT_TRUE(IsOpen(UIId::Guide));
}

// A scene switch stops every routine of the host, also a check that waits for its soft guide; the next start of the
// board scene must not find the prompts still marked as showing.
TEST_F(IdlePromptTest, AWatchStoppedWhileItsGuideIsOpenDoesNotSilenceTheNextOne) {
    StartOn(UIId::Main, 3);
    RunFor(IdlePromptMgr::CheckInterval + 0.1);
    ASSERT_TRUE(IsOpen(UIId::Guide));
    RoutineHost::Instance()->StopAllTasks();
    Close(UIId::Guide);
    IdlePromptMgr::Start();
    RunFor(IdlePromptMgr::CheckInterval + 0.1);
    EXPECT_TRUE(IsOpen(UIId::Guide));
    EXPECT_EQ(Ctrl(UIId::Guide)->opens, 2);
}

} // namespace
} // namespace Game::Testing
