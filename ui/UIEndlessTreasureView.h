#pragma once
// The endless treasure screen: a window of three consecutive stages of the chain (EndlessTreasureStages). The
// top open row is claimed with a tap when free, bought through the store when paid; rows above it carry a check
// mark, rows below a lock. After a claim the rewards fly up from their icons and the window slides on by one
// stage (at the end of the chain the check mark and the open button move down a row instead).
//
//   UIMgr::Instance().Open(UIId::EndlessTreasure);
//
// Granting is not this screen's business: a free row asks EndlessTreasureStages::Claim, a paid one starts the
// purchase and the store's success is granted by EndlessTreasureStages whether or not the screen is still open.
// The screen follows the stored index: OnRefreshEndlessTreasure with the index it shows plays the claim.
#include "engine/anim/Routine.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "systems/rewards/EndlessTreasureStages.h"
#include "ui/UIBindings.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <array>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Image;
class Label;
class Node;
class TextureImage;
class UiRect;
} // namespace Engine

namespace Game {

struct EndlessTreasurePaths {
    static constexpr std::string_view Rows = "bg/treasures_rect";
    static constexpr std::string_view Title = "bg/pic/tittle_txt";
    static constexpr std::string_view Desc = "bg/pic/desc_txt";
    static constexpr std::string_view TimeLeft = "bg/pic/time_left/time_left_txt";
    static constexpr std::string_view Close = "bg/pic/close_btn";
    static constexpr std::string_view Flights = "show_award_rect";
};

struct EndlessTreasureNodePaths {
    static constexpr std::string_view Bg = "bg_raw";
    static constexpr std::string_view HideBg = "hide_bg_raw";
    static constexpr std::string_view Awards = "awards_rect";
    static constexpr std::string_view Pay = "pay_btn";
    static constexpr std::string_view Price = "pay_btn/price_txt";
    static constexpr std::string_view Free = "pay_btn/free_txt";
    static constexpr std::string_view Lock = "pay_btn/lock_go";
    static constexpr std::string_view Check = "check_rect";
};

struct EndlessTreasureAwardPaths {
    static constexpr std::string_view Icon = "prop_img";
    static constexpr std::string_view Count = "count_txt";
    static constexpr std::string_view Info = "info_btn";
};

// One reward of a stage: its icon, its count and, for a board item, the button to the item's information.
class UIEndlessTreasureAwardNode : public Engine::Component {
public:
    void Show(const RewardItem& reward);
    // "+{0}" for a resource, "x{0}" otherwise.
    static std::string CountText(const RewardItem& reward);
    void SetInfoShown(bool shown);
    Engine::Image* Icon();
    Engine::Label* Count();
    Engine::Button* Info();
    Engine::UiRect* Rect();

    template <class V> void Fields(V&) {}

private:
    void OnInfo();

    RewardItem shown;
    bool infoBound = false;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Label> count;
    Engine::Ref<Engine::Button> info;
};

// One stage row.
class UIEndlessTreasureNode : public Engine::Component {
public:
    static constexpr float AwardSpacing = 30.0f;

    // Fills the row; locked shows the lock, open the button (else the check mark).
    void Set(const EndlessTreasureStage* stage, int index, int rowIndex, bool locked, bool open);
    // Runs on a tap of the pay button (bound once by the screen).
    std::function<void(UIEndlessTreasureNode& node)> onPay;

    int Index() const { return stageIndex; }
    bool Locked() const { return locked; }
    PurchaseProductId Product() const { return product; }
    const EndlessTreasureStage* Stage() const { return stage; }
    // The award nodes made so far (the first Stage()->rewards.size() are shown).
    const std::vector<Engine::Ref<UIEndlessTreasureAwardNode>>& Awards() const { return awards; }
    const Engine::TextureRef& Background(int rowIndex) const;

    Engine::TextureImage* Bg();
    Engine::TextureImage* HideBg();
    Engine::Node* Pay();
    Engine::Label* Price();
    Engine::Label* Free();
    Engine::Node* Lock();
    Engine::Node* Check();
    Engine::UiRect* Rect();

    template <class V> void Fields(V& v) {
        v("Bg1", bg1);
        v("Bg2", bg2);
        v("Bg3", bg3);
    }

protected:
    void OnDestroyed() override;

private:
    void Bind();
    void LayoutAwards();

    Engine::TextureRef bg1, bg2, bg3;
    const EndlessTreasureStage* stage = nullptr;
    PurchaseProductId product = PurchaseProductId::None;
    int stageIndex = -1;
    bool locked = false;
    bool bound = false;
    Engine::Color openColor{1, 1, 1, 1};
    std::vector<Engine::Ref<UIEndlessTreasureAwardNode>> awards;
    Engine::Subscription paySub;
    Engine::Ref<Engine::TextureImage> bg, hideBg;
    Engine::Ref<Engine::Label> price, free;
};

class UIEndlessTreasureView : public UIViewBase {
public:
    static constexpr int RowCount = 3;
    static constexpr float RowGap = 13.0f;
    static constexpr float SlideIn = 0.25f;
    static constexpr float SlideBack = 0.15f;
    static constexpr const char* TitleKey = "EndlessTittle";
    static constexpr const char* DescKey = "EndlessDesc";
    static constexpr const char* FreeKey = "FREE";
    static constexpr const char* LockKey = "EndlessLockDesc";

    // What the screen asks of the layers above it; app/ installs them. Unset: no price, no time, no lock.
    struct Hooks {
        // The store's price text of a product ("$ 1.99").
        std::function<std::string(PurchaseProductId product)> priceText;
        // The endless treasure activity's remaining time as a duration text.
        std::function<std::string()> timeLeftText;
        // Holds (true) or releases (false) the board's touch input.
        std::function<void(bool lock)> lockBoardTouch;
    };
    static void SetHooks(Hooks value) { hooks = std::move(value); }
    static const Hooks& GetHooks() { return hooks; }

    // The stage index that row i shows while the player's index is s (-1: none).
    static int WindowStage(int s, int row);
    // The anchored y of row slot i for rows of height h.
    static float SlotY(int slot, float h);

    void Bind() override;
    void Unbind() override;
    void OnCreate() override;
    void OnShow() override;
    void OnHide() override;
    void OnTick() override;
    void RefreshTexts() override;
    Engine::Routine PlayOpenAnim() override;

    // A tap on a row's button: the notice on a locked row, the purchase of a paid one, the claim of a free one.
    void OnPayClick(UIEndlessTreasureNode& node);
    // The stage index was stored as claimed: the rewards fly, the window moves on.
    void OnClaimed(int index);
    // Re-reads the stored index into the rows without animation.
    void FillRows();

    // Rows top to bottom (their nodes), the index the rows were filled for, and whether a slide runs.
    std::vector<UIEndlessTreasureNode*> RowNodes() const;
    int ShownIndex() const { return shownIndex; }
    bool Sliding() const { return sliding; }
    Engine::Node* FlightLayer();
    // Reward icons in flight now.
    int FlyingCount() const;

private:
    struct Row {
        Engine::Ref<UIEndlessTreasureNode> node;
        const EndlessTreasureStage* stage = nullptr;
        int index = -1;
        int rowIndex = 0;
    };
    UIEndlessTreasureNode* MakeNode(Engine::Node* parent);
    void SetRow(Row& row, int index, int rowIndex);
    static void RefreshRow(Row& row, bool locked, bool open);
    float NodeHeight() const;
    float NodeWidth() const;
    void FlyReward(const RewardItem& reward, UIEndlessTreasureAwardNode& from, int k);
    Engine::Routine Slide(int claimed);
    void RefreshTimeLeft();

    Engine::Ref<Engine::Node> root;
    Engine::Ref<Engine::Label> title, desc, timeLeft;
    std::vector<Row> rows;
    Row spare;
    std::deque<Engine::Ref<UIEndlessTreasureAwardNode>> pool;
    std::vector<Engine::Ref<UIEndlessTreasureAwardNode>> flying;
    Engine::Subscription closeSub;
    int shownIndex = 0;
    bool sliding = false;
    bool touchLocked = false;
    double lastTimeRefresh = -1e9;

    static inline Hooks hooks;
};

class UIEndlessTreasureCtrl : public UIController<UIEndlessTreasureView> {
public:
    // While open: OnBuyFreeEndlessTreasure (claim that free stage) and OnRefreshEndlessTreasure (a stage was
    // claimed, or the activity ended).
    void OnOpened() override;
    void OnClosed() override;
};

// The elements each template of the screen must have (checked against the shipped templates).
std::span<const UIBoundTemplate> EndlessTreasureTemplates();

} // namespace Game
