#pragma once
// The main map screen (UIId Main): the layer of buttons over the town map while the player is in the town. It
// carries the resource bar, the Play button back to the main board, the button of the second board, the
// collection book, the settings and the entries of the gift offers and of the endless treasure, each shown only
// while its offer is there. While it is shown the town map is active, the board takes no touches and no merge
// time is counted.
//
// The board manager opens it when the player leaves a board (MergeGameMgr::LeaveBoard) and closes it when a
// board is entered; the back key never closes it. Other screens slide its four edge panels out and back with
// the event OnMainUIShow [show, include top and bottom] and wait while IsPanelsMoving() is true (WaitForPanels).
#include "core/UIId.h"
#include "core/Variant.h"
#include "core/ZEventType.h"
#include "engine/anim/Routine.h"
#include "engine/anim/Tween.h"
#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/scene/Ref.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

class UITopWidget;

class UIMainViewBase : public UIViewBase {
public:
    Engine::UiRect* TopRect();
    Engine::Button* SettingBtn();
    Engine::UiRect* BottomRect();
    Engine::Button* PlayBtn();
    Engine::Label* PlayTmpu();
    Engine::Button* BookBtn();
    Engine::Node* BookNotifyGo();
    Engine::Label* BookTxt();
    Engine::Button* ShopBtn();
    Engine::Label* ShopTxt();
    Engine::UiRect* LeftRect();
    Engine::Button* CopyLevelBtn();
    Engine::Label* CopyLevelTxt();
    Engine::Button* EndlessTreasureBtn();
    Engine::Label* EndlessTreasureTxt();
    Engine::Button* NewbieGiftBtn();
    Engine::Label* NewbieGiftDescTmpu();
    Engine::Button* LimitBoosterGiftBtn();
    Engine::Label* LimitBoosterDescTmpu();
    Engine::UiRect* RightRect();
    Engine::Button* DailyGiftBtn();
    Engine::Label* DailyGiftDescTxt();
    Engine::Button* EnergyGiftBtn();
    Engine::Label* EnergyGiftTxt();
    Engine::Button* DiamondGiftBtn();
    Engine::Label* DiamondGiftDescTmpu();

    void Bind() override;
    void Unbind() override;

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::UiRect> topRect, bottomRect, leftRect, rightRect;
    Engine::Ref<Engine::Button> settingBtn, playBtn, bookBtn, copyLevelBtn, endlessTreasureBtn, newbieGiftBtn,
        limitBoosterGiftBtn, dailyGiftBtn, energyGiftBtn, diamondGiftBtn, shopBtn;
    Engine::Ref<Engine::Node> bookNotifyGo;
    Engine::Ref<Engine::Label> playTmpu, bookTxt, copyLevelTxt, endlessTreasureTxt, newbieGiftDescTmpu,
        limitBoosterDescTmpu, dailyGiftDescTxt, energyGiftTxt, diamondGiftDescTmpu, shopTxt;
};

class UIMainView : public UIMainViewBase {
public:
    // How far a panel moves out of the screen, and how long a slide takes.
    static constexpr float PanelHideDistance = 500;
    static constexpr float PanelSlideSeconds = 0.5f;
    static constexpr double SecondRefresh = 1.0;
    static constexpr int BookLevel = 4;       // the book shows above this level
    static constexpr int DailyGiftLevel = 3;  // the daily gift shows above this level
    static constexpr int ShopLevel = 3;       // the shop shows above this level, as on the board
    static constexpr std::string_view SecondBoardName = "massion";
    static constexpr const char* PlayKey = "Play";
    static constexpr const char* DailyGiftKey = "DailyGiftShopTittle";
    static constexpr const char* EnergyGiftKey = "EnergyGiftTittle";
    static constexpr const char* BookKey = "MainBookBtn";
    static constexpr const char* ShopKey = "ShopTittle";
    static constexpr const char* CopyLevelKey = "MainCopyLevelBtn";

    // The four edge panels, in the order of the arrays below.
    enum Panel : std::uint8_t { Top = 0, Bottom = 1, Left = 2, Right = 3 };

    UIMainView();
    ~UIMainView() override;

    // The screens that may be open without covering the map: the passive screens that stay over every board
    // and map, then Main, Guide and Map.
    static const std::vector<UIId>& BaseScreens();

    // --- what other screens and the guide use ---

    UITopWidget* TopWidget() const;
    // A slide of the edge panels runs; counts overlapping slides, so it is false only once the last has ended.
    bool IsPanelsMoving() const { return runningSlides > 0; }
    // Waits frame by frame while the open main map screen's panels slide; ends at once without that screen.
    static Engine::Routine WaitForPanels();
    // Some screen outside BaseScreens is open.
    static bool HasOtherScreensOpen();
    // Slides the left and right panels (and with includeTopBottom the top and bottom ones) out (show false) or
    // back (show true) in 0.5 s, holding the view root's input blocker meanwhile.
    void ShowPanels(bool show, bool includeTopBottom);
    // The anchored positions a panel takes when shown and when slid out (zero before the view was created).
    Engine::Vec2 ShownPosition(Panel panel) const { return shownPos[panel]; }
    Engine::Vec2 HiddenPosition(Panel panel) const { return hiddenPos[panel]; }

    // --- refreshes ---

    void RefreshBookButton();
    void RefreshBookNotify();
    void RefreshDailyGiftButton();
    void RefreshNewbieGiftButton();
    void RefreshEndlessTreasureButton();
    // The countdowns and the buttons that follow the clock (run about once a second by OnTick).
    void RefreshEverySecond();

    // --- buttons ---

    void OnSettingClick();
    void OnPlayClick();
    void OnCopyLevelClick();
    void OnBookClick();
    // The shop (on its diamond tab: opened without arguments).
    void OnShopClick();
    void OnDailyGiftClick();
    void OnEnergyGiftClick();
    void OnEndlessTreasureClick();
    void OnNewbieGiftClick();
    void OnDiamondGiftClick();
    void OnLimitedBoosterGiftClick();
    // Back to the main board under the loading curtain (the play button without its sound).
    static void EnterMainBoard();
    // The back key: enters the main board when no other screen is open; always true (the screen stays open).
    bool OnBackKey();

    // --- the view's calls from the UI manager ---

    void OnCreate() override;
    void RefreshTexts() override;
    void OnShow() override;
    void OnHide() override;
    void OnTick() override;

protected:
    void OnDestroyed() override;

private:
    Engine::UiRect* PanelRect(Panel panel);
    void RecordPanelPositions();
    void WireButtons();
    void MakeTopWidget();
    void PutPanelsShown();
    Engine::Routine PanelsRoutine(bool show, bool includeTopBottom);

    Engine::Ref<UITopWidget> topWidget;
    std::array<Engine::Vec2, 4> shownPos{};
    std::array<Engine::Vec2, 4> hiddenPos{};
    int runningSlides = 0;
    // Slides started before the last show no longer count.
    std::uint64_t slideGeneration = 0;
    Engine::Tween slide;
    double lastSecondRefresh = 0;
    std::vector<Engine::Subscription> taps;
};

class UIMainController : public UIController<UIMainView> {
public:
    void OnOpened() override;
    void OnClosed() override;
    bool OnBack(UIId uiid) override;

private:
    void On(ZEventType type, std::function<void(UIMainView&, const EventArgs&)> fn);
    std::vector<ZEventType> registered;
};

} // namespace Game
