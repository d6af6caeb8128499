/*
 * Runs the map's main screen: button visibility and countdown labels read from the save data, four
 * edge panels that slide in and out, and taps that open other screens or a board. The binding half
 * looks up scene elements by path, while the view records the panels' places and wires the taps
 * once, at creation. Showing and hiding are a matched pair that switches the map, board touches,
 * the resource bar and the play timer. The controller turns game events into calls on the view and
 * drops its registrations on closing. Refreshes read the save again rather than keeping copies, so
 * they can be repeated in any order.
 */
#include "screens/map/UIMainView.h"

#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/MergeTouchInput.h"
#include "board/PlayTimeMgr.h"
#include "board/SceneSwitcher.h"
#include "board/shop/ShopGroup.h"
#include "board/shop/ShopMgr.h"
#include "board/timed/EndlessTreasureMgr.h"
#include "systems/rewards/EndlessTreasureStages.h"
#include "core/GameClock.h"
#include "core/GlobalConfig.h"
#include "core/Log.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "engine/app/Context.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/canvas/UiTweens.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "map/MergeMapMgr.h"
#include "systems/services/AnalyticsMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIBindings.h"
#include "ui/UILoadingCover.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/UITopWidget.h"
#include "ui/UIViewRoot.h"

#include <span>
#include <string>

namespace Game {

namespace {

// Read from the save on each call, so the level thresholds below follow a level gained while the
// screen is open.
int PlayerLevel() {
    return SaveMgr::GetInt(PlayerDataKey::CurLevel);
}

// The map behind the screen, once the board scene has built it.
MergeMapMgr* Map() {
    // Asks HasInstance first and then IsBuilt, so callers need a single null check that covers
    // both a missing map and one still being built.
    if (!MergeMapMgr::HasInstance()) return nullptr;
    MergeMapMgr& map = MergeMapMgr::Instance();
    return map.IsBuilt() ? &map : nullptr;
}

// Skips a missing label, and leaves one alone when its text is already right; the countdowns come
// through here on every periodic refresh.
void SetLabel(Engine::Label* label, const std::string& text) {
    if (label && label->Text() != text) label->SetText(text);
}

// Seconds from now (UTC) to the time under a save key; negative once it has passed.
double SecondsUntil(PlayerDataKey key) {
    return SaveMgr::GetDateTime(key).SecondsSince(GameClock::DeviceUtcNow());
}

// A board under the loading curtain.
void EnterBoardCovered(std::string name) {
    // The name is moved into the callback because the cover routine can outlive this call. The
    // board manager is looked up when the callback runs, not when the button was tapped.
    RoutineTask::Get()->Run(UILoadingCover::Cover([name = std::move(name)] {
        if (MergeGameMgr::HasInstance()) MergeGameMgr::Instance().EnterBoard(name);
    }));
}

} // namespace

// --- binding ---

void UIMainViewBase::Bind() {
    // Only the root is taken here; each element is looked up when its accessor is called.
    root = GetNode();
}

// Drops the root together with every element reference, so that after another Bind no accessor can
// hand out an element of the previous node.
void UIMainViewBase::Unbind() {
    root.Reset();
    for (auto* rect : {&topRect, &bottomRect, &leftRect, &rightRect})
        rect->Reset();
    for (auto* button : {&settingBtn, &playBtn, &bookBtn, &copyLevelBtn, &endlessTreasureBtn, &newbieGiftBtn,
                         &limitBoosterGiftBtn, &dailyGiftBtn, &energyGiftBtn, &diamondGiftBtn, &shopBtn})
        button->Reset();
    bookNotifyGo.Reset();
    for (auto* label : {&playTmpu, &bookTxt, &copyLevelTxt, &endlessTreasureTxt, &newbieGiftDescTmpu,
                        &limitBoosterDescTmpu, &dailyGiftDescTxt, &energyGiftTxt, &diamondGiftDescTmpu, &shopTxt})
        label->Reset();
}

Engine::UiRect* UIMainViewBase::TopRect() {
    return UIBindings::Element(root, topRect, MainPaths::Top);
}
Engine::Button* UIMainViewBase::SettingBtn() {
    return UIBindings::Element(root, settingBtn, MainPaths::Setting);
}
Engine::UiRect* UIMainViewBase::BottomRect() {
    return UIBindings::Element(root, bottomRect, MainPaths::Bottom);
}
Engine::Button* UIMainViewBase::PlayBtn() {
    return UIBindings::Element(root, playBtn, MainPaths::Play);
}
Engine::Label* UIMainViewBase::PlayTmpu() {
    return UIBindings::Element(root, playTmpu, MainPaths::PlayText);
}
Engine::Button* UIMainViewBase::BookBtn() {
    return UIBindings::Element(root, bookBtn, MainPaths::Book);
}
// Returns the remembered node while it is alive, otherwise searches by path and remembers the
// result. A search that finds nothing leaves the reference empty, so the next call searches again.
Engine::Node* UIMainViewBase::BookNotifyGo() {
    if (Engine::Node* cached = bookNotifyGo.Get()) return cached;
    bookNotifyGo = UIBindings::Find(root.Get(), MainPaths::BookNotify);
    return bookNotifyGo.Get();
}
Engine::Label* UIMainViewBase::BookTxt() {
    return UIBindings::Element(root, bookTxt, MainPaths::BookText);
}
Engine::Button* UIMainViewBase::ShopBtn() {
    return UIBindings::Element(root, shopBtn, MainPaths::Shop);
}
Engine::Label* UIMainViewBase::ShopTxt() {
    return UIBindings::Element(root, shopTxt, MainPaths::ShopText);
}
Engine::UiRect* UIMainViewBase::LeftRect() {
    return UIBindings::Element(root, leftRect, MainPaths::Left);
}
Engine::Button* UIMainViewBase::CopyLevelBtn() {
    return UIBindings::Element(root, copyLevelBtn, MainPaths::CopyLevel);
}
Engine::Label* UIMainViewBase::CopyLevelTxt() {
    return UIBindings::Element(root, copyLevelTxt, MainPaths::CopyLevelText);
}
Engine::Button* UIMainViewBase::EndlessTreasureBtn() {
    return UIBindings::Element(root, endlessTreasureBtn, MainPaths::EndlessTreasure);
}
Engine::Label* UIMainViewBase::EndlessTreasureTxt() {
    return UIBindings::Element(root, endlessTreasureTxt, MainPaths::EndlessTreasureText);
}
Engine::Button* UIMainViewBase::NewbieGiftBtn() {
    return UIBindings::Element(root, newbieGiftBtn, MainPaths::NewbieGift);
}
Engine::Label* UIMainViewBase::NewbieGiftDescTmpu() {
    return UIBindings::Element(root, newbieGiftDescTmpu, MainPaths::NewbieGiftText);
}
Engine::Button* UIMainViewBase::LimitBoosterGiftBtn() {
    return UIBindings::Element(root, limitBoosterGiftBtn, MainPaths::LimitBoosterGift);
}
Engine::Label* UIMainViewBase::LimitBoosterDescTmpu() {
    return UIBindings::Element(root, limitBoosterDescTmpu, MainPaths::LimitBoosterGiftText);
}
Engine::UiRect* UIMainViewBase::RightRect() {
    return UIBindings::Element(root, rightRect, MainPaths::Right);
}
Engine::Button* UIMainViewBase::DailyGiftBtn() {
    return UIBindings::Element(root, dailyGiftBtn, MainPaths::DailyGift);
}
Engine::Label* UIMainViewBase::DailyGiftDescTxt() {
    return UIBindings::Element(root, dailyGiftDescTxt, MainPaths::DailyGiftText);
}
Engine::Button* UIMainViewBase::EnergyGiftBtn() {
    return UIBindings::Element(root, energyGiftBtn, MainPaths::EnergyGift);
}
Engine::Label* UIMainViewBase::EnergyGiftTxt() {
    return UIBindings::Element(root, energyGiftTxt, MainPaths::EnergyGiftText);
}
Engine::Button* UIMainViewBase::DiamondGiftBtn() {
    return UIBindings::Element(root, diamondGiftBtn, MainPaths::DiamondGift);
}
Engine::Label* UIMainViewBase::DiamondGiftDescTmpu() {
    return UIBindings::Element(root, diamondGiftDescTmpu, MainPaths::DiamondGiftText);
}

// --- the screen ---

UIMainView::UIMainView() = default;
UIMainView::~UIMainView() = default;

// The list is built on the first call and then shared: the screens a scene switch keeps, plus
// these three. Later changes to what KeepScreens returns would not reach it.
const std::vector<UIId>& UIMainView::BaseScreens() {
    static const std::vector<UIId> screens = [] {
        std::vector<UIId> list = SceneSwitcher::KeepScreens();
        list.insert(list.end(), {UIId::Main, UIId::Guide, UIId::Map});
        return list;
    }();
    return screens;
}

// True when something outside the base list is open; the back key relies on this to tell whether
// the main screen is the one to act.
bool UIMainView::HasOtherScreensOpen() {
    return !UIMgr::Instance().NoneOpenExcept(std::span<const UIId>(BaseScreens()));
}

// Ends at once when the screen is closed or its panels are still, and otherwise checks again every
// frame. The view is fetched only after IsOpen has confirmed it.
Engine::Routine UIMainView::WaitForPanels() {
    // The screen is looked up again each frame: it may close meanwhile.
    while (true) {
        UIMgr& ui = UIMgr::Instance();
        const UIMainView* view = ui.IsOpen(UIId::Main) ? ui.GetView<UIMainView>(UIId::Main) : nullptr;
        if (!view || !view->IsPanelsMoving()) co_return;
        co_await Engine::WaitFrame();
    }
}

UITopWidget* UIMainView::TopWidget() const {
    return topWidget.Get();
}

void UIMainView::OnCreate() {
    // The top panel is given the view's own width, so it spans the screen whatever width it was
    // laid out with.
    if (Engine::UiRect* top = TopRect()) {
        if (const auto* own = GetNode()->Get<Engine::UiRect>()) top->SetWidth(own->Size().x);
    }
    // Must run before the first slide: the current anchors are taken as the shown places, so
    // recording a panel that had already moved would make its hidden place the one it returns to.
    RecordPanelPositions();
    WireButtons();
    if (!topWidget) MakeTopWidget();
}

// The tween moves panel rects, so it is stopped before the base class tears the view down.
void UIMainView::OnDestroyed() {
    slide.Kill();
    UIMainViewBase::OnDestroyed();
}

// Gives null for a panel the layout lacks; the callers that move or record panels skip it then.
Engine::UiRect* UIMainView::PanelRect(Panel panel) {
    switch (panel) {
    case Top:
        return TopRect();
    case Bottom:
        return BottomRect();
    case Left:
        return LeftRect();
    case Right:
        return RightRect();
    }
    return nullptr;
}

// The offsets are indexed by Panel, so their order has to match the enum: up, down, left, right. A
// bottom panel resting at (0, 40) gets the hidden place (0, 40 - PanelHideDistance).
void UIMainView::RecordPanelPositions() {
    const std::array<Engine::Vec2, 4> outward = {Engine::Vec2{0, PanelHideDistance}, Engine::Vec2{0, -PanelHideDistance},
                                                 Engine::Vec2{-PanelHideDistance, 0}, Engine::Vec2{PanelHideDistance, 0}};
    for (Panel panel : {Top, Bottom, Left, Right}) {
        Engine::UiRect* rect = PanelRect(panel);
        if (!rect) continue;
        shownPos[panel] = rect->AnchorPos();
        hiddenPos[panel] = shownPos[panel] + outward[panel];
    }
}

void UIMainView::WireButtons() {
    const Engine::LifetimeToken token = Life().Token();
    const std::pair<Engine::Button*, void (UIMainView::*)()> buttons[] = {
        {SettingBtn(), &UIMainView::OnSettingClick},
        {PlayBtn(), &UIMainView::OnPlayClick},
        {CopyLevelBtn(), &UIMainView::OnCopyLevelClick},
        {BookBtn(), &UIMainView::OnBookClick},
        {ShopBtn(), &UIMainView::OnShopClick},
        {DailyGiftBtn(), &UIMainView::OnDailyGiftClick},
        {EnergyGiftBtn(), &UIMainView::OnEnergyGiftClick},
        {EndlessTreasureBtn(), &UIMainView::OnEndlessTreasureClick},
        {NewbieGiftBtn(), &UIMainView::OnNewbieGiftClick},
        {DiamondGiftBtn(), &UIMainView::OnDiamondGiftClick},
        {LimitBoosterGiftBtn(), &UIMainView::OnLimitedBoosterGiftClick},
    };
    // Emptied first, so wiring again replaces the stored handles instead of adding a second set.
    taps.clear();
    // The handler is copied into the lambda because the table is a local array that is gone by the
    // time a tap arrives. The life token ties each tap to this view.
    for (const auto& [button, handler] : buttons)
        taps.push_back(UIBindings::OnTap(button, token, [this, handler = handler] { (this->*handler)(); }));
}

void UIMainView::MakeTopWidget() {
    Engine::UiRect* top = TopRect();
    topWidget = UITopWidget::Spawn(top ? top->GetNode() : nullptr, GetCanvas(), GetNode()->Layer(), "UIMainView");
}

// Covers the fixed captions and, once the map is built, its own texts. Countdown labels are left
// to RefreshEverySecond, which rewrites them anyway.
void UIMainView::RefreshTexts() {
    UIText::SetText(DailyGiftDescTxt(), DailyGiftKey);
    UIText::SetText(PlayTmpu(), PlayKey);
    UIText::SetText(EnergyGiftTxt(), EnergyGiftKey);
    UIText::SetText(BookTxt(), BookKey);
    UIText::SetText(ShopTxt(), ShopKey);
    UIText::SetText(CopyLevelTxt(), CopyLevelKey);
    if (MergeMapMgr* map = Map()) map->RefreshHudTexts();
}

// Everything switched here is switched back in OnHide, so a new step that blocks or pauses
// something needs its counterpart there.
void UIMainView::OnShow() {
    if (MergeMapMgr* map = Map()) map->SetActive(true);
    MergeTouchInput::Instance().Block();
    if (UITopWidget* bar = topWidget.Get()) {
        // The bar is brought up to date before it starts listening, so changes made while the
        // screen was hidden are already on it when the first event comes.
        bar->RefreshAll();
        bar->StartListening();
    }
    RefreshBookButton();
    RefreshBookNotify();
    // A slide cut short by the last hide no longer counts, and every panel is back in its place.
    PutPanelsShown();
    if (MergeGameMgr::HasInstance()) MergeGameMgr::Instance().mainViewShown = true;
    RefreshDailyGiftButton();
    RefreshNewbieGiftButton();
    RefreshEndlessTreasureButton();
    RefreshEverySecond();
    // The refresh just made counts as the first one, so OnTick waits a full interval before the
    // next.
    lastSecondRefresh = Engine::Ctx().clock->GameTime();
    PlayTimeMgr::Instance().SetMergePaused(true);
}

// Undoes the switches of OnShow. A running slide is not stopped here; the next OnShow cancels it
// and puts the panels back.
void UIMainView::OnHide() {
    if (MergeMapMgr* map = Map()) map->SetActive(false);
    MergeTouchInput::Instance().Unblock();
    if (MergeGameMgr::HasInstance()) MergeGameMgr::Instance().mainViewShown = false;
    if (UITopWidget* bar = topWidget.Get()) bar->StopListening();
    PlayTimeMgr::Instance().SetMergePaused(false);
}

void UIMainView::OnTick() {
    if (MergeMapMgr* map = Map()) map->UpdateHudVisibility(false);
    if (UITopWidget* bar = topWidget.Get()) bar->Tick();
    const double now = Engine::Ctx().clock->GameTime();
    // The interval restarts from the current time rather than from a fixed grid, so after a long
    // gap there is one refresh and no burst to catch up.
    if (now - lastSecondRefresh > SecondRefresh) {
        RefreshEverySecond();
        lastSecondRefresh = now;
    }
}

// --- refreshes ---

void UIMainView::RefreshBookButton() {
    // The comparison is strict: at exactly BookLevel the button is still hidden, and it appears
    // one level later. An operations build shows it at any level; the shop button below has no
    // such exception.
    UIBindings::SetShown(BookBtn(), GlobalConfig::IsOperationsBuild() || PlayerLevel() > BookLevel);
    UIBindings::SetShown(ShopBtn(), PlayerLevel() > ShopLevel);
}

void UIMainView::RefreshBookNotify() {
    UIBindings::SetShown(BookNotifyGo(), PlayerDataMgr::HasTakeableBookReward());
}

// Hidden unless the level is past the threshold, the shop manager exists, its daily group is found
// and purchases remain. Starting from false makes each missing piece hide the button.
void UIMainView::RefreshDailyGiftButton() {
    bool shown = false;
    if (PlayerLevel() > DailyGiftLevel && ShopMgr::HasInstance()) {
        const ShopGroup* group = ShopMgr::Instance().GetGroup(ShopGroupKind::DailyGift);
        shown = group && group->RemainingBuys() > 0;
    }
    UIBindings::SetShown(DailyGiftBtn(), shown);
}

void UIMainView::RefreshNewbieGiftButton() {
    UIBindings::SetShown(NewbieGiftBtn(), GameUtil::IsNewbieGiftVisible());
}

// Needs both a started event and a stage left to play. With 10 stages, a saved stage of 9 still
// shows the button and 10 hides it.
void UIMainView::RefreshEndlessTreasureButton() {
    const bool open = SaveMgr::GetInt(PlayerDataKey::EndLessTreasureState) > 0 &&
                      SaveMgr::GetInt(PlayerDataKey::EndlessTreasureStage) < EndlessTreasureStages::GetStageCount();
    UIBindings::SetShown(EndlessTreasureBtn(), open);
}

// The diamond, booster and newbie gifts are checked again each time, so their buttons come and go
// while the screen stays open. For the endless treasure only the time text is updated here; its
// button changes through RefreshEndlessTreasureButton.
void UIMainView::RefreshEverySecond() {
    if (SaveMgr::GetInt(PlayerDataKey::EndLessTreasureState) > 0)
        SetLabel(EndlessTreasureTxt(), EndlessTreasureMgr::Instance().GetTimeLeftText());
    const bool diamond = GameUtil::IsDiamondGiftVisible();
    UIBindings::SetShown(DiamondGiftBtn(), diamond);
    if (diamond) SetLabel(DiamondGiftDescTmpu(), GameUtil::FormatDuration(SecondsUntil(PlayerDataKey::DiamondGiftHideTime)));
    const bool booster = GameUtil::IsLimitedBoosterGiftVisible();
    UIBindings::SetShown(LimitBoosterGiftBtn(), booster);
    if (booster)
        SetLabel(LimitBoosterDescTmpu(),
                 GameUtil::FormatDuration(SecondsUntil(PlayerDataKey::LimitedBoosterGiftHideTime)));
    const bool newbie = GameUtil::IsNewbieGiftVisible();
    UIBindings::SetShown(NewbieGiftBtn(), newbie);
    if (newbie) SetLabel(NewbieGiftDescTmpu(), GameUtil::FormatDuration(SecondsUntil(PlayerDataKey::NewbieGiftHideTime)));
}

// --- panels ---

void UIMainView::ShowPanels(bool show, bool includeTopBottom) {
    // Returns at once and leaves the slide to a routine bound to the view's lifetime. Code that
    // needs the panels at rest awaits WaitForPanels.
    RoutineTask::Get()->Run(PanelsRoutine(show, includeTopBottom), Life().Token());
}

// Slides the chosen panels together to their recorded places and finishes when they arrive.
// Targets are absolute, so asking twice for the same state does not push a panel further out.
Engine::Routine UIMainView::PanelsRoutine(bool show, bool includeTopBottom) {
    // The count and the blocker are given back however the routine ends; the view may be gone by then (the
    // game ends with a slide running).
    struct SlideCount {
        explicit SlideCount(UIMainView& owner) : view(&owner), generation(owner.slideGeneration) {
            ++owner.runningSlides;
        }
        ~SlideCount() {
            UIMainView* owner = view.Get();
            // Gives back its count only if PutPanelsShown has not reset the counter since this
            // slide began. A slide started in generation 4 and ending in generation 5 leaves the
            // count alone, since it now belongs to newer slides.
            if (owner && owner->slideGeneration == generation && owner->runningSlides > 0) --owner->runningSlides;
        }
        // Copying is ruled out because each copy would lower the count again when destroyed.
        SlideCount(const SlideCount&) = delete;
        SlideCount& operator=(const SlideCount&) = delete;
        Engine::Ref<UIMainView> view;
        std::uint64_t generation;
    };
    SlideCount count(*this);
    // Lives in the routine's frame, so it is held across the wait below until the routine ends.
    InputBlockScope hold;
    Engine::Tween group = Engine::Tweens::Sequence(Life().Token());
    bool any = false;
    for (Panel panel : {Top, Bottom, Left, Right}) {
        // Without includeTopBottom only the side panels move, and the top and bottom ones stay
        // where they are.
        if ((panel == Top || panel == Bottom) && !includeTopBottom) continue;
        Engine::UiRect* rect = PanelRect(panel);
        if (!rect) continue;
        Engine::Tween move = Engine::UiTweens::AnchorMove(rect, show ? shownPos[panel] : hiddenPos[panel],
                                                          PanelSlideSeconds)
                                 .Ease(Engine::Ease::OutSine);
        // The first move opens the sequence and the others join it, so four panels take one
        // PanelSlideSeconds in total, not four.
        if (any)
            group.With(move);
        else
            group.Then(move);
        any = true;
    }
    // Kept so that PutPanelsShown and OnDestroyed can stop the slide from outside the routine.
    slide = group;
    // With no panel to move the routine ends here and never waits on an empty sequence.
    if (any) co_await Engine::WaitTween(group);
}

// Puts the panels in place without animation. The generation goes up before the counter is cleared
// and the tween killed, so the interrupted routine cannot lower the new count, whether it ends
// during the kill or later. Anchors are set last, after the tween that would otherwise move them
// again has stopped.
void UIMainView::PutPanelsShown() {
    ++slideGeneration;
    runningSlides = 0;
    slide.Kill();
    for (Panel panel : {Top, Bottom, Left, Right})
        if (Engine::UiRect* rect = PanelRect(panel)) rect->SetAnchorPos(shownPos[panel]);
}

// --- buttons ---

void UIMainView::OnSettingClick() {
    UISound::PlayClick();
    UIMgr::Instance().Open(UIId::Setting);
}

void UIMainView::OnPlayClick() {
    UISound::PlayClick();
    EnterMainBoard();
}

// Shared by the play button and the back key; the click sound stays in OnPlayClick, so the back
// key enters without it.
void UIMainView::EnterMainBoard() {
    EnterBoardCovered(std::string());
}

void UIMainView::OnCopyLevelClick() {
    UISound::PlayClick();
    EnterBoardCovered(std::string(SecondBoardName));
}

void UIMainView::OnShopClick() {
    UISound::PlayClick();
    UIMgr::Instance().Open(UIId::Shop);
}

void UIMainView::OnBookClick() {
    UISound::PlayClick();
    UIMgr::Instance().Open(UIId::Series);
    // Written on each tap with the same value, so repeats change nothing. Being set after Open,
    // the mark still has its earlier value for whatever Open runs immediately.
    SaveMgr::SetInt(PlayerDataKey::HasGuideBook, 1);
}

void UIMainView::OnDailyGiftClick() {
    UISound::PlayClick();
    UIMgr::Instance().Open(UIId::DailyGift);
}

void UIMainView::OnEnergyGiftClick() {
    UISound::PlayClick();
    UIMgr::Instance().Open(UIId::EnergyGift);
}

void UIMainView::OnEndlessTreasureClick() {
    UISound::PlayClick();
    UIMgr::Instance().Open(UIId::EndlessTreasure);
}

void UIMainView::OnNewbieGiftClick() {
    UISound::PlayClick();
    // The source argument tells the gift screen it was opened from here; the diamond and booster
    // gifts pass the same one.
    UIMgr::Instance().Open(UIId::NewbieGift, Args(OrderSource::Main));
}

void UIMainView::OnDiamondGiftClick() {
    UISound::PlayClick();
    UIMgr::Instance().Open(UIId::DiamondGift, Args(OrderSource::Main));
}

void UIMainView::OnLimitedBoosterGiftClick() {
    UISound::PlayClick();
    UIMgr::Instance().Open(UIId::LimitedBoosterGift, Args(OrderSource::Main));
}

// Enters the main board only when no screen beyond the base ones is open. The result is true
// either way, even when nothing was done.
bool UIMainView::OnBackKey() {
    if (!HasOtherScreensOpen()) EnterMainBoard();
    return true;
}

// --- controller ---

void UIMainController::On(ZEventType type, std::function<void(UIMainView&, const EventArgs&)> fn) {
    // The view is fetched when the event fires, not when it is registered, so an event that
    // arrives without a view is dropped and the handlers can take a reference.
    ZEventSystem::Regist(type, this, ZeventHandler::For(this, [this, fn = std::move(fn)](const EventArgs& args) {
                             if (UIMainView* v = GetView()) fn(*v, args);
                         }));
    // Remembered so that OnClosed removes exactly what was registered; handlers added through On
    // need no separate cleanup.
    registered.push_back(type);
}

// The argument defaults decide what an incomplete event does. OnMainUIShow without arguments
// becomes ShowPanels(false, false), which slides out the left and right panels and leaves the top
// and bottom ones.
void UIMainController::OnOpened() {
    using V = UIMainView;
    using A = EventArgs;
    On(ZEventType::OnAddProp, [](V& v, const A& a) {
        if (UITopWidget* bar = v.TopWidget())
            bar->AnimateTo(ArgAt<PropType>(a, 0, PropType::None), ArgAt<int>(a, 1, 0));
    });
    On(ZEventType::OnMainUIShow, [](V& v, const A& a) { v.ShowPanels(ArgAt<bool>(a, 0, false), ArgAt<bool>(a, 1, false)); });
    On(ZEventType::OnCheckBookNotify, [](V& v, const A&) { v.RefreshBookNotify(); });
    On(ZEventType::OnLevelChange, [](V& v, const A&) { v.RefreshBookButton(); });
    // Only the two shop groups with a button on this screen matter; another kind, or an event
    // without one, changes nothing.
    On(ZEventType::OnShopRefresh, [](V& v, const A& a) {
        const auto kind = ArgAt<ShopGroupKind>(a, 0, ShopGroupKind::None);
        if (kind == ShopGroupKind::NewbieShop)
            v.RefreshNewbieGiftButton();
        else if (kind == ShopGroupKind::DailyGift)
            v.RefreshDailyGiftButton();
    });
    On(ZEventType::OnCheckEndlessShow, [](V& v, const A&) { v.RefreshEndlessTreasureButton(); });
}

// The list is cleared after unregistering, so a later opening starts from an empty one and no type
// is removed twice.
void UIMainController::OnClosed() {
    for (ZEventType type : registered)
        ZEventSystem::Unregist(type, this);
    registered.clear();
}

// The key is reported as true without a view as well, matching what OnBackKey returns.
bool UIMainController::OnBack(UIId) {
    UIMainView* v = GetView();
    return v ? v->OnBackKey() : true;
}

} // namespace Game
