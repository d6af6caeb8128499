// The pop text overlay: messages dispatched as OnPopText pop up at their point, each on a node of its own,
// and the nodes are reused in the order they came back; closed, the overlay shows nothing.
#include "tests/ui/UiFixture.h"

#include "core/ZEventSystem.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIPopTextView.h"
#include "ui/UIText.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace Game::Testing {
namespace {

// Drives the overlay by dispatching events and reads the result back from the nodes under the
// view's rect. SetUp installs a small text source, opens the screen and keeps a pointer to its
// view. A node is either active, showing a text, or inactive and waiting in the view's idle list;
// the tests move nodes between the two by letting simulated time pass. TearDown takes the text
// source out again, since it is set through a static call and would outlive the fixture.
class UIPopTextTest : public UiFixture {
protected:
    UIPopTextTest() : UiFixture(false) {}

    void SetUp() override {
        UiFixture::SetUp();
        UIText::SetSource([](std::string_view key) {
            // The transparent std::less<> lets find take the string_view key as it is, with no
            // temporary std::string. A key outside the map gives an empty string.
            static const std::map<std::string, std::string, std::less<>> texts = {
                {"NotEnoughGems", "Not enough gems"},
                {"NeedGems", "You need {0} more gems for {1}"},
            };
            auto it = texts.find(key);
            return it == texts.end() ? std::string() : it->second;
        });
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::PopText));
        StepFrames(2);
        view = UIMgr::Instance().GetView<UIPopTextView>(UIId::PopText);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use view without
        // checking it again.
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        UIText::SetSource(nullptr);
        UiFixture::TearDown();
    }

    static void Pop(std::string text, bool localise = false, std::optional<EventArgs> args = std::nullopt,
                    Engine::Vec2 at = {360, 640}) {
        PopParam param;
        param.screenPos = at;
        param.text = std::move(text);
        param.localise = localise;
        param.formatArgs = std::move(args);
        // The handler runs inside Dispatch: several tests look at the new node right after Pop,
        // with no frame stepped in between.
        ZEventSystem::Dispatch(ZEventType::OnPopText, Args(param));
    }
    // The nodes under the view's rect that are showing, oldest first.
    std::vector<UIPopTextNode*> Showing() {
        std::vector<UIPopTextNode*> out;
        Engine::Node* parent = view->Rect()->GetNode();
        for (int i = 0; i < parent->ChildCount(); ++i) {
            Engine::Node* child = parent->Child(i);
            // A node that has run out stays a child of the parent and is only inactive, so
            // ChildCount counts idle nodes too.
            if (child->IsActiveSelf())
                if (auto* node = child->Get<UIPopTextNode>()) out.push_back(node);
        }
        return out;
    }

    UIPopTextView* view = nullptr;
};

TEST_F(UIPopTextTest, ThreeAtOnceThenReusedInTheOrderTheyCameBack) {
    Pop("one");
    Pop("two");
    Pop("three");
    StepFrames(1);
    auto showing = Showing();
    ASSERT_EQ(showing.size(), 3u);
    EXPECT_EQ(view->IdleCount(), 0);
    EXPECT_EQ(showing[0]->Text()->Text(), "one");
    EXPECT_EQ(showing[2]->Text()->Text(), "three");

    // Brackets the lifetime of a text: still up one frame and 1.7 s after the pop, back in the
    // idle list by about 1.85 s.
    RunFor(1.7);
    EXPECT_EQ(Showing().size(), 3u) << "still fading";
    RunFor(0.15);
    EXPECT_TRUE(Showing().empty());
    ASSERT_EQ(view->IdleCount(), 3);
    // Copied before the next pops, because those take the nodes out of the idle list. The nodes
    // live on as children of the view, so the pointers stay usable.
    std::vector<UIPopTextNode*> returned;
    for (const auto& node : view->Idle())
        returned.push_back(node.Get());

    Pop("four");
    Pop("five");
    Pop("six");
    EXPECT_EQ(view->IdleCount(), 0);
    EXPECT_EQ(returned[0]->Text()->Text(), "four");
    EXPECT_EQ(returned[1]->Text()->Text(), "five");
    EXPECT_EQ(returned[2]->Text()->Text(), "six");
    EXPECT_EQ(view->Rect()->GetNode()->ChildCount(), 3) << "no new node while idle ones wait";
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(UIPopTextTest, TextsLocalisedAndFormatted) {
    struct Case {
        const char* text;
        bool localise;
        std::optional<EventArgs> args;
        const char* shown;
    };
    // Formatting does not depend on localising: "Saved {0}" is no key, yet its argument is filled
    // in. An EventArgs that is present but empty counts as no arguments, so the placeholders stay
    // and no error is logged.
    const Case cases[] = {
        {"NotEnoughGems", true, std::nullopt, "Not enough gems"},
        {"NeedGems", true, Args(12, std::string("the chest")), "You need 12 more gems for the chest"},
        {"Saved {0}", false, Args(3), "Saved 3"},
        {"NotEnoughGems", false, std::nullopt, "NotEnoughGems"},
        {"NeedGems", true, EventArgs{}, "You need {0} more gems for {1}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Pop(c.text, c.localise, c.args);
        // No time passes between the pops, so no node becomes idle, each pop adds a new last
        // child, and back() is the latest text.
        EXPECT_EQ(Showing().back()->Text()->Text(), c.shown);
    }
    // A format that asks for more arguments than given is logged and shown as it stands.
    Pop("NeedGems", true, Args(12));
    EXPECT_EQ(Showing().back()->Text()->Text(), "You need {0} more gems for {1}");
    // The total is exactly one, which also shows that none of the table's rows logged an error.
    EXPECT_EQ(Logs().Errors(), 1);
}

TEST_F(UIPopTextTest, PopsAtThePointThenSettlesAndFades) {
    Pop("here", false, std::nullopt, {100, 900});
    UIPopTextNode* node = Showing().at(0);
    Engine::Vec2 expected;
    // The event carries a screen point while AnchorPos is local to the view's rect, so the point
    // is converted before the two are compared.
    ASSERT_TRUE(view->Rect()->ScreenToLocal({100, 900}, expected));
    EXPECT_NEAR(node->Rect()->AnchorPos().x, expected.x, 0.01);
    EXPECT_NEAR(node->GetNode()->LocalScale().y, 0, 0.01);
    // Times add up from the pop: at 0.15 s the text is more than 15 units above its point, at 0.65
    // s it is back on it at full height and opaque, at 1.55 s it is fading.
    RunFor(0.15);
    EXPECT_GT(node->Rect()->AnchorPos().y, expected.y + 15);
    RunFor(0.5);
    EXPECT_NEAR(node->Rect()->AnchorPos().y, expected.y, 0.01);
    EXPECT_NEAR(node->GetNode()->LocalScale().y, 1, 0.01);
    EXPECT_FLOAT_EQ(node->Group()->Alpha(), 1);
    RunFor(0.9);
    EXPECT_LT(node->Group()->Alpha(), 1);
}

TEST_F(UIPopTextTest, LongTextWrapsAt600AndTheNodeGrowsToItsHeight) {
    Pop("short");
    UIPopTextNode* single = Showing().at(0);
    // Taken from a real one-line node, so the test does not depend on the font's metrics.
    const float lineHeight = single->Rect()->Size().y;
    EXPECT_GT(lineHeight, 0);
    EXPECT_FLOAT_EQ(single->Rect()->Size().x, 600);

    Pop("This message is long enough that it cannot stay on one line of six hundred units and must wrap");
    UIPopTextNode* wrapped = Showing().back();
    EXPECT_FLOAT_EQ(wrapped->Rect()->Size().x, 600);
    // One line gives a factor of 1 and two lines about 2, so 1.5 tells them apart whatever the
    // exact line spacing.
    EXPECT_GT(wrapped->Rect()->Size().y, 1.5f * lineHeight);
    EXPECT_FLOAT_EQ(wrapped->Rect()->Size().y, wrapped->Text()->MeasuredHeight());
}

TEST_F(UIPopTextTest, NothingShownWhileClosedAndAnEmptyEventIsAnEmptyText) {
    ASSERT_TRUE(UIMgr::Instance().Close(UIId::PopText));
    RunFor(0.5);
    Pop("unseen");
    // view is read here after the close and again after the reopening, so the test relies on the
    // same view object living through both.
    EXPECT_EQ(view->Rect()->GetNode()->ChildCount(), 0);

    ASSERT_TRUE(UIMgr::Instance().Open(UIId::PopText));
    StepFrames(1);
    ZEventSystem::Dispatch(ZEventType::OnPopText);
    // Neither event holds a PopParam: the first has no argument, the second an int. Each still
    // takes a node, which runs out and becomes idle like the others.
    ZEventSystem::Dispatch(ZEventType::OnPopText, Args(42));
    ASSERT_EQ(Showing().size(), 2u);
    EXPECT_EQ(Showing()[0]->Text()->Text(), "");
    RunFor(2);
    EXPECT_EQ(view->IdleCount(), 2);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(UIPopTextTest, AManagerRebuiltWhileOpenLeavesNoHandlerBehind) {
    // Checked before the reset as well, so the 0 afterwards means that a handler was removed, not
    // that none was ever there.
    EXPECT_EQ(ZEventSystem::HandlerCount(ZEventType::OnPopText), 1);
    UIMgr::Instance().Reset();
    EXPECT_EQ(ZEventSystem::HandlerCount(ZEventType::OnPopText), 0);
    Pop("after the reset");
    StepFrames(1);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

} // namespace
} // namespace Game::Testing
