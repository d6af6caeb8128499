/*
 * Shows the selected board item in the info rect and carries out the taps on its buttons. State
 * holds the selection, the cached elements and a record of which parts are visible; Live tests the
 * selection each time before it is used. RefreshInfoPanel decides which parts apply and places
 * them from the right edge, and calls RefreshCooldownText for the description and the countdown. A
 * sale keeps the item selected so that it can be undone. Finished videos come back through
 * OnVideoSpeedUpDone and OnVideoBubbleDone, which find their item by the guid stored at the tap.
 */
#include "screens/board/UIGameInfoPanel.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/components/MergeBoxComponent.h"
#include "board/components/MergeBubbleComponent.h"
#include "board/rewards/Privileges.h"
#include "core/Log.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/UIId.h"
#include "core/Variant.h"
#include "core/config/ConfigMgr.h"
#include "engine/base/Signal.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "systems/language/LanguageMgr.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AnalyticsMgr.h"
#include "systems/services/AttributionLogger.h"
#include "ui/GameUtil.h"
#include "ui/UIBindings.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Game {

namespace {

using Paths = InfoPanelPaths;

// The description's visible height: a taller text scrolls.
constexpr float DescHeight = 48.0f;
constexpr float NameHeight = 50.0f;
// The gap at the right edge, between two placed parts, and beside the information button.
constexpr float EdgeGap = 10.0f;
constexpr float PartGap = 5.0f;
constexpr float InfoButtonGap = 20.0f;
// What a finished video takes off a cool-down; a diamond speed-up takes all of it.
constexpr int VideoSpeedUpSeconds = 1800;
// The largest int, so no cool-down counted in int seconds is longer than it.
constexpr int FullSpeedUpSeconds = INT_MAX;

// {0} takes the item's name and {1} the level text, which the tags set in another font and
// material.
constexpr const char* NameFormat = R"({0} <font="font_en SDF" material="font_en SDF - normal-green">{1}</font>)";

// A translated pattern with "{0}"; a pattern the arguments do not fit shows as it stands.
template <class... A> std::string FormatText(const std::string& pattern, const A&... args) {
    // The pattern comes from the translations and is known only at run time, so fmt::runtime skips
    // the check at compile time and a bad pattern throws here instead.
    try {
        return fmt::format(fmt::runtime(pattern), args...);
    } catch (const fmt::format_error&) {
        Log::Warn("UIGameInfoPanel: bad text pattern \"{0}\"", pattern);
        return pattern;
    }
}

// Accepts a null label, so callers can pass the result of a lookup without testing it.
void SetRaw(Engine::Label* label, std::string_view text) {
    if (label) LanguageMgr::Instance().SetRawText(label, text, false, false);
}

// Asks for the node's own switch, not whether its parents are active too: a part under a hidden
// panel still counts as shown if its own switch is on.
bool IsActive(Engine::Node* node) {
    return node && node->IsActiveSelf();
}

void NotEnoughDiamonds(int cost) {
    Log::Info("钻石不足，需要{0}拥有{1}", cost, PropMgr::Instance().GetProp(PropType::Diamond));
    GameUtil::OnNotEnoughDiamonds();
}

// Charges diamonds for an action; a refusal runs the not-enough-diamonds flow.
bool ChargeDiamonds(int cost, PropChangeReason reason) {
    if (PropMgr::Instance().AddProp(PropType::Diamond, -cost, reason, true, true)) return true;
    NotEnoughDiamonds(cost);
    return false;
}

} // namespace

// The parts of the panel that are switched on and off; Count sizes the visibility cache.
enum class InfoPart : int {
    // The values index State::shown, so they run from 0 without gaps and Count stays last. A new
    // part also needs its case in PartNode, or Show would have no node to switch.
    Panel,
    UndoSell,
    Unlock,
    Sell,
    SpeedUp,
    VideoSpeedUp,
    SkipBubble,
    Bubble,
    VideoBubble,
    Box,
    UseTimes,
    BoosterTime,
    UseTime,
    Count
};

// Everything the panel remembers between calls. It is reached through a pointer, so const methods
// of the panel can still change it.
struct UIGameInfoPanel::State {
    Engine::Ref<Engine::Node> root;
    // May point to an item that has since left the board. Call Live instead of using it directly.
    MergeEntity* selected = nullptr;
    // The selected item's unique id: an item given back to its pool and taken again is not the one selected.
    std::string selectedGuid;
    // True from a successful sale until the undo, a new selection, or the moment Live drops the
    // item. It hides the buttons that make no sense for a sold item and offers the undo.
    bool afterSell = false;
    std::array<bool, static_cast<int>(InfoPart::Count)> shown{};

    // Element cache, found below the info rect on first use.
    Engine::Ref<Engine::Node> totalContent, emptyDescNode, undoSellNode, unlockNode, sellNode, cdNode, cdAdNode,
        skipBubbleNode, bubbleNode, adNode, boxNode, useTimesNode, boosterTimeNode, useTimeNode, nameNode;
    Engine::Ref<Engine::UiRect> contentRect, descScrollRect, descRect, infoBtnRect;
    Engine::Ref<Engine::ScrollView> descScroll;
    Engine::Ref<Engine::Label> nameTxt, descTxt, emptyDesc, cdPrice, cdFree, bubblePrice, bubbleFree, unlockPrice,
        skipBubbleTime, useTimes, boosterTime, useTime, useTimesDesc, useTimeDesc, boosterTimeDesc, sellTxt, undoTxt,
        cdAdTxt, adTxt, boxTxt, skipTxt;
    Engine::Ref<Engine::Image> cdCurrency, bubbleCurrency;
    Engine::Ref<Engine::Button> infoBtn, sellBtn, cdBtn, cdAdBtn, bubbleBtn, adBtn, skipBubbleBtn, boxBtn, unlockBtn,
        undoSellBtn;

    // What the name and the description show: a frame formats them again only when it changes (RefreshTexts
    // forgets both after a change of language). seconds: the running time the description shows, or -1.
    struct TextKey {
        int id = -1;
        int level = -1;
        bool bubble = false;
        std::int64_t seconds = -1;
        bool operator==(const TextKey&) const = default;
    };
    std::optional<TextKey> nameShown, descShown;
    // Whether the label shows the text of `key`; remembers key as what it shows.
    static bool Shows(std::optional<TextKey>& shown, const TextKey& key) {
        // An empty optional equals no key, so after a reset the next call returns false and the
        // label is written again.
        if (shown == key) return true;
        shown = key;
        return false;
    }

    // Ends the button handlers with the panel.
    Engine::Lifetime life;
    std::vector<Engine::Subscription> taps;

    // An element that was not found leaves the cache empty, so it is searched for again on the
    // next call.
    Engine::Node* Node(Engine::Ref<Engine::Node>& cache, std::string_view path) {
        if (Engine::Node* cached = cache.Get()) return cached;
        cache = UIBindings::Find(root.Get(), path);
        return cache.Get();
    }
    template <class T> T* Get(Engine::Ref<T>& cache, std::string_view path) {
        return UIBindings::Element(root, cache, path);
    }

    // The node a part switches (the panel part switches two).
    Engine::Node* PartNode(InfoPart part) {
        switch (part) {
        case InfoPart::Panel:
            return Node(totalContent, Paths::TotalContent);
        case InfoPart::UndoSell:
            return Node(undoSellNode, Paths::UndoSellBtn);
        case InfoPart::Unlock:
            return Node(unlockNode, Paths::UnlockRect);
        case InfoPart::Sell:
            return Node(sellNode, Paths::SellBtn);
        case InfoPart::SpeedUp:
            return Node(cdNode, Paths::CdBtn);
        case InfoPart::VideoSpeedUp:
            return Node(cdAdNode, Paths::CdAdBtn);
        case InfoPart::SkipBubble:
            return Node(skipBubbleNode, Paths::SkipBubbleBtn);
        case InfoPart::Bubble:
            return Node(bubbleNode, Paths::BubbleRect);
        case InfoPart::VideoBubble:
            return Node(adNode, Paths::AdBtn);
        case InfoPart::Box:
            return Node(boxNode, Paths::BoxRect);
        case InfoPart::UseTimes:
            return Node(useTimesNode, Paths::UseTimesRect);
        case InfoPart::BoosterTime:
            return Node(boosterTimeNode, Paths::BoosterTimeRect);
        case InfoPart::UseTime:
            return Node(useTimeNode, Paths::UseTimeRect);
        case InfoPart::Count:
            break;
        }
        return nullptr;
    }

    bool Shown(InfoPart part) const { return shown[static_cast<int>(part)]; }

    // Switches a part only when the flag differs from what the cache says is shown.
    void Show(InfoPart part, bool on) {
        bool& cached = shown[static_cast<int>(part)];
        // The cache must agree with the scene: if a part is switched elsewhere, this return skips
        // a needed change until CaptureVisibility has run again.
        if (cached == on) return;
        cached = on;
        UIBindings::SetShown(PartNode(part), on);
        // The hint for an empty selection is the opposite of the panel part, so one of the two is
        // switched on as the other goes off.
        if (part == InfoPart::Panel) UIBindings::SetShown(Node(emptyDescNode, Paths::EmptyDesc), !on);
    }

    // The selection while it is still the item that was selected: on a cell of the board, or the item just sold
    // (held by the board for its undo). Anything else forgets the selection.
    MergeEntity* Live() {
        if (!selected) return nullptr;
        MergeGameMgr& mgr = MergeGameMgr::Instance();
        bool alive = false;
        if (afterSell && selected == mgr.SoldEntity()) {
            alive = true;
        } else if (MergeGrid* grid = mgr.Grid()) {
            MergeEntity* item = selected;
            // Compares addresses only. The pointer may be stale, so nothing is read from the item
            // until a cell is found that holds it.
            alive = grid->FindCell([item](MergeCell* cell) { return cell->GetEntity() == item; }) != nullptr;
        }
        // The same address can hold another item after a trip through the pool; the guid tells
        // them apart. It is read only once the item is known to be on the board or held as sold.
        if (alive && selected->Guid() != selectedGuid) alive = false;
        if (!alive) {
            selected = nullptr;
            selectedGuid.clear();
            afterSell = false;
        }
        return selected;
    }
};

UIGameInfoPanel::UIGameInfoPanel(UIGameScreenParts& parts, Engine::Node* infoRect)
    : parts(parts), state(std::make_unique<State>()) {
    state->root = infoRect;
    if (!infoRect) Log::Error("UIGameInfoPanel: no info rect; the item information is not shown");
    // The description scrolls inside its viewport.
    Engine::ScrollView* scroll = state->Get(state->descScroll, Paths::DescScroll);
    Engine::UiRect* desc = state->Get(state->descRect, Paths::Desc);
    if (scroll && desc) {
        // Content and viewport are filled in only where the scene has not set them; the viewport
        // is the parent of the description. Both axes start off, and RefreshInfoPanel turns the
        // vertical one on once it has measured a text that is too tall.
        if (!scroll->Content()) scroll->SetContent(desc);
        if (!scroll->Viewport()) {
            if (Engine::Node* viewport = desc->GetNode()->Parent())
                if (auto* rect = viewport->Get<Engine::UiRect>()) scroll->SetViewport(rect);
        }
        scroll->SetAxes(false, false);
    }
    CaptureVisibility();
}

UIGameInfoPanel::~UIGameInfoPanel() {
    // The handlers capture the panel and its state, so they are ended while both still exist.
    state->life.End();
}

void UIGameInfoPanel::WireButtons() {
    State& s = *state;
    // Drops the subscriptions of an earlier call before connecting anew.
    s.taps.clear();
    // Connects one button; a missing one is skipped. The handlers fetch the item with Live at the
    // tap, not here, because the selection changes between taps.
    const auto wire = [&s](Engine::Button* button, std::function<void()> action) {
        if (!button) return;
        s.taps.push_back(button->onTap.Connect(s.life.Token(), [action = std::move(action)] {
            UISound::PlayClick();
            action();
        }));
    };
    MergeGameMgr* mgr = &MergeGameMgr::Instance();

    wire(s.Get(s.infoBtn, Paths::InfoBtn), [this] {
        if (MergeEntity* item = state->Live())
            UIMgr::Instance().Open(UIId::EntityInfo, Args(item->Id(), item->Level()));
    });
    wire(s.Get(s.sellBtn, Paths::SellBtn), [this] {
        MergeEntity* item = state->Live();
        if (!item) return;
        // An item with a creator component is not sold at once: the confirmation window opens
        // first. Others go straight to SellSelected.
        if (!item->CreatorComp())
            SellSelected();
        else
            UIMgr::Instance().Open(UIId::SellConfirm);
    });
    wire(s.Get(s.undoSellBtn, Paths::UndoSellBtn), [this, mgr] {
        MergeEntity* item = state->Live();
        if (!item) return;
        mgr->UndoSell();
        // A refused payment leaves the sale as it was: the undo stays offered.
        if (mgr->SoldEntity() == item) {
            RefreshInfoPanel(false);
            return;
        }
        // Cleared before the refresh below, so that Live judges by the board alone: an item
        // without a cell is dropped and the panel turns empty.
        state->afterSell = false;
        // Back on the board it is the selection again (the board's selector and this panel show it); put into
        // the cache for want of a free cell, the panel forgets it.
        if (item->Cell() != nullptr)
            mgr->Select(item);
        else
            RefreshInfoPanel(false);
    });
    wire(s.Get(s.cdBtn, Paths::CdBtn), [this] {
        MergeEntity* item = state->Live();
        if (!item) return;
        int used = 0;
        // The cool-down may have ended since the button was drawn: nothing is charged for nothing.
        if (!item->CanSpeedUp(FullSpeedUpSeconds, used)) return;
        // Checked, finished, then charged: a speed-up that does not happen costs nothing.
        const int cost = item->GetSpeedUpPrice();
        // The balance is tested up front because the charge comes after the speed-up, when a
        // refusal could no longer take it back. With a cost of 30 and 20 diamonds owned, the item
        // is left untouched.
        if (PropMgr::Instance().GetProp(PropType::Diamond) < cost) {
            NotEnoughDiamonds(cost);
            return;
        }
        // Id, level, price and the free flag are all read before SpeedUp changes the item.
        const int id = item->Id(), level = item->Level();
        const auto* config = item->Config();
        const bool firstFree = config && config->has_creatorcomp() && config->creatorcomp().firstfreeclearcd();
        if (!item->SpeedUp(FullSpeedUpSeconds, used)) return;
        if (!ChargeDiamonds(cost, PropChangeReason::ClearCd)) return;
        AnalyticsMgr::ReportDiamondsChange(-cost, DiamondChangeReason::MergeSpeedUp);
        // A paid speed-up is logged. A free one is marked as used for this id and level, but only
        // when the config grants a free first clearing; a cost of 0 for another reason marks
        // nothing.
        if (cost != 0)
            AttributionLogger::Instance().LogDaily("2_diamond_bug_CD_act");
        else if (firstFree)
            PlayerDataMgr::SetUsedFreeClearCd(id, level);
    });
    wire(s.Get(s.cdAdBtn, Paths::CdAdBtn), [this] {
        MergeEntity* item = state->Live();
        if (!item) return;
        if (PlayerDataMgr::WithinDaysOfFirstOpen(1))
            AttributionLogger::Instance().LogSingle("1_24h_video_accelerate_builder_cd_act");
        // The guid is stored because the selection can change while the video plays;
        // OnVideoSpeedUpDone looks the item up by it. The ad type is chosen as in
        // RefreshInfoPanel, so the video shown is of the kind whose readiness was tested.
        AnalyticsMgr::VideoTargetEntityId = item->Guid();
        AnalyticsMgr::ShowVideo(item->BoxComp() ? VideoAdType::openbox : VideoAdType::lesscd, VideoAdSource::Game);
    });
    wire(s.Get(s.bubbleBtn, Paths::BubbleBtn), [this] {
        MergeEntity* item = state->Live();
        if (!item || !item->InBubble()) return;
        const int price = item->GetBubblePrice();
        // Without a price the bubble is broken at once and the free use is counted. With a price
        // the charge comes first, and a refusal leaves the bubble as it is.
        if (price <= 0) {
            item->BreakBubble(true);
            SaveMgr::SetInt(PlayerDataKey::FreeBreakBubbleUseTimes,
                            SaveMgr::GetInt(PlayerDataKey::FreeBreakBubbleUseTimes) + 1);
            return;
        }
        if (!ChargeDiamonds(price, PropChangeReason::UnlockBubble)) return;
        AttributionLogger::Instance().LogDaily("2_diamond_buy_bubble_act");
        item->BreakBubble(true);
        AnalyticsMgr::ReportDiamondsChange(-price, DiamondChangeReason::MergeUnlockBubble);
    });
    wire(s.Get(s.adBtn, Paths::AdBtn), [this] {
        MergeEntity* item = state->Live();
        AnalyticsMgr::VideoTargetEntityId = item ? item->Guid() : std::string();
        // The bubble waits for the video instead of running out meanwhile.
        if (item && item->BubbleComp()) item->BubbleComp()->SetHeld(true);
        AttributionLogger::Instance().LogRepeat("2_blast_bubble_video_button_click");
        AnalyticsMgr::ShowVideo(VideoAdType::blast, VideoAdSource::Game);
    });
    wire(s.Get(s.skipBubbleBtn, Paths::SkipBubbleBtn), [this] {
        SkipBubblePrivilege& privilege = SkipBubblePrivilege::Instance();
        // The privilege may have run out since the button was drawn; its details open then and the
        // bubble stays.
        if (!privilege.IsActive()) {
            privilege.ShowDetail();
            return;
        }
        if (MergeEntity* item = state->Live()) item->PopBubble();
    });
    wire(s.Get(s.boxBtn, Paths::BoxBtn), [this] {
        if (MergeEntity* item = state->Live()) item->TapBox();
    });
    wire(s.Get(s.unlockBtn, Paths::UnlockBtn), [this] {
        MergeEntity* item = state->Live();
        if (!item) return;
        const int price = item->GetUnlockPrice();
        // An item without an unlock price is neither charged nor unlocked. Otherwise the diamonds
        // are taken first, so a refused charge leaves it locked.
        if (price <= 0) return;
        if (!ChargeDiamonds(price, PropChangeReason::UnlockEntity)) return;
        item->Unlock();
    });
}

// Reads the visibility cache from the scene. The constructor calls it so that the first Show calls
// compare with what is really switched on.
void UIGameInfoPanel::CaptureVisibility() {
    State& s = *state;
    for (int i = 0; i < static_cast<int>(InfoPart::Count); ++i)
        s.shown[i] = IsActive(s.PartNode(static_cast<InfoPart>(i)));
}

void UIGameInfoPanel::RefreshTexts() {
    State& s = *state;
    // Name and description are only forgotten here, not written: the next refresh finds no
    // matching key and formats them in the current language. The fixed labels below are set at
    // once.
    s.nameShown.reset();
    s.descShown.reset();
    UIText::SetText(s.Get(s.useTimesDesc, Paths::UseTimesDesc), "UseTimesDesc");
    UIText::SetText(s.Get(s.useTimeDesc, Paths::UseTimeDesc), "UseTimeDesc");
    UIText::SetText(s.Get(s.boosterTimeDesc, Paths::BoosterTimeDesc), "UseTimeDesc");
    UIText::SetText(s.Get(s.cdFree, Paths::CdFree), "FREE");
    UIText::SetText(s.Get(s.bubbleFree, Paths::BubbleFree), "FREE");
    UIText::SetText(s.Get(s.emptyDesc, Paths::EmptyDesc), "GameBottomEmptyDesc", true);
    UIText::SetText(s.Get(s.sellTxt, Paths::SellText), "InfoPanelSell");
    UIText::SetText(s.Get(s.undoTxt, Paths::UndoSellText), "InfoPanelUndo");
    UIText::SetText(s.Get(s.cdAdTxt, Paths::CdAdText), "InfoPanelWatch");
    UIText::SetText(s.Get(s.adTxt, Paths::AdText), "InfoPanelWatch");
    UIText::SetText(s.Get(s.boxTxt, Paths::BoxText), "InfoPanelOpen");
    UIText::SetText(s.Get(s.skipTxt, Paths::SkipBubbleText), "InfoPanelSkip");
}

// Null clears the selection. The refresh runs with reset, which treats the item as newly shown:
// the description returns to its top and video offers are reported as appearing.
void UIGameInfoPanel::SelectEntity(MergeEntity* item) {
    state->selected = item;
    state->selectedGuid = item ? item->Guid() : std::string();
    state->afterSell = false;
    RefreshInfoPanel(true);
}

MergeEntity* UIGameInfoPanel::SelectedEntity() const {
    // Although the method is const, Live may drop a selection that is no longer valid.
    return state->Live();
}

bool UIGameInfoPanel::AfterSell() const {
    // Live must run first, because it clears afterSell when the item is gone.
    return state->Live() && state->afterSell;
}

// Rebuilds the whole panel for the current item. The order of the blocks is the order of the parts
// from right to left, since each one takes its place from the width used so far. With reset false
// a repeated refresh neither moves the scrolled description nor reports a video offer again.
void UIGameInfoPanel::RefreshInfoPanel(bool reset) {
    State& s = *state;
    MergeEntity* item = s.Live();
    const MergeProto::MergeEntityConfig* config = item ? item->Config() : nullptr;
    // An item without a config is treated like no selection.
    if (!config) {
        s.Show(InfoPart::Panel, false);
        return;
    }
    s.Show(InfoPart::Panel, true);

    Engine::UiRect* content = s.Get(s.contentRect, Paths::Content);
    Engine::UiRect* descScrollRect = s.Get(s.descScrollRect, Paths::DescScroll);
    const float width = content ? content->Size().x : 0.0f;
    const float descX = descScrollRect ? descScrollRect->AnchorPos().x : 0.0f;

    // Name and level.
    Engine::Label* nameTxt = s.Get(s.nameTxt, Paths::Name);
    // The key has the three values the name depends on, so repeated refreshes of one item skip the
    // lookups and the formatting.
    if (nameTxt && !State::Shows(s.nameShown, {item->Id(), item->Level(), item->InBubble(), -1})) {
        ConfigMgr& configs = ConfigMgr::Instance();
        std::string name = configs.GetItemName(item->Id(), item->Level());
        if (item->InBubble()) name = FormatText(UIText::Localise("BubbleNameSubfix"), name);
        // Levels count from 0 in the data and from 1 on screen: level 0 is shown as 1.
        const std::string levelText = FormatText(UIText::Localise("EntityLevelDesc"), item->Level() + 1);
        SetRaw(nameTxt, fmt::format(NameFormat, name, levelText));
    }

    // The parts, placed from the right edge.
    float used = EdgeGap;
    // Example with two buttons 120 and 80 wide: the first goes to x -10, the second to -(10 + 120
    // + 5) = -135, and used ends at 220. A missing node takes no room.
    const auto place = [&used](Engine::Node* node) {
        Engine::UiRect* rect = node ? node->Get<Engine::UiRect>() : nullptr;
        if (!rect) return;
        rect->SetAnchorPosX(-used);
        used += rect->Size().x + PartGap;
    };
    // Unlike place, this also sets y to 0 and adds no gap after the part.
    const auto placeCounter = [&used](Engine::Node* node) {
        Engine::UiRect* rect = node ? node->Get<Engine::UiRect>() : nullptr;
        if (!rect) return;
        rect->SetAnchorPos({-used, 0});
        used += rect->Size().x;
    };
    const bool afterSell = s.afterSell;

    s.Show(InfoPart::UndoSell, afterSell);
    if (afterSell) place(s.PartNode(InfoPart::UndoSell));

    const int unlockPrice = item->GetUnlockPrice();
    // A locked item shows its unlock price and none of the sell, speed-up, bubble or box buttons,
    // which all test this flag or cd.
    const bool locked = unlockPrice > 0 && item->IsDisabled() && !afterSell;
    s.Show(InfoPart::Unlock, locked);
    bool cd = false;
    if (locked) {
        SetRaw(s.Get(s.unlockPrice, Paths::UnlockPrice), std::to_string(unlockPrice));
        place(s.PartNode(InfoPart::Unlock));
    } else {
        // Passing false matters: with true, RefreshCooldownText would call back into this method
        // without end.
        cd = RefreshCooldownText(false) && !afterSell;
    }

    const bool sell = !locked && item->CanSell() && !afterSell && !cd;
    s.Show(InfoPart::Sell, sell);
    if (sell) place(s.PartNode(InfoPart::Sell));

    const VideoAdType speedUpVideo = item->BoxComp() ? VideoAdType::openbox : VideoAdType::lesscd;
    // The video button takes the place of the diamond button, so at most one of them shows. A
    // speed-up that is free keeps the normal button even when a video is ready.
    const bool videoSpeedUp = cd && item->GetSpeedUpPrice() > 0 && AnalyticsMgr::IsVideoReady(speedUpVideo);
    if (reset && videoSpeedUp) AnalyticsMgr::ReportVideoStage(AdStage::Appear, speedUpVideo);

    s.Show(InfoPart::SpeedUp, cd && !videoSpeedUp);
    if (cd && !videoSpeedUp) place(s.PartNode(InfoPart::SpeedUp));
    s.Show(InfoPart::VideoSpeedUp, videoSpeedUp);
    if (videoSpeedUp) place(s.PartNode(InfoPart::VideoSpeedUp));

    const bool inBubble = !locked && item->InBubble() && !afterSell;
    const int bubblePrice = item->GetBubblePrice();
    const MergeBubbleComponent* bubble = item->BubbleComp();
    const bool bubbleOffersVideo = bubble && bubble->Config() && bubble->Config()->ad();
    // A bubble that opens for free offers no video; the other conditions are the bubble's own
    // config and a video that is ready.
    const bool videoBubble =
        inBubble && bubblePrice > 0 && bubbleOffersVideo && AnalyticsMgr::IsVideoReady(VideoAdType::blast);

    const bool skipBubble = inBubble && SkipBubblePrivilege::Instance().IsActive();
    s.Show(InfoPart::SkipBubble, skipBubble);
    if (skipBubble) {
        const float seconds = SkipBubblePrivilege::Instance().GetSecondsLeft();
        SetRaw(s.Get(s.skipBubbleTime, Paths::SkipBubbleTime),
               seconds > 0 ? GameUtil::FormatDuration(seconds) : std::string());
        place(s.PartNode(InfoPart::SkipBubble));
    }

    if (reset && videoBubble) {
        AnalyticsMgr::ReportVideoStage(AdStage::Appear, VideoAdType::blast);
        AttributionLogger::Instance().LogRepeat("2_blast_bubble_video_button_imp");
    }

    s.Show(InfoPart::Bubble, inBubble);
    if (inBubble) {
        if (bubblePrice > 0) SetRaw(s.Get(s.bubblePrice, Paths::BubblePrice), std::to_string(bubblePrice));
        // Get fills the cached ref, which is why it can be used right after the test. Price and
        // currency show together, or the free label alone.
        UIBindings::SetShown(s.Get(s.bubblePrice, Paths::BubblePrice) ? s.bubblePrice->GetNode() : nullptr,
                             bubblePrice > 0);
        UIBindings::SetShown(s.Get(s.bubbleCurrency, Paths::BubbleCurrency) ? s.bubbleCurrency->GetNode() : nullptr,
                             bubblePrice > 0);
        UIBindings::SetShown(s.Get(s.bubbleFree, Paths::BubbleFree) ? s.bubbleFree->GetNode() : nullptr,
                             bubblePrice <= 0);
        place(s.PartNode(InfoPart::Bubble));
    }
    s.Show(InfoPart::VideoBubble, videoBubble);
    if (videoBubble) place(s.PartNode(InfoPart::VideoBubble));

    const MergeBoxComponent* box = item->BoxComp();
    const bool closedBox = !locked && box && box->State() == BoxState::Closed && !afterSell;
    s.Show(InfoPart::Box, closedBox);
    if (closedBox) place(s.PartNode(InfoPart::Box));

    // The three counters from here on test neither locked nor afterSell, so they stay visible for
    // a locked or a sold item too.
    const int usesLeft = item->GetUsesLeft();
    s.Show(InfoPart::UseTimes, usesLeft > 0);
    if (usesLeft > 0) {
        SetRaw(s.Get(s.useTimes, Paths::UseTimes), fmt::format("x{0}", usesLeft));
        placeCounter(s.PartNode(InfoPart::UseTimes));
    }

    const int boosterSeconds = item->GetBoosterTime();
    s.Show(InfoPart::BoosterTime, boosterSeconds > 0);
    if (boosterSeconds > 0) {
        SetRaw(s.Get(s.boosterTime, Paths::BoosterTime), GameUtil::FormatDuration(boosterSeconds));
        placeCounter(s.PartNode(InfoPart::BoosterTime));
    }

    const bool hasUseTime = item->GetTimerProgress().first > 0;
    s.Show(InfoPart::UseTime, hasUseTime);
    // Only the place is set here; RefreshUseTimeText writes the time itself, and only while this
    // part is shown.
    if (hasUseTime) placeCounter(s.PartNode(InfoPart::UseTime));

    // The name gets the room left of the buttons; an empty name (no width) keeps its scale.
    const float free = std::max(0.0f, width - descX - used);
    if (nameTxt) {
        Engine::UiRect* nameRect = nameTxt->GetNode()->Get<Engine::UiRect>();
        const float preferred = nameTxt->MeasuredWidth();
        if (nameRect) nameRect->SetSize({preferred, NameHeight});
        Engine::UiRect* infoBtn = s.Get(s.infoBtnRect, Paths::InfoBtn);
        const float infoWidth = infoBtn ? infoBtn->Size().x : 0.0f;
        float scale = 1.0f;
        // With 360 free and an information button 40 wide, the name has 360 - 40 - 20 = 300. A
        // text 400 wide is scaled to 0.75, one 200 wide stays at 1, and no room at all gives 0.
        // The test avoids a division by zero.
        if (preferred > 0)
            scale = std::clamp(std::min(free - infoWidth - InfoButtonGap, preferred) / preferred, 0.0f, 1.0f);
        nameTxt->GetNode()->SetLocalScale(Engine::Vec3{scale, scale, 1.0f});
    }

    // The description: its own height, seen through a window 48 high that scrolls when the text is taller.
    Engine::Label* descTxt = s.Get(s.descTxt, Paths::Desc);
    Engine::UiRect* descRect = s.Get(s.descRect, Paths::Desc);
    if (descTxt && descRect) {
        if (reset) descRect->SetAnchorPos({0, 0});
        // The width is set before measuring, because the height of a wrapped text depends on it. A
        // text 70 high gets a rectangle of 70 behind the window of 48 and scrolls; one 30 high
        // gets 48 and does not.
        descRect->SetSize({free, descRect->Size().y});
        const float height = descTxt->MeasuredHeight();
        descRect->SetSize({free, std::max(height, DescHeight)});
        if (descScrollRect) descScrollRect->SetSize({free, DescHeight});
        if (Engine::ScrollView* scroll = s.Get(s.descScroll, Paths::DescScroll))
            scroll->SetAxes(false, height > DescHeight);
    }
}

// Writes the speed-up price and the description, and returns whether a countdown is running, even
// one the description does not show. With relayout true it ends in RefreshInfoPanel(false), which
// calls back here with false, so the two do not loop.
bool UIGameInfoPanel::RefreshCooldownText(bool relayout) {
    State& s = *state;
    MergeEntity* item = s.Live();
    if (!item) {
        // An item that left the board since the last frame takes the panel with it.
        if (relayout) RefreshInfoPanel(false);
        return false;
    }
    float remaining = 0, full = 0;
    const CountdownKind kind = item->GetCountdown(remaining, full);
    const MergeProto::MergeEntityConfig* config = item->Config();
    bool showsCooldown = false;
    // A generator's countdown appears only when its config asks for it, an opening box always
    // shows its own, and other kinds of countdown never do.
    if (kind == CountdownKind::Locked || kind == CountdownKind::Creator)
        showsCooldown =
            config && config->has_creatorcomp() && config->creatorcomp().has_showcd() && config->creatorcomp().showcd();
    else if (kind == CountdownKind::BoxOpening)
        showsCooldown = true;

    Engine::Label* desc = s.Get(s.descTxt, Paths::Desc);
    // RefreshInfoPanel sets these flags after its call to this method, so here they still tell
    // what the last layout showed.
    const bool speedUpShown = s.Shown(InfoPart::SpeedUp) || s.Shown(InfoPart::VideoSpeedUp);
    if (s.Shown(InfoPart::SpeedUp)) {
        const int price = item->GetSpeedUpPrice();
        SetRaw(s.Get(s.cdPrice, Paths::CdPrice), std::to_string(price));
        UIBindings::SetShown(s.Get(s.cdPrice, Paths::CdPrice) ? s.cdPrice->GetNode() : nullptr, price > 0);
        UIBindings::SetShown(s.Get(s.cdCurrency, Paths::CdCurrency) ? s.cdCurrency->GetNode() : nullptr, price > 0);
        UIBindings::SetShown(s.Get(s.cdFree, Paths::CdFree) ? s.cdFree->GetNode() : nullptr, price <= 0);
    }
    // The running time while a speed-up is offered, else the item's own text (never the last item's).
    if (speedUpShown && showsCooldown && remaining > 0) {
        // FormatDuration shows whole seconds.
        const auto seconds = static_cast<std::int64_t>(std::floor(std::min(static_cast<double>(remaining), 9.2e18)));
        // 61.9 and 61.2 seconds both give the key 61, so the label is written once a second and
        // not once a frame. The cap of 9.2e18 lies just below the largest int64 and keeps the cast
        // defined.
        if (desc && !State::Shows(s.descShown, {-1, -1, false, seconds}))
            SetRaw(desc,
                   fmt::format("{0}:{1}", UIText::Localise("SpeedUpAndTime"), GameUtil::FormatDuration(remaining)));
    } else if (desc && !State::Shows(s.descShown, {item->Id(), item->Level(), item->InBubble(), -1})) {
        // The key for the item's own text has seconds at -1, which no running time has, so the
        // text is written again when a countdown gives way to it.
        SetRaw(desc, item->InBubble() ? UIText::Localise("BubbleDesc")
                                      : ConfigMgr::Instance().GetItemDesc(item->Id(), item->Level()));
    }
    // Last, so that the layout measures the text just written.
    if (relayout) RefreshInfoPanel(false);
    return remaining > 0;
}

void UIGameInfoPanel::RefreshUseTimeText() {
    State& s = *state;
    MergeEntity* item = s.Live();
    if (!item || !s.Shown(InfoPart::UseTime)) return;
    SetRaw(s.Get(s.useTime, Paths::UseTime), GameUtil::FormatDuration(item->GetTimerProgress().first));
}

void UIGameInfoPanel::SellSelected() {
    State& s = *state;
    MergeEntity* item = s.Live();
    if (!item) return;
    // Copied before the sale, because the sale can clear the panel's selection and the guid with
    // it.
    const std::string guid = s.selectedGuid;
    // The board forgets its selection when the item leaves it; the panel keeps the sold item for the undo.
    if (!MergeGameMgr::Instance().Sell(item)) return;
    // Selection and guid are put back together with afterSell: Live accepts a sold item only when
    // all three fit the one the board holds for the undo.
    s.selected = item;
    s.selectedGuid = guid;
    s.afterSell = true;
    RefreshInfoPanel(false);
}

void UIGameInfoPanel::OnVideoSpeedUpDone() {
    MergeGrid* grid = MergeGameMgr::Instance().Grid();
    MergeEntity* item = grid ? grid->FindEntityByGuid(AnalyticsMgr::VideoTargetEntityId) : nullptr;
    // The item may have been merged, sold or removed while the video played; nothing is sped up
    // then, and the current selection is not used in its place.
    if (!item) return;
    int used = 0;
    item->SpeedUp(VideoSpeedUpSeconds, used);
}

void UIGameInfoPanel::OnVideoBubbleDone(bool broken) {
    // The finished video is counted before the item is looked up, so it counts even when the
    // bubble is gone by now.
    SaveMgr::SetInt(PlayerDataKey::VideoBreakBubbleTimes, SaveMgr::GetInt(PlayerDataKey::VideoBreakBubbleTimes) + 1);
    MergeGrid* grid = MergeGameMgr::Instance().Grid();
    MergeEntity* item = grid ? grid->FindEntityByGuid(AnalyticsMgr::VideoTargetEntityId) : nullptr;
    if (!item) return;
    item->BreakBubble(broken);
}

// Only forgets the selection. What is on screen stays until the next refresh finds no item and
// switches the panel off.
void UIGameInfoPanel::Clear() {
    state->selected = nullptr;
    state->selectedGuid.clear();
    state->afterSell = false;
}

} // namespace Game
