#pragma once
// One order of the board screen's order strip: who asks (an animated portrait), the demanded items (one
// UIGameOrderEntityWidget each, in a row), what the order pays (an award item and/or coins), its lock while its
// activate condition is not met, and a pulsing claim button once every demanded item stands on the board.
// The node computes its own state from the board; the strip (UIGameOrderStrip) owns the nodes, completes the
// orders and flies the items, with the node's help (TakeDemandTarget, CreateFinishSequence).
#include "core/SharedRecords.h"
#include "core/Types.h"
#include "engine/anim/Tween.h"
#include "engine/base/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "proto/merge_config.pb.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class Canvas;
class Image;
class Label;
class Node;
class ScrollView;
class SkeletonImage;
class UiRect;
} // namespace Engine

namespace Game {

class ParticleObject;
class UIGameOrderEntityWidget;

// One demand of the order shown: how many flying items may still land on it, and where.
using OrderDemandSlot = DemandSlot;

class UIGameOrderNodeWidgetBase : public Engine::Component {
public:
    Engine::UiRect* Rect();
    Engine::Node* ClaimGo();
    Engine::UiRect* PortraitPosRect();
    Engine::SkeletonImage* PortraitSg();
    Engine::Node* UnlockGo();
    Engine::Node* NormalBgGo();
    Engine::Node* AwardAndMoneyBgGo();
    Engine::UiRect* MoneyBgRect();
    Engine::UiRect* AwardBgRect();
    Engine::UiRect* PartBgRect();
    Engine::UiRect* OrdersRect();
    Engine::UiRect* MoneyRect();
    Engine::UiRect* MoneyIconRect();
    Engine::Label* MoneyCountTmpu();
    Engine::UiRect* PropChangeRect();
    Engine::UiRect* AwardRect();
    Engine::Image* AwardImg();
    Engine::Label* AwardCountTmpu();
    Engine::Button* ClaimBtn();
    Engine::Label* ClaimTmpu();
    Engine::Node* LockGo();
    Engine::Node* UnlockLevelGo();
    Engine::Label* UnlockLevelTmpu();
    Engine::Label* UnlockDescTmpu();
    Engine::Label* OrderIdTmpu();
    Engine::Button* OrderSkipBtn();

protected:
    Engine::Node* Root();
    Engine::Node* FindNode(Engine::Ref<Engine::Node>& cache, std::string_view path);
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::UiRect> rect, portraitPosRect, moneyBgRect, awardBgRect, partBgRect, ordersRect, moneyRect,
        moneyIconRect, propChangeRect, awardRect;
    Engine::Ref<Engine::Node> claimGo, unlockGo, normalBgGo, awardAndMoneyBgGo, lockGo, unlockLevelGo;
    Engine::Ref<Engine::SkeletonImage> portraitSg;
    Engine::Ref<Engine::Label> moneyCountTmpu, awardCountTmpu, claimTmpu, unlockLevelTmpu, unlockDescTmpu, orderIdTmpu;
    Engine::Ref<Engine::Image> awardImg;
    Engine::Ref<Engine::Button> claimBtn, orderSkipBtn;
};

class UIGameOrderNodeWidget : public UIGameOrderNodeWidgetBase {
public:
    static constexpr const char* ClaimTextKey = "FinishOrderBtn";
    static constexpr const char* LockTextKey = "OrderNotActivateWithLv";
    static constexpr float MarginLeft = 18;
    static constexpr float MarginRight = 18;
    static constexpr float Spacing = 12;
    static constexpr float PulsePeriod = 1.2f;

    UIGameOrderNodeWidget() { SetUpdates(true); }
    ~UIGameOrderNodeWidget() override;

    // The display state, read by the strip for sorting and claiming.
    OrderState State = OrderState::UnFinish;
    // Set by the strip while the node is being claimed: RefreshState then does nothing.
    bool IsFinishing = false;
    // What the strip does on a tap of the claim button or area, and of the skip button. Unset: nothing.
    std::function<void()> OnClaimTap;
    std::function<void()> OnSkipTap;

    // Once, right after the node is made: binds it, keeps the strip's scroll view and the screen's canvas.
    void Init(Engine::ScrollView* scrollView, Engine::Canvas* canvas);
    // Shows an order (a copy is kept); nothing for none. Ends with RefreshState.
    void SetOrder(const MergeProto::MergeOrderConfig* config);
    void RefreshTexts();
    // The state from the board, and what shows it (lock, marks, claim button).
    void RefreshState();
    void ShowClaim(bool show);
    void SetGuideHighlight(bool on);
    int GetOrderId() const;
    // The order shown; null before SetOrder.
    const MergeProto::MergeOrderConfig* OrderConfig() const { return orderConfig ? &*orderConfig : nullptr; }
    // The landing rectangle of one flying item of that demand; null when no demand of it has room left.
    Engine::UiRect* TakeDemandTarget(int id, int level);
    UIGameOrderEntityWidget* FindEntityWidget(int id, int level) const;
    // The node's collapse, running; the strip waits for its end.
    Engine::Tween CreateFinishSequence();
    // Stops a running collapse where it stands (the node is taken for another order).
    void StopFinishSequence();
    void ReleaseDemandSlots();
    void Dispose();
    void OpenEntityInfo(int id, int level);
    void SetPortrait(int portrait);

    // --- read by the strip and the tests ---
    const std::vector<UIGameOrderEntityWidget*>& EntityWidgets() const { return entityWidgets; }
    const std::vector<OrderDemandSlot*>& DemandSlots() const { return demandSlots; }
    const std::vector<int>& FoundCounts() const { return found; }
    bool ClaimShown() const;
    bool GuideHighlight() const { return guideHighlight; }
    Engine::Vec2 InitialSize() const { return initialSize; }
    float DemandWidth() const { return demandWidth; }
    int AwardId() const { return awardId; }
    // How often the claim hint sound was asked for (it plays 0.2 s later).
    int HintCount() const { return hintCount; }
    ParticleObject* ClaimEffect() const { return claimEffect; }

    // Writes a dynamic order's claim flag into its analytics record (with the claim's UTC time
    // "yyyy-MM-dd HH:mm:ss" when it came on, empty when it went off); called only when the flag changes. Unset:
    // nothing is written.
    using ClaimShownRecorder = std::function<void(int orderId, bool shown, const std::string& utcTime)>;
    static void SetClaimShownRecorder(ClaimShownRecorder recorder);
    static const ClaimShownRecorder& GetClaimShownRecorder();

    // Vertical offset of a portrait's picture.
    static float PortraitOffset(int portrait);

protected:
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    void PlayIdle();
    void OnAwardTap();
    void OnOrderIdTap();
    void Pulse();
    void RecordClaimShown(bool claimable);

    Engine::Ref<Engine::ScrollView> scroll;
    Engine::Ref<Engine::Canvas> canvas;
    std::optional<MergeProto::MergeOrderConfig> orderConfig;
    Engine::Vec2 initialSize;
    float demandWidth = 0;
    std::vector<int> found;
    std::vector<UIGameOrderEntityWidget*> entityWidgets;
    std::vector<OrderDemandSlot*> demandSlots;
    // The claim pulse.
    bool pulseReady = false;
    Engine::Vec3 claimScale{1, 1, 1};
    int awardId = 0;
    int awardLevel = 0;
    Engine::Vec2 awardBox;
    Engine::Tween finishSequence;
    ParticleObject* claimEffect = nullptr;
    bool guideHighlight = false;
    int hintCount = 0;
    // The claim flag last written for the order shown.
    std::optional<bool> recordedClaim;
    Engine::Subscription claimSub, skipSub, idleSub;
    std::vector<Engine::Subscription> entitySubs;
};

} // namespace Game
