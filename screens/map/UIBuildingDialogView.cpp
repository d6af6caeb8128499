/*
 * Runs the building dialogue screen: a chat of speech lines, with a task card or a done mark
 * closing each stage, built afresh on every Setup. The controller passes the opening arguments to
 * Setup, which reads the player's progress, collects the stages to show and starts one routine
 * that fills the chat. Only the newest stage can be played line by line; its waits are answered
 * through a latch that the Next and Skip taps write to and that exists only during such a run.
 * Chat nodes come from per-kind pools and go back to them when the next run starts, while one list
 * of rects keeps their order across the kinds for layout. An upgrade chosen on a task card arrives
 * as an event, closes this screen and opens the building's info screen a frame later.
 */
#include "screens/map/UIBuildingDialogView.h"

#include "core/Log.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "engine/app/Context.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/ClipRect.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "proto/merge_config.pb.h"
#include "screens/map/ProgressScreens.h"
#include "screens/map/UIMainView.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"
#include "ui/ZEventListener.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace Game {

namespace {

using Key = PlayerDataKey;

// Several paths appear for more than one getter: the scroll and viewport nodes each carry a
// component and are also resized through their rects. A path or component changed in the template
// has to change here and in the getter that asks for it.
constexpr std::array kScreenBindings = {
    UIBinding{BuildingDialogPaths::Top, "Image"},        UIBinding{BuildingDialogPaths::Title, "Label"},
    UIBinding{BuildingDialogPaths::LevelStrip, ""},      UIBinding{BuildingDialogPaths::Level, "Label"},
    UIBinding{BuildingDialogPaths::Scroll, "ScrollView"}, UIBinding{BuildingDialogPaths::Viewport, "ClipRect"},
    UIBinding{BuildingDialogPaths::Touch, "ZEventListener"}, UIBinding{BuildingDialogPaths::Content, ""},
    UIBinding{BuildingDialogPaths::Bottom, "Image"},     UIBinding{BuildingDialogPaths::Skip, "Button"},
    UIBinding{BuildingDialogPaths::SkipText, "Label"},   UIBinding{BuildingDialogPaths::Next, "Button"},
    UIBinding{BuildingDialogPaths::NextText, "Label"},   UIBinding{BuildingDialogPaths::Close, "Button"},
    UIBinding{BuildingDialogPaths::CloseText, "Label"},
};

const std::array kTemplates = {
    UIBoundTemplate{"UI_BUILDING_DIALOG", kScreenBindings},
    UIBoundTemplate{UIBuildingDialogMsg::Template, UIBuildingDialogMsg::Bindings()},
    UIBoundTemplate{UIBuildingDialogTask::Template, UIBuildingDialogTask::Bindings()},
    UIBoundTemplate{UIBuildingDialogAllComplete::Template, UIBuildingDialogAllComplete::Bindings()},
};

Engine::UiRect* RectOf(Engine::Node* node) {
    return node ? node->Get<Engine::UiRect>() : nullptr;
}

} // namespace

// Holds what one run of the dialogue owns and gives it back however the run ends (to its end, stopped, or with
// the view destroyed): the tap latch returns to its pool and the view forgets the run.
class DialogueRun {
public:
    explicit DialogueRun(UIBuildingDialogView* view) : view(view) {}
    // A copy would give the same latch back to the pool a second time.
    DialogueRun(const DialogueRun&) = delete;
    DialogueRun& operator=(const DialogueRun&) = delete;
    ~DialogueRun() { End(); }
    // Once: the latch goes back to its pool and the view no longer plays.
    void End() {
        // The routine ends the run itself and the destructor calls this again, so the second call
        // must do nothing.
        if (ended) return;
        ended = true;
        ObjectPool::Release(latch);
        if (UIBuildingDialogView* v = view.Get()) {
            // Only this run's own latch is taken from the view, so a latch set by another run
            // would stay. The pointer is merely compared after its release, which is why it is
            // cleared last.
            if (v->control == latch) v->control = nullptr;
            v->playTask = nullptr;
        }
        latch = nullptr;
    }
    DialogueControl* latch = nullptr;

private:
    // A Ref rather than a plain pointer, because the routine's frame may be torn down after the
    // view has gone.
    Engine::Ref<UIBuildingDialogView> view;
    bool ended = false;
};

// --- binding ---

void UIBuildingDialogViewBinding::Bind() {
    root = GetNode();
}

void UIBuildingDialogViewBinding::Unbind() {
    // Every cached element is dropped together with the root; one left behind would still point
    // into the old node tree after the next Bind.
    root.Reset();
    for (auto* rect : {&topRect, &levelStrip, &scrollRect, &viewportRect, &contentRect, &bottomRect})
        rect->Reset();
    for (auto* label : {&titleTxt, &levelTxt, &skipTxt, &nextTxt, &closeTxt})
        label->Reset();
    scrollView.Reset();
    viewportMask.Reset();
    touchArea.Reset();
    for (auto* button : {&skipBtn, &nextBtn, &closeBtn})
        button->Reset();
}

Engine::UiRect* UIBuildingDialogViewBinding::TopRect() {
    return UIBindings::Element(root, topRect, BuildingDialogPaths::Top);
}
Engine::Label* UIBuildingDialogViewBinding::TitleTxt() {
    return UIBindings::Element(root, titleTxt, BuildingDialogPaths::Title);
}
Engine::UiRect* UIBuildingDialogViewBinding::LevelStrip() {
    return UIBindings::Element(root, levelStrip, BuildingDialogPaths::LevelStrip);
}
Engine::Label* UIBuildingDialogViewBinding::LevelTxt() {
    return UIBindings::Element(root, levelTxt, BuildingDialogPaths::Level);
}
Engine::ScrollView* UIBuildingDialogViewBinding::ScrollView() {
    return UIBindings::Element(root, scrollView, BuildingDialogPaths::Scroll);
}
Engine::UiRect* UIBuildingDialogViewBinding::ScrollRect() {
    return UIBindings::Element(root, scrollRect, BuildingDialogPaths::Scroll);
}
Engine::UiRect* UIBuildingDialogViewBinding::ViewportRect() {
    return UIBindings::Element(root, viewportRect, BuildingDialogPaths::Viewport);
}
Engine::ClipRect* UIBuildingDialogViewBinding::ViewportMask() {
    return UIBindings::Element(root, viewportMask, BuildingDialogPaths::Viewport);
}
Engine::Node* UIBuildingDialogViewBinding::TouchArea() {
    // The target here is a node and not a component, so the lookup is written out. It is repeated
    // for as long as the ref is empty, including after a search that found nothing.
    if (!touchArea) touchArea = UIBindings::Find(root.Get(), BuildingDialogPaths::Touch);
    return touchArea.Get();
}
Engine::UiRect* UIBuildingDialogViewBinding::ContentRect() {
    return UIBindings::Element(root, contentRect, BuildingDialogPaths::Content);
}
Engine::UiRect* UIBuildingDialogViewBinding::BottomRect() {
    return UIBindings::Element(root, bottomRect, BuildingDialogPaths::Bottom);
}
Engine::Button* UIBuildingDialogViewBinding::SkipBtn() {
    return UIBindings::Element(root, skipBtn, BuildingDialogPaths::Skip);
}
Engine::Label* UIBuildingDialogViewBinding::SkipTxt() {
    return UIBindings::Element(root, skipTxt, BuildingDialogPaths::SkipText);
}
Engine::Button* UIBuildingDialogViewBinding::NextBtn() {
    return UIBindings::Element(root, nextBtn, BuildingDialogPaths::Next);
}
Engine::Label* UIBuildingDialogViewBinding::NextTxt() {
    return UIBindings::Element(root, nextTxt, BuildingDialogPaths::NextText);
}
Engine::Button* UIBuildingDialogViewBinding::CloseBtn() {
    return UIBindings::Element(root, closeBtn, BuildingDialogPaths::Close);
}
Engine::Label* UIBuildingDialogViewBinding::CloseTxt() {
    return UIBindings::Element(root, closeTxt, BuildingDialogPaths::CloseText);
}

// --- the screen ---

std::span<const UIBoundTemplate> UIBuildingDialogView::BoundTemplates() {
    return kTemplates;
}

void UIBuildingDialogView::Bind() {
    UIBuildingDialogViewBinding::Bind();
    if (Engine::UiRect* own = RectOf(GetNode())) {
        // These are the template's own sizes, taken before FitSafeArea changes the rects. Reading
        // them from the rects later would count the insets twice.
        viewWidth = own->Size().x;
        viewHeight = own->Size().y;
    }
    if (Engine::UiRect* top = TopRect()) topHeight = top->Size().y;
    if (Engine::UiRect* bottom = BottomRect()) bottomHeight = bottom->Size().y;
}

void UIBuildingDialogView::OnCreate() {
    // Uses the sizes stored by Bind, so binding has to come first.
    FitSafeArea();
    closeSub = UIBindings::OnTap(CloseBtn(), Life().Token(), [this] { OnCloseClick(); });
    skipSub = UIBindings::OnTap(SkipBtn(), Life().Token(), [this] { OnSkipClick(); });
    nextSub = UIBindings::OnTap(NextBtn(), Life().Token(), [this] { OnNextClick(); });
    if (ZEventListener* touch = ZEventListener::Get(TouchArea())) {
        // The touch area lies over the chat and receives its drags, so they are handed on to the
        // scroll view; a plain tap counts as Next.
        ForwardDragToScroll(touch, ScrollView());
        touch->OnClick = [this] { OnNextClick(); };
    }
    // The bar takes its own taps, so that a tap beside its buttons is not a tap on the chat behind it.
    if (Engine::UiRect* bottom = BottomRect()) ZEventListener::Get(bottom->GetNode());
}

void UIBuildingDialogView::FitSafeArea() {
    UIViewRoot* viewRoot = UIViewRoot::Instance();
    const float topInset = viewRoot ? viewRoot->SafeTopInset() : 0;
    const float bottomInset = viewRoot ? viewRoot->SafeBottomInset() : 0;
    // The header grows by the inset and the chat takes what is left. With a view 1000 high, a
    // header of 100 and an inset of 40, the strip is 140 and the chat is 860 high, starting 140
    // below the top.
    const float strip = topHeight + topInset;
    if (Engine::UiRect* top = TopRect()) {
        top->SetSize({viewWidth, strip});
        top->SetAnchorPos({0, 0});
    }
    const Engine::Vec2 chat{viewWidth, viewHeight - strip};
    if (Engine::UiRect* scroll = ScrollRect()) {
        scroll->SetSize(chat);
        scroll->SetAnchorPos({0, -strip});
    }
    if (Engine::UiRect* viewport = ViewportRect()) {
        viewport->SetSize(chat);
        viewport->SetAnchorPos({0, 0});
    }
    // The chat reaches down behind the bottom bar, so the clip is padded by the bar's full height,
    // inset included, to cut lines off at its upper edge. The mask is switched on only while a
    // dialogue plays.
    const float bar = bottomHeight + bottomInset;
    if (Engine::UiRect* bottom = BottomRect()) {
        bottom->SetSize({viewWidth, bar});
        bottom->SetAnchorPos({0, 0});
    }
    if (Engine::ClipRect* mask = ViewportMask()) mask->SetPadding({0, bar}, {0, 0});
}

void UIBuildingDialogView::RefreshTexts() {
    const auto withSymbol = [](const char* key) {
        return fmt::format("{0}{1}", UIText::Localise(key), UIText::Localise(SymbolKey));
    };
    if (Engine::Label* skip = SkipTxt()) skip->SetText(withSymbol(SkipKey));
    if (Engine::Label* next = NextTxt()) next->SetText(withSymbol(NextKey));
    UIText::SetText(CloseTxt(), CloseKey);
    // Only cards now in the chat are refreshed; a pooled one gets its texts when AddTaskNode takes
    // it out again.
    for (const auto& task : taskNodes)
        if (UIBuildingDialogTask* node = task.Get()) node->RefreshTexts();
    RefreshTitle();
}

void UIBuildingDialogView::RefreshTitle() {
    const auto* group = ConfigMgr::Instance().GetBuildingGroup(buildingId);
    // An unknown building leaves the title and level as they were.
    if (!group) return;
    if (Engine::Label* title = TitleTxt())
        title->SetText(ConfigMgr::Instance().GetMapText(group->namekey(), ConfigMgr::Instance().CurrentLanguage()));
    if (Engine::Label* level = LevelTxt())
        level->SetText(FormatKey(LevelKey, buildingLevel + 1, group->list_size()));
}

void UIBuildingDialogView::OnShow() {
    // The first argument is false here and true in OnHide, so the two dispatches must stay paired
    // or the main UI keeps the wrong state.
    ZEventSystem::Dispatch(ZEventType::OnMainUIShow, Args(false, true));
}

void UIBuildingDialogView::OnHide() {
    // A screen closed another way than its close button (a switch of scene) ends its dialogue as well.
    StopDialogue();
    ZEventSystem::Dispatch(ZEventType::OnMainUIShow, Args(true, true));
}

Engine::Routine UIBuildingDialogView::PlayCloseAnim() {
    // The map screen's edge panels may still be sliding out (they went when this screen showed): the close waits
    // for them, so that they slide back in from where they rest.
    co_await UIMainView::WaitForPanels();
}

bool UIBuildingDialogView::IsPlaying() const {
    // Set just before a run starts and cleared by DialogueRun when it ends. A chat that is not
    // played line by line finishes inside Setup, so this is already false when Setup returns.
    return playTask != nullptr;
}

void UIBuildingDialogView::StopDialogue() {
    // Stopping the task can end the DialogueRun, which clears playTask itself, so the call goes
    // through a local copy.
    if (RoutineTask* task = playTask) task->StopTask();
    playTask = nullptr;
}

void UIBuildingDialogView::Setup(int id, bool newest, ValueBox<bool>* chosen) {
    // The old run must end before the fields below change, since its routine reads them and its
    // ending clears playTask.
    StopDialogue();
    buildingId = id;
    playNewest = newest;
    // Null is allowed. The box is set to true only when an upgrade is chosen; closing the screen
    // in another way leaves it untouched.
    upgradeChosen = chosen;
    buildingLevel = PlayerDataMgr::GetBuildingLevel(id);
    buildingStage = PlayerDataMgr::GetBuildingStage(id);
    ConfigMgr::Instance().GetBuildingDialogs(dialogueStages, id, buildingLevel, buildingStage);
    Engine::ScrollView* scroll = ScrollView();
    const bool vertical = scroll ? scroll->Vertical() : true;
    // Vertical scrolling is off while the first step builds the chat, then returns to the setting
    // read above, so a scroll view that was not vertical stays that way.
    if (scroll) scroll->SetAxes(scroll->Horizontal(), false);
    // The first step runs at once: without line-by-line play the whole chat is there when this returns.
    RoutineTask* task = RoutineTask::Get();
    // Stored before Run, because a chat without waits ends inside that call and clears playTask.
    // Storing it afterwards would leave a finished task behind and IsPlaying would stay true.
    playTask = task;
    task->Run(PlayDialoguesRoutine(), Life().Token());
    if (scroll) scroll->SetAxes(scroll->Horizontal(), vertical);
}

void UIBuildingDialogView::OnCloseClick() {
    UISound::PlayClick();
    UIMgr::Instance().Close(UIId::BuildingDialog);
}

void UIBuildingDialogView::OnSkipClick() {
    UISound::PlayClick();
    if (control) control->RequestSkip();
}

void UIBuildingDialogView::OnNextClick() {
    UISound::PlayClick();
    // Outside line-by-line play there is no latch, so a tap only makes the click sound.
    if (control) control->RequestNext();
}

void UIBuildingDialogView::UpgradeFromDialogue(int id) {
    // Runs without the view's life token, unlike the dialogue: the routine closes this very view
    // and still has to open the next screen.
    RoutineTask::Get()->Run(UpgradeRoutine(id));
}

// --- the chat's nodes ---

template <class T> T* UIBuildingDialogView::TakeNode(std::deque<Engine::Ref<T>>& pool, std::string_view name) {
    // Takes the oldest pooled node and drops refs whose node has gone. A reused node keeps its
    // former contents, so the caller must set everything that shows. The result is null when there
    // is no content or the template cannot be spawned.
    while (!pool.empty()) {
        T* node = pool.front().Get();
        pool.pop_front();
        if (!node) continue;
        node->GetNode()->SetActive(true);
        return node;
    }
    Engine::UiRect* content = ContentRect();
    if (!content) return nullptr;
    Engine::Node* made = Engine::Ctx().templates->Spawn(name, content->GetNode());
    if (!made) return nullptr;
    made->SetLayerRecursive(GetNode()->Layer());
    T* node = made->GetOrAdd<T>();
    // Init belongs to new nodes only; reused ones are bound already.
    node->Init(ScrollView());
    // Counts nodes spawned, not nodes handed out again.
    ++madeNodes;
    return node;
}

template <class T> void UIBuildingDialogView::RecycleNode(std::deque<Engine::Ref<T>>& pool, T* node) {
    if (!node) return;
    node->GetNode()->SetActive(false);
    // A node pooled twice would later be handed out for two places in the chat at once.
    for (const auto& pooled : pool)
        if (pooled.Get() == node) return;
    pool.emplace_back(node);
}

void UIBuildingDialogView::RecycleAllNodes() {
    // All nodes go to their pools before the lists are cleared, because the lists are the record
    // of what is in use. The pools are first in, first out, so recycled nodes come back in the
    // order they were shown.
    for (const auto& node : msgNodes)
        RecycleNode(msgPool, node.Get());
    for (const auto& node : completeNodes)
        RecycleNode(completePool, node.Get());
    for (const auto& node : taskNodes)
        RecycleNode(taskPool, node.Get());
    msgNodes.clear();
    completeNodes.clear();
    taskNodes.clear();
    nodeRects.clear();
}

UIBuildingDialogMsg* UIBuildingDialogView::AddMsgNode(const MergeProto::DialogConfig* config, bool loading) {
    UIBuildingDialogMsg* node = TakeNode(msgPool, UIBuildingDialogMsg::Template);
    if (!node) return nullptr;
    // The text goes in before the loading state, because the root's height follows from whether
    // the bubble or the typing indicator shows.
    node->SetDialog(config);
    node->SetLoading(loading);
    msgNodes.emplace_back(node);
    // LayoutNodes stacks the rects in the order they were added, whatever their kind, so each node
    // has to be recorded here exactly once.
    nodeRects.emplace_back(node->GetRoot());
    return node;
}

UIBuildingDialogAllComplete* UIBuildingDialogView::AddCompleteNode() {
    UIBuildingDialogAllComplete* node = TakeNode(completePool, UIBuildingDialogAllComplete::Template);
    if (!node) return nullptr;
    node->Show();
    completeNodes.emplace_back(node);
    nodeRects.emplace_back(node->GetRoot());
    return node;
}

UIBuildingDialogTask* UIBuildingDialogView::AddTaskNode(int id, const MergeProto::MapBuildingStageConfig* stage,
                                                        float extraHeight, bool animate) {
    UIBuildingDialogTask* node = TakeNode(taskPool, UIBuildingDialogTask::Template);
    if (!node) return nullptr;
    node->SetTask(id, stage, extraHeight, animate);
    node->RefreshTexts();
    taskNodes.emplace_back(node);
    nodeRects.emplace_back(node->GetRoot());
    return node;
}

void UIBuildingDialogView::LayoutNodes() {
    Engine::UiRect* viewport = ViewportRect();
    Engine::UiRect* content = ContentRect();
    if (!viewport || !content) return;
    const float v = viewport->Size().y;
    // The running height starts below the level strip. With a strip of 50 and nodes 200 and 250
    // high, the nodes go to -50 and -250 and the height reaches 500; an active bar of 100 makes it
    // 600.
    float y = LevelStrip() ? LevelStrip()->Size().y : 0;
    std::vector<Engine::UiRect*> placed;
    for (const auto& ref : nodeRects) {
        Engine::UiRect* rect = ref.Get();
        if (!rect) continue;
        rect->SetAnchorPos({0, -y});
        placed.push_back(rect);
        y += rect->Size().y;
    }
    Engine::UiRect* bottom = BottomRect();
    if (bottom && bottom->GetNode()->IsActiveSelf()) y += bottom->Size().y;
    // A chat shorter than the viewport is pushed down to rest on the bar. In a viewport of 1000
    // the height of 600 leaves 400 spare, so nodes at -50 and -250 move to -450 and -650, and the
    // last ends at -900, just above the bar.
    if (v - y > 0) {
        const float down = v - y;
        for (Engine::UiRect* rect : placed)
            rect->SetAnchorPosY(rect->AnchorPos().y - down);
        y = v;
    }
    content->SetSize({viewWidth, y});
    // Scrolls to the newest end: a content height of 1300 in a viewport of 1000 gives 300, and a
    // chat that fits gives 0. Each layout therefore undoes any scrolling by the player.
    content->SetAnchorPos({0, y - v});
}

// --- the dialogue ---

Engine::Routine UIBuildingDialogView::WaitForNextRoutine(DialogueControl* latch) {
    // Polled once a frame. The request is consumed on the way out, so that one tap does not answer
    // the next line's wait as well.
    while (!latch->IsNextRequested())
        co_await Engine::WaitFrame();
    latch->ConsumeNext();
}

// Without a latch the stage is built in one go, with no wait. The callback is taken by value
// because the routine may outlast the caller's copy, and it runs after each visible change so the
// layout can follow.
Engine::Routine UIBuildingDialogView::StageRoutine(BuildingDialogRef stage,
                                                    const std::vector<MergeProto::DialogConfig>* group,
                                                    DialogueControl* latch, Callback callback) {
    const auto run = [&callback] {
        if (callback) callback();
    };
    if (group) {
        for (std::size_t i = 0; i < group->size(); ++i) {
            const MergeProto::DialogConfig& config = (*group)[i];
            // Held by Ref across the wait, since the node may be gone when the routine resumes.
            Engine::Ref<UIBuildingDialogMsg> node(AddMsgNode(&config, true));
            run();
            // The first line shows at once and each later one waits behind its typing indicator.
            // Three lines therefore need two requests, and the closing card or mark follows the
            // third line without another.
            if (latch && i != 0) co_await WaitForNextRoutine(latch);
            if (UIBuildingDialogMsg* shown = node.Get()) shown->SetLoading(false);
            run();
        }
    }
    // Progress is read again after the waits instead of using the values stored by Setup.
    const int level = PlayerDataMgr::GetBuildingLevel(stage.buildingId);
    const int at = PlayerDataMgr::GetBuildingStage(stage.buildingId);
    const auto* building = ConfigMgr::Instance().GetBuildingGroup(stage.buildingId);
    // The last level has nothing to upgrade to, so its stages count as done: in a building with 4
    // levels that is level 3.
    const bool finished = building && building->list_size() > 0 && stage.level >= building->list_size() - 1;
    // Otherwise level and stage are compared as a pair. For a player at level 2, stage 1,
    // everything in level 1 and stage 0 of level 2 is done, while stage 1 of level 2 gets the task
    // card.
    if (finished || stage.level < level || (stage.level == level && stage.stage < at)) {
        AddCompleteNode();
    } else {
        UIViewRoot* viewRoot = UIViewRoot::Instance();
        const float screenHeight = viewRoot ? viewRoot->RootSize().y : viewHeight;
        const float bar = BottomRect() ? BottomRect()->Size().y : 0;
        // The extra room under the card lifts it up the screen once the chat is scrolled to its
        // end. The bar's height is taken off because LayoutNodes adds it again: for a screen of
        // 1000, a share of 0.5 and a bar of 120, the card gets 380. It pops in only during
        // line-by-line play.
        AddTaskNode(stage.buildingId,
                    ConfigMgr::Instance().GetBuildingStage(stage.buildingId, stage.level, stage.stage),
                    screenHeight * TaskRoomShare - bar, latch != nullptr);
    }
    run();
}

Engine::Routine UIBuildingDialogView::PlayDialoguesRoutine() {
    // Declared first, so that it gives the latch back even if the routine is stopped during a
    // wait.
    DialogueRun owned(this);
    RecycleAllNodes();
    // The stages, in order; only the newest may be played line by line.
    struct Stage {
        BuildingDialogRef ref;
        const std::vector<MergeProto::DialogConfig>* group;
        bool played;
    };
    std::vector<Stage> stages;
    for (std::size_t i = 0; i < dialogueStages.size(); ++i) {
        // With three stages and playNewest set, the first two are built whole and only the third
        // is played.
        const bool newest = playNewest && i + 1 == dialogueStages.size();
        stages.push_back({dialogueStages[i], ConfigMgr::Instance().GetDialogs(dialogueStages[i].dialogId), newest});
    }
    // A latch is taken only when there is something to play; otherwise control stays null and the
    // taps have nothing to answer.
    if (playNewest && !stages.empty()) {
        owned.latch = ObjectPool::Get<DialogueControl>();
        control = owned.latch;
    }

    // Close stays hidden until the dialogue is over, and Skip shows only once the save has
    // unlocked it. Without line-by-line play the buttons are switched back within the same call.
    UIBindings::SetShown(CloseBtn(), false);
    UIBindings::SetShown(SkipBtn(), SaveMgr::GetBool(Key::UnlockBuildingDialogSkip));
    UIBindings::SetShown(NextBtn(), true);
    if (Engine::ClipRect* mask = ViewportMask()) mask->SetEnabled(true);

    for (const Stage& stage : stages) {
        Callback layout;
        // Earlier stages need no layout of their own, because the first layout of the played stage
        // places every node added so far.
        if (stage.played) layout = [this] { LayoutNodes(); };
        co_await StageRoutine(stage.ref, stage.group, stage.played ? owned.latch : nullptr, std::move(layout));
    }

    if (Engine::ClipRect* mask = ViewportMask()) mask->SetEnabled(false);
    UIBindings::SetShown(CloseBtn(), true);
    UIBindings::SetShown(SkipBtn(), false);
    UIBindings::SetShown(NextBtn(), false);
    // The only layout when nothing was played; after a played stage it settles the chat once more
    // with the final buttons.
    LayoutNodes();
    // Ended here so that IsPlaying turns false at once, whenever the routine's frame is destroyed;
    // the destructor then finds nothing left to do.
    owned.End();
}

Engine::Routine UIBuildingDialogView::UpgradeRoutine(int id) {
    InputBlockScope hold;
    // The choice is recorded before the screen closes, so it can be read as soon as the closing is
    // noticed.
    if (upgradeChosen) upgradeChosen->SetValue(true);
    UIMgr::Instance().Close(UIId::BuildingDialog);
    co_await Engine::WaitFrame();
    // The view may be gone after the wait, so from there on only the routine's own id and input
    // hold are used, no members. The hold covers the frame in which neither screen is up.
    UIMgr::Instance().Open(UIId::BuildingInfo, Args(id, true));
    hold.Release();
}

// --- the controller ---

void UIBuildingDialogController::OnOpen(const EventArgs& args) {
    // The arguments are the building id, whether the newest stage is played, and an optional box
    // for the choice, null when left out.
    if (UIBuildingDialogView* v = view.Get())
        v->Setup(ArgAt<int>(args, 0), ArgAt<bool>(args, 1), ArgAt<ValueBox<bool>*>(args, 2, nullptr));
}

void UIBuildingDialogController::OnOpened() {
    RegisterEvents(true);
}

void UIBuildingDialogController::OnClosed() {
    RegisterEvents(false);
}

void UIBuildingDialogController::RegisterEvents(bool on) {
    // Makes repeated calls harmless: the handler is registered once and removed once, however
    // often opening or closing is reported.
    if (on == listening) return;
    listening = on;
    if (on) {
        ZEventSystem::Regist(ZEventType::OnUpgradeBuildingByDialog, this, &UIBuildingDialogController::OnUpgradeByDialog);
    } else {
        ZEventSystem::Unregist(ZEventType::OnUpgradeBuildingByDialog, this);
    }
}

bool UIBuildingDialogController::OnBack(UIId uiid) {
    (void)uiid;
    const UIBuildingDialogView* v = view.Get();
    // True only while a line-by-line run is unfinished, the same time in which the Close button is
    // hidden.
    return v != nullptr && v->IsPlaying();
}

void UIBuildingDialogController::OnUpgradeByDialog(const EventArgs& args) {
    if (UIBuildingDialogView* v = view.Get()) v->UpgradeFromDialogue(ArgAt<int>(args, 0));
}

} // namespace Game
