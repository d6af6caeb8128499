/*
 * Turns slash-separated path constants into live nodes and components, and supplies small helpers
 * for showing elements and wiring taps. Control starts in a view that passes its root and one of
 * the constants; Find resolves the node, and Element or FindAs goes on from there to the
 * component. The helpers hold no state of their own: a resolved component is remembered in a Ref
 * that the caller owns and hands in again on the next call. The structs of constants at the end
 * are grouped by the root they start from, so a constant gives the intended element only together
 * with the matching root.
 */
#pragma once
// The child paths that the interface's views find below their template's root, with the component each
// element must carry. The views read their paths from here, and the template check walks this list, so
// that a path and its template cannot drift apart unnoticed.
#include "engine/base/Signal.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <span>
#include <string_view>

namespace Engine {
// A forward declaration is enough because OnTap only passes a Button pointer along. Code that uses
// the button's members has to include its full definition itself.
class Button;
}

namespace Game {

// Both members are views that own no text, so the characters behind them must outlive the binding.
// The constants below meet this because they point at string literals, which live as long as the
// program.
struct UIBinding {
    // Relative to the template's root, whose own name is not part of the path. For example,
    // "main_rect/title_txt" names the title_txt below the main_rect below the root.
    std::string_view path;
    // The registered component type the element needs (empty: the node alone).
    std::string_view component;
};

// Path texts such as "main_rect" or "entity_img" recur in several of the structs below, so a path
// does not identify its template; the name stored beside the bindings does.
struct UIBoundTemplate {
    std::string_view templateName;
    // The span refers to an array held elsewhere and copies nothing. That array has to stay in
    // place for as long as the entry is in use.
    std::span<const UIBinding> bindings;
};

// Has only static functions, so there is no instance to create and nothing to reset between views.
// The lifetime of a lookup result is governed by the Ref that the caller passes.
class UIBindings {
public:
    // Every template of the interface with the paths its view binds.
    static std::span<const UIBoundTemplate> All();
    // The node at a bound path below root; null (logged) when it is missing.
    static Engine::Node* Find(Engine::Node* root, std::string_view path);
    // The component T of the element at a bound path below root, found (and added when missing) on the first
    // call and kept in cache; null (logged) when the element is missing.
    template <class T> static T* Element(Engine::Node* root, Engine::Ref<T>& cache, std::string_view path) {
        // A filled cache answers before root and path are looked at, so one cache must serve one
        // root and one path. If a cache was filled with ClearDataPaths::Title and is then passed
        // with ClearDataPaths::Desc, the call still returns the title's component.
        if (T* cached = cache.Get()) return cached;
        // Reached when the cache gives null, be it the first call or a later one, so the lookup
        // repeats itself without a separate reset step.
        Engine::Node* node = Find(root, path);
        // Leaves before the cache is written. The next call therefore searches again, and finds
        // the element if it has been created in the meantime; until then each call goes through
        // Find and its logging.
        if (!node) return nullptr;
        // This can change the scene: a node without a T gets one. A wrong T therefore does not
        // show up as null here but as an extra component on the node; FindAs is the variant that
        // leaves the node untouched.
        cache = node->GetOrAdd<T>();
        // Reads the pointer back through the Ref, so the first call and the cached calls return
        // what the same Ref holds.
        return cache.Get();
    }
    // For views that keep their root in a Ref. T is deduced from the cache in both overloads, so
    // callers need not write it; the cache must be a named Ref<T>, since a temporary does not bind
    // to the reference.
    template <class T>
    static T* Element(Engine::Ref<Engine::Node>& root, Engine::Ref<T>& cache, std::string_view path) {
        // The root is read from its Ref on each call, even when the cache is already filled. A
        // null root is passed on unchanged and matters only if the cache is empty and Find has to
        // run.
        return Element(root.Get(), cache, path);
    }
    // The component T of the element at a bound path below root, looked up on every call (nothing is added);
    // null when the element or its component is missing (a missing element is logged).
    template <class T> static T* FindAs(Engine::Node* root, std::string_view path) {
        // T appears only in the return type, so the caller has to name it, as in FindAs<T>(root,
        // path). With no cache involved, the result follows changes in the tree but costs a lookup
        // per call.
        Engine::Node* node = Find(root, path);
        // Two different cases end in null: Find has logged the missing element, whereas a node
        // that lacks a T is not reported here. When null comes back without a log line, check the
        // component type.
        return node ? node->Get<T>() : nullptr;
    }
    // Shows or hides an element; nothing for a missing one.
    static void SetShown(Engine::Node* node, bool shown) {
        // The null check lets the result of Find go straight in, as in SetShown(Find(root, path),
        // false), without a test at the call site.
        if (node) node->SetActive(shown);
    }
    // Acts on the node that carries the component, not on the component alone, so other components
    // on the same node are affected too. A literal nullptr fits both overloads equally well and
    // does not compile; pass a typed pointer.
    static void SetShown(Engine::Component* element, bool shown) {
        // The component is tested before GetNode is called on it, and the overload above then
        // covers a null node.
        if (element) SetShown(element->GetNode(), shown);
    }
    // Runs action on every tap of the button while token lives; an empty subscription for a missing button.
    static Engine::Subscription OnTap(Engine::Button* button, Engine::LifetimeToken token,
                                      std::function<void()> action);
};

// --- the paths, by template ---

struct ViewRootPaths {
    // The paths have no leading slash and begin with the name of a child of the root. The text
    // must equal the element names exactly, odd spellings included, because it is looked up as
    // written.
    static constexpr std::string_view Block = "ui_block";
    static constexpr std::string_view Camera = "Camera";
    static constexpr std::string_view BackCanvas = "BackCanvas";
    static constexpr std::string_view MiddleCanvas = "MiddleCanvas";
    // The next three paths repeat this prefix as plain text rather than being built from this
    // constant. Renaming ui_loading in the template means editing all four.
    static constexpr std::string_view Loading = "ui_loading";
    static constexpr std::string_view LoadingBackground = "ui_loading/bg_raw";
    static constexpr std::string_view LoadingPhoto = "ui_loading/photo";
    // Passes through progressbg, which has no constant of its own. Moving or renaming such an
    // unlisted element in between breaks the path just as renaming its last part would.
    static constexpr std::string_view LoadingProgress = "ui_loading/progressbg/progress_img";
    static constexpr std::string_view Notices = "ui_notice";
    static constexpr std::string_view Mask = "ui_bg";
    static constexpr std::string_view GlyphProbe = "duck_72_txt";
};

// Starts at the notice's own root: the path is notice_txt, without the ui_notice that
// ViewRootPaths::Notices uses.
struct NoticePaths {
    static constexpr std::string_view Text = "notice_txt";
};

// Each constant is a complete path, so the order of declaration has no effect; Main can stand
// after elements that lie below it.
struct ClearDataPaths {
    static constexpr std::string_view Title = "main_rect/title_txt";
    static constexpr std::string_view Desc = "main_rect/desc_txt";
    static constexpr std::string_view Confirm = "main_rect/confirm_btn";
    static constexpr std::string_view ConfirmText = "main_rect/confirm_btn/label_txt";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Cancel = "main_rect/cancel_btn";
    static constexpr std::string_view CancelText = "main_rect/cancel_btn/label_txt";
};

// Backdrop is a sibling of Main, so it is not part of the main_rect subtree and has to be
// addressed separately.
struct SplitConfirmPaths {
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Title = "main_rect/tittle_tmpu";
    static constexpr std::string_view Close = "main_rect/close_btn";
    static constexpr std::string_view Desc = "main_rect/inner/desc_tmpu";
    // Resolved in four steps: main_rect, inner, splite_item, splite_item_img. The next path
    // differs by one letter, splited against splite, and both exist in this list, so mixing them
    // up yields the other picture instead of a failed lookup.
    static constexpr std::string_view SplitterImage = "main_rect/inner/splite_item/splite_item_img";
    static constexpr std::string_view TargetImage = "main_rect/inner/splited_item/splited_item_img";
    static constexpr std::string_view Confirm = "main_rect/confirm_btn";
    static constexpr std::string_view ConfirmText = "main_rect/confirm_btn/confirm_tmpu";
    static constexpr std::string_view Cancel = "main_rect/cancel_btn";
    static constexpr std::string_view CancelText = "main_rect/cancel_btn/cancel_tmpu";
};

// Shares its constant names with SplitConfirmPaths, but three of them lead elsewhere: Title and
// Close lie below main_rect/tittle, and Desc is directly below main_rect with no inner level. Code
// written for one dialog therefore needs the matching struct for the other.
struct SellConfirmPaths {
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Title = "main_rect/tittle/tittle_tmpu";
    static constexpr std::string_view Close = "main_rect/tittle/close_btn";
    static constexpr std::string_view Desc = "main_rect/desc_tmpu";
    static constexpr std::string_view Confirm = "main_rect/confirm_btn";
    static constexpr std::string_view ConfirmText = "main_rect/confirm_btn/confirm_tmpu";
    static constexpr std::string_view Cancel = "main_rect/cancel_btn";
    static constexpr std::string_view CancelText = "main_rect/cancel_btn/cancel_tmpu";
};

// Has the same title and description paths as SellConfirmPaths, but offers no Backdrop and no
// Close, so code shared between the dialogs cannot count on those two.
struct ExitPaths {
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Title = "main_rect/tittle/tittle_tmpu";
    static constexpr std::string_view Desc = "main_rect/desc_tmpu";
    static constexpr std::string_view Confirm = "main_rect/confirm_btn";
    static constexpr std::string_view ConfirmText = "main_rect/confirm_btn/confirm_tmpu";
    static constexpr std::string_view Cancel = "main_rect/cancel_btn";
    // Ends in canceel_tmpu, whereas the split and sell dialogs end in cancel_tmpu. The constants
    // are not interchangeable, even though the Cancel paths above them are equal.
    static constexpr std::string_view CancelText = "main_rect/cancel_btn/canceel_tmpu";
};

struct BackgroundPaths {
    static constexpr std::string_view Background = "bg_rect";
};

// The same text as GamePaths::ShowTxt. Comparing paths cannot tell the two apart; the root passed
// to the lookup decides which element is found.
struct GameShowTxtPaths {
    static constexpr std::string_view ShowTxtRect = "show_txt_rect";
};

// Unlike in the confirm dialogs, the claim and title groups are siblings of main_rect rather than
// children. Showing or moving Main does not address them.
struct ShowAwardsPaths {
    static constexpr std::string_view Bg = "bg_img";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Claim = "claim_rect";
    static constexpr std::string_view ClaimText = "claim_rect/claim_tmpu";
    static constexpr std::string_view Tittle = "tittle_rect";
    static constexpr std::string_view TittleText = "tittle_rect/tittle_tmpu";
};

// Relative to a node's own root, not to the root used with ShowAwardsPaths. Where several such
// nodes exist, each needs its own cache, because a filled cache ignores the root it is given.
struct ShowAwardsNodePaths {
    static constexpr std::string_view Icon = "icon_img";
    static constexpr std::string_view Count = "count_tmpu";
};

struct FlyElementPaths {
    static constexpr std::string_view Element = "element_img";
};

// Four groups, for experience, energy, money and diamonds, each below its own top-level element.
// The level display is no fifth group but lies inside the experience one.
struct TopWidgetPaths {
    static constexpr std::string_view Exp = "ui_top_exp_rect";
    static constexpr std::string_view ExpBar = "ui_top_exp_rect/ui_top_exp_pro_bg/ui_top_exp_pro";
    static constexpr std::string_view Level = "ui_top_exp_rect/exp_rect";
    static constexpr std::string_view LevelText = "ui_top_exp_rect/exp_rect/ui_top_level_tmpu";
    static constexpr std::string_view ExpEffect = "ui_top_exp_rect/exp_rect/exp_effect_rect";
    static constexpr std::string_view Energy = "ui_top_energy_rect";
    // Contains EnergyTimeText, so text and surroundings can be switched together through this
    // element. EnergyText and EnergyInfinity are siblings outside it and need their own calls.
    static constexpr std::string_view EnergyTime = "ui_top_energy_rect/ui_top_energy_time_go";
    static constexpr std::string_view EnergyTimeText =
        "ui_top_energy_rect/ui_top_energy_time_go/ui_top_energy_time_tmpu";
    static constexpr std::string_view EnergyText = "ui_top_energy_rect/ui_top_energy_tmpu";
    // The icon paths follow no common pattern: energy/energy_rect, money/money_img_rect and
    // diamond/diamond_rect. A path for one currency cannot be formed by swapping the name in
    // another's.
    static constexpr std::string_view EnergyIcon = "ui_top_energy_rect/energy/energy_rect";
    static constexpr std::string_view EnergyAdd = "ui_top_energy_rect/energy_add_flag_go";
    static constexpr std::string_view EnergyInfinity = "ui_top_energy_rect/ui_top_energy_infinity_go";
    static constexpr std::string_view EnergyChange = "ui_top_energy_rect/energy_show_change_rect";
    // The money group has no counterpart to EnergyAdd and DiamondAdd, so code that treats the
    // three currencies alike must allow for a missing add flag.
    static constexpr std::string_view Money = "ui_top_money_rect";
    static constexpr std::string_view MoneyText = "ui_top_money_rect/ui_top_money_tmpu";
    static constexpr std::string_view MoneyIcon = "ui_top_money_rect/money/money_img_rect";
    static constexpr std::string_view MoneyChange = "ui_top_money_rect/money_show_change_rect";
    static constexpr std::string_view Diamond = "ui_top_diamond_rect";
    static constexpr std::string_view DiamondText = "ui_top_diamond_rect/ui_top_diamond_tmpu";
    static constexpr std::string_view DiamondIcon = "ui_top_diamond_rect/diamond/diamond_rect";
    static constexpr std::string_view DiamondAdd = "ui_top_diamond_rect/diamond_add_flag_go";
    static constexpr std::string_view DiamondChange = "ui_top_diamond_rect/diamond_show_change_rect";
};

// The text "entity_img" is also used by OrderEntityPaths, FormulaNodePaths and
// CommonPropConfigPaths. Only the root given with it selects the element.
struct GameEntityFlyPaths {
    static constexpr std::string_view Entity = "entity_img";
};

// Most of the content is split between two branches, unlock_go and lock_go. The portrait, claim_go
// and the order id lie outside both, so switching between the branches leaves them as they are.
struct OrderNodePaths {
    // A top-level element, not to be confused with ClaimButton, which is the claim_btn inside
    // unlock_go.
    static constexpr std::string_view Claim = "claim_go";
    static constexpr std::string_view PortraitPos = "portrait_mask/portrait_pos_rect";
    static constexpr std::string_view Portrait = "portrait_mask/portrait_pos_rect/portrait_sg";
    static constexpr std::string_view Unlock = "unlock_go";
    // The first of five sibling backgrounds. MoneyBg and AwardBg hold none of the bound amounts or
    // icons; those lie below Money and Award, so a background and its content are addressed
    // separately.
    static constexpr std::string_view NormalBg = "unlock_go/normal_bg_go";
    static constexpr std::string_view AwardAndMoneyBg = "unlock_go/award_and_money_bg_go";
    static constexpr std::string_view MoneyBg = "unlock_go/money_bg_rect";
    static constexpr std::string_view AwardBg = "unlock_go/award_bg_rect";
    static constexpr std::string_view PartBg = "unlock_go/part_bg_rect";
    static constexpr std::string_view Orders = "unlock_go/orders_rect";
    static constexpr std::string_view Money = "unlock_go/money_rect";
    static constexpr std::string_view MoneyIcon = "unlock_go/money_rect/money_icon_rect";
    static constexpr std::string_view MoneyCount = "unlock_go/money_rect/money_count_tmpu";
    static constexpr std::string_view PropChange = "unlock_go/money_rect/prop_change_rect";
    static constexpr std::string_view Award = "unlock_go/award_rect";
    static constexpr std::string_view AwardImage = "unlock_go/award_rect/award_img";
    static constexpr std::string_view AwardCount = "unlock_go/award_rect/award_count_tmpu";
    static constexpr std::string_view ClaimButton = "unlock_go/claim_btn";
    static constexpr std::string_view ClaimText = "unlock_go/claim_btn/claim_tmpu";
    static constexpr std::string_view Lock = "lock_go";
    // UnlockLevel, UnlockLevelText and UnlockDesc belong to the lock_go branch in spite of their
    // names. They are out of reach through the Unlock element.
    static constexpr std::string_view UnlockLevel = "lock_go/unlock_level_go";
    static constexpr std::string_view UnlockLevelText = "lock_go/unlock_level_go/level_bg/unlock_level_tmpu";
    static constexpr std::string_view UnlockDesc = "lock_go/unlock_desc_tmpu";
    static constexpr std::string_view OrderId = "order_id_tmpu";
    // The skip button is a child of the order id text, so hiding OrderId by its node takes in the
    // parent of this button as well.
    static constexpr std::string_view Skip = "order_id_tmpu/order_skip_btn";
};

// AllComplete and PartComplete are separate elements. SetShown on one does not change the other,
// so a change of state has to set both.
struct OrderEntityPaths {
    static constexpr std::string_view AllComplete = "all_complete_go";
    static constexpr std::string_view PartComplete = "part_complete_go";
    static constexpr std::string_view Entity = "entity_img";
    static constexpr std::string_view Center = "center_rect";
    static constexpr std::string_view ShopHint = "shop_hint_go";
};

// The two arrows are siblings of the bubble, not children, and are separate elements; choosing a
// direction means setting both of them.
struct FormulaPaths {
    static constexpr std::string_view Bubble = "bubble_rect";
    static constexpr std::string_view BubbleContent = "bubble_rect/bubble_content_rect";
    static constexpr std::string_view ArrowDown = "arrow_down_go";
    static constexpr std::string_view ArrowUp = "arrow_up_go";
};

// Each state has its own background and its own picture element, so a picture meant for both
// states has to be set on Entity and on EntityDisable.
struct FormulaNodePaths {
    static constexpr std::string_view CompleteBg = "complete_bg_go";
    static constexpr std::string_view UncompleteBg = "uncomplete_bg_go";
    static constexpr std::string_view Entity = "entity_img";
    static constexpr std::string_view EntityDisable = "entity_disable_img";
};

// Apart from EmptyDesc, the paths here all start at info_total_content_rect. EmptyDesc is its
// sibling and can therefore be shown while TotalContent is hidden.
struct InfoPanelPaths {
    static constexpr std::string_view TotalContent = "info_total_content_rect";
    static constexpr std::string_view EmptyDesc = "info_empty_desc_tmpu";
    static constexpr std::string_view NameBg = "info_total_content_rect/name_bg_rect";
    static constexpr std::string_view InfoBtn = "info_total_content_rect/name_bg_rect/info_btn";
    static constexpr std::string_view Name = "info_total_content_rect/name_bg_rect/name_tmpu";
    static constexpr std::string_view Content = "info_total_content_rect/info_content_rect";
    static constexpr std::string_view Line = "info_total_content_rect/info_content_rect/line_rect";
    static constexpr std::string_view DescScroll = "info_total_content_rect/info_content_rect/desc_sr";
    // The text sits two levels below the scroll element, inside viewport: desc_sr, viewport,
    // desc_tmpu. A path that skipped viewport would name a different place.
    static constexpr std::string_view Desc = "info_total_content_rect/info_content_rect/desc_sr/viewport/desc_tmpu";
    static constexpr std::string_view SellBtn = "info_total_content_rect/info_content_rect/sell_btn";
    // Price, currency and free caption are separate children of this button, each with its own
    // constant. CdAdBtn is a button beside it, not a part of it.
    static constexpr std::string_view CdBtn = "info_total_content_rect/info_content_rect/cd_btn";
    static constexpr std::string_view CdCurrency = "info_total_content_rect/info_content_rect/cd_btn/cd_currency_img";
    static constexpr std::string_view CdPrice = "info_total_content_rect/info_content_rect/cd_btn/cd_price_tmpu";
    static constexpr std::string_view CdFree = "info_total_content_rect/info_content_rect/cd_btn/cd_free_tmpu";
    static constexpr std::string_view CdAdBtn = "info_total_content_rect/info_content_rect/cd_ad_btn";
    // BubbleRect encloses BubbleBtn, and the box and unlock pairs are built the same way. Use the
    // Rect constant for the whole area and the Btn constant for the element that OnTap needs.
    static constexpr std::string_view BubbleRect = "info_total_content_rect/info_content_rect/bubble_btn_rect";
    static constexpr std::string_view BubbleBtn =
        "info_total_content_rect/info_content_rect/bubble_btn_rect/bubble_btn";
    static constexpr std::string_view BubbleCurrency =
        "info_total_content_rect/info_content_rect/bubble_btn_rect/bubble_btn/bubble_currency_img";
    static constexpr std::string_view BubblePrice =
        "info_total_content_rect/info_content_rect/bubble_btn_rect/bubble_btn/bubble_price_tmpu";
    static constexpr std::string_view BubbleFree =
        "info_total_content_rect/info_content_rect/bubble_btn_rect/bubble_btn/bubble_free_tmpu";
    static constexpr std::string_view AdBtn = "info_total_content_rect/info_content_rect/ad_btn";
    static constexpr std::string_view BoxRect = "info_total_content_rect/info_content_rect/box_btn_rect";
    static constexpr std::string_view BoxBtn = "info_total_content_rect/info_content_rect/box_btn_rect/box_btn";
    // The unlock button has currency and price elements like the bubble and cd buttons, but no
    // free caption is listed for it.
    static constexpr std::string_view UnlockRect = "info_total_content_rect/info_content_rect/unlock_btn_rect";
    static constexpr std::string_view UnlockBtn =
        "info_total_content_rect/info_content_rect/unlock_btn_rect/unlock_btn";
    static constexpr std::string_view UnlockCurrency =
        "info_total_content_rect/info_content_rect/unlock_btn_rect/unlock_btn/unlock_currency_img";
    static constexpr std::string_view UnlockPrice =
        "info_total_content_rect/info_content_rect/unlock_btn_rect/unlock_btn/unlock_price_tmpu";
    static constexpr std::string_view ShowFormula = "info_total_content_rect/info_content_rect/show_formula_rect";
    static constexpr std::string_view UndoSellBtn = "info_total_content_rect/info_content_rect/undo_sell_btn";
    static constexpr std::string_view SkipBubbleBtn = "info_total_content_rect/info_content_rect/skip_bubble_btn";
    static constexpr std::string_view SkipBubbleTime =
        "info_total_content_rect/info_content_rect/skip_bubble_btn/skip_bubble_time_txt";
    // use_times_rect and use_time_rect differ by a single letter and are two separate areas. In
    // both, as in booster_time_rect, the description is a direct child while the value lies one
    // level deeper, inside bg.
    static constexpr std::string_view UseTimesRect = "info_total_content_rect/info_content_rect/use_times_rect";
    static constexpr std::string_view UseTimesDesc =
        "info_total_content_rect/info_content_rect/use_times_rect/use_times_desc_tmpu";
    static constexpr std::string_view UseTimes =
        "info_total_content_rect/info_content_rect/use_times_rect/bg/use_times_tmpu";
    static constexpr std::string_view UseTimeRect = "info_total_content_rect/info_content_rect/use_time_rect";
    static constexpr std::string_view UseTimeDesc =
        "info_total_content_rect/info_content_rect/use_time_rect/use_time_desc_tmpu";
    static constexpr std::string_view UseTime =
        "info_total_content_rect/info_content_rect/use_time_rect/bg/use_time_tmpu";
    static constexpr std::string_view BoosterTimeRect = "info_total_content_rect/info_content_rect/booster_time_rect";
    static constexpr std::string_view BoosterTimeDesc =
        "info_total_content_rect/info_content_rect/booster_time_rect/booster_time_desc_tmpu";
    static constexpr std::string_view BoosterTime =
        "info_total_content_rect/info_content_rect/booster_time_rect/bg/booster_time_tmpu";
    // The captions from here on stand apart from the buttons that contain them. Renaming sell_btn,
    // for instance, means changing SellBtn above and SellText here.
    static constexpr std::string_view SellText = "info_total_content_rect/info_content_rect/sell_btn/sell_txt";
    static constexpr std::string_view UndoSellText =
        "info_total_content_rect/info_content_rect/undo_sell_btn/undo_sell_txt";
    static constexpr std::string_view CdAdText = "info_total_content_rect/info_content_rect/cd_ad_btn/cd_ad_txt";
    static constexpr std::string_view AdText = "info_total_content_rect/info_content_rect/ad_btn/ad_txt";
    static constexpr std::string_view BoxText =
        "info_total_content_rect/info_content_rect/box_btn_rect/box_btn/box_txt";
    static constexpr std::string_view SkipBubbleText =
        "info_total_content_rect/info_content_rect/skip_bubble_btn/skip_bubble_txt";
};

// Icon and Count both lie inside main_cg, so Main covers the whole bound content of the node.
struct ShowPropChangeNodePaths {
    static constexpr std::string_view Main = "main_cg";
    static constexpr std::string_view Icon = "main_cg/icon_img";
    static constexpr std::string_view Count = "main_cg/count_tmpu";
};

struct GamePaths {
    static constexpr std::string_view Clouds = "clouds_rect";
    static constexpr std::string_view Top = "top_rect";
    static constexpr std::string_view TopStrip = "top_rect/top_sr";
    static constexpr std::string_view TopViewport = "top_rect/top_sr/viewport";
    // The content lies three levels below top_rect, through top_sr and viewport, and Orders is
    // inside it. Shop and Right are outside the strip, directly below top_rect.
    static constexpr std::string_view TopContent = "top_rect/top_sr/viewport/top_content_rect";
    static constexpr std::string_view Orders = "top_rect/top_sr/viewport/top_content_rect/orders_rect";
    static constexpr std::string_view Shop = "top_rect/shop_btn";
    static constexpr std::string_view ShopNotify = "top_rect/shop_btn/shop_notify_go";
    static constexpr std::string_view Right = "top_rect/right_rect";
    static constexpr std::string_view DailyGift = "top_rect/right_rect/daily_gift_btn";
    static constexpr std::string_view DailyGiftText = "top_rect/right_rect/daily_gift_btn/daily_gift_txt";
    // The same gift entries have other places in MainPaths: there newbie_gift_btn is below
    // left_rect and daily_gift_btn below a top-level right_rect. The caption parts differ too, so
    // the two structs cannot stand in for each other.
    static constexpr std::string_view NewbieGift = "top_rect/right_rect/newbie_gift_btn";
    static constexpr std::string_view NewbieGiftText = "top_rect/right_rect/newbie_gift_btn/name_bg/newbie_gift_tmpu";
    static constexpr std::string_view Bottom = "bottom_rect";
    static constexpr std::string_view Bag = "bottom_rect/bag_btn";
    static constexpr std::string_view BagHint = "bottom_rect/bag_btn/bag_hint_go";
    static constexpr std::string_view BagEffect = "bottom_rect/bag_btn/bag_effect_rect";
    static constexpr std::string_view BagLbPos = "bottom_rect/bag_btn/bag_lb_pos_rect";
    static constexpr std::string_view Info = "bottom_rect/info_rect";
    static constexpr std::string_view Map = "bottom_rect/map_btn";
    static constexpr std::string_view TaskHintPos = "bottom_rect/map_btn/task_hint_pos_rect";
    static constexpr std::string_view Editor = "bottom_rect/editor_btn";
    static constexpr std::string_view Show = "show_rect";
    static constexpr std::string_view ShowTxt = "show_txt_rect";
    static constexpr std::string_view ShopText = "top_rect/shop_btn/label_txt";
    static constexpr std::string_view BagText = "bottom_rect/bag_btn/label_txt";
    static constexpr std::string_view MapText = "bottom_rect/map_btn/label_txt";
    static constexpr std::string_view EditorText = "bottom_rect/editor_btn/label_txt";
};

struct GameLoadingPaths {
    static constexpr std::string_view Block = "block_img";
};

// Reuses names from GamePaths, such as Top, Right, Shop and DailyGift, partly with other paths.
// Shop, for example, is bottom_rect/bottom_shop_rect/shop_btn here and top_rect/shop_btn there.
struct MainPaths {
    static constexpr std::string_view Top = "top_rect";
    static constexpr std::string_view Setting = "top_rect/setting_btn";
    static constexpr std::string_view Bottom = "bottom_rect";
    static constexpr std::string_view Play = "bottom_rect/play_btn";
    static constexpr std::string_view PlayText = "bottom_rect/play_btn/play_tmpu";
    static constexpr std::string_view BottomFunc = "bottom_rect/bottom_func_rect";
    static constexpr std::string_view Book = "bottom_rect/bottom_func_rect/book_btn";
    static constexpr std::string_view BookNotify = "bottom_rect/bottom_func_rect/book_btn/book_notify_go";
    // Lies in bottom_shop_rect, beside BottomFunc rather than inside it, so acting on BottomFunc
    // reaches Book but not Shop.
    static constexpr std::string_view Shop = "bottom_rect/bottom_shop_rect/shop_btn";
    static constexpr std::string_view ShopText = "bottom_rect/bottom_shop_rect/shop_btn/label_txt";
    static constexpr std::string_view Left = "left_rect";
    static constexpr std::string_view CopyLevel = "left_rect/copy_level_btn";
    static constexpr std::string_view EndlessTreasureRect = "left_rect/endless_treasure_rect";
    static constexpr std::string_view EndlessTreasure = "left_rect/endless_treasure_rect/endless_treasure_btn";
    static constexpr std::string_view EndlessTreasureText =
        "left_rect/endless_treasure_rect/endless_treasure_btn/endless_treasure_txt";
    static constexpr std::string_view NewbieGift = "left_rect/newbie_gift_btn";
    static constexpr std::string_view NewbieGiftText = "left_rect/newbie_gift_btn/desc_bg/newbie_gift_desc_tmpu";
    static constexpr std::string_view LimitBoosterGift = "left_rect/limit_booster_gift_btn";
    static constexpr std::string_view LimitBoosterGiftText =
        "left_rect/limit_booster_gift_btn/desc_bg/limit_booster_desc_tmpu";
    static constexpr std::string_view Right = "right_rect";
    static constexpr std::string_view DailyGift = "right_rect/daily_gift_btn";
    static constexpr std::string_view DailyGiftText = "right_rect/daily_gift_btn/daily_gift_desc_txt";
    static constexpr std::string_view EnergyGift = "right_rect/energy_gift_btn";
    static constexpr std::string_view EnergyGiftText = "right_rect/energy_gift_btn/energy_gift_txt";
    static constexpr std::string_view DiamondGift = "right_rect/diamond_gift_btn";
    static constexpr std::string_view DiamondGiftText = "right_rect/diamond_gift_btn/desc_bg/diamond_gift_desc_tmpu";
    // The captions of the buttons that carry only a picture in the layout above.
    static constexpr std::string_view BookText = "bottom_rect/bottom_func_rect/book_btn/label_txt";
    static constexpr std::string_view CopyLevelText = "left_rect/copy_level_btn/label_txt";
};

// Built like UpgradeWidgetPaths, with the count inside countbg in both, but the picture is called
// entity_img here and icon_img there.
struct CacheWidgetPaths {
    static constexpr std::string_view Cache = "cache_rect";
    static constexpr std::string_view EntityImg = "cache_rect/entity_img";
    static constexpr std::string_view Count = "cache_rect/countbg/count_tmpu";
};

struct UpgradeWidgetPaths {
    static constexpr std::string_view Upgrade = "upgrade_rect";
    static constexpr std::string_view Icon = "upgrade_rect/icon_img";
    static constexpr std::string_view Count = "upgrade_rect/countbg/count_tmpu";
};

// The two faces are separate elements inside bg, so showing one does not hide the other. TimeLeft
// is below flag and belongs to neither face.
struct GiftEntryPaths {
    static constexpr std::string_view NewbieFace = "bg/newbie_gift_go";
    static constexpr std::string_view DiamondFace = "bg/diamond_gift_go";
    static constexpr std::string_view TimeLeft = "flag/time_left_tmpu";
};

// Count is a direct child of the root here, unlike in the cache and upgrade widgets, where countbg
// lies in between.
struct CommonPropConfigPaths {
    static constexpr std::string_view Icon = "entity_img";
    static constexpr std::string_view Info = "info_btn";
    static constexpr std::string_view Count = "count_tmpu";
};

struct BuildingCostPaths {
    static constexpr std::string_view Icon = "prop_img";
    static constexpr std::string_view Count = "cost_count_bg/cost_count_tmpu";
    static constexpr std::string_view Fill = "cost_pro";
};

// The bubble holds two panels, info_rect and finish_rect, each with its own title, close button
// and message button. Anything done to one panel, such as setting a title or wiring a tap, has to
// be done for the other separately.
struct BuildingInfoPaths {
    static constexpr std::string_view Pos = "pos_rect";
    static constexpr std::string_view Bubble = "pos_rect/bubble_rect";
    static constexpr std::string_view Info = "pos_rect/bubble_rect/info_rect";
    static constexpr std::string_view Title = "pos_rect/bubble_rect/info_rect/tittle/tittle_tmpu";
    static constexpr std::string_view Close = "pos_rect/bubble_rect/info_rect/tittle/close_btn";
    static constexpr std::string_view Upgrade = "pos_rect/bubble_rect/info_rect/upgrade_rect";
    static constexpr std::string_view Level = "pos_rect/bubble_rect/info_rect/upgrade_rect/level_bg/level_tmpu";
    static constexpr std::string_view Awards = "pos_rect/bubble_rect/info_rect/upgrade_rect/awards_rect";
    static constexpr std::string_view AwardDesc =
        "pos_rect/bubble_rect/info_rect/upgrade_rect/awards_rect/award_desc_tmpu";
    // Seven levels deep, so a rename at any of them breaks it. StageText is a sibling inside
    // stage_pro_bg, not a child of the fill, and is addressed independently of it.
    static constexpr std::string_view StageFill =
        "pos_rect/bubble_rect/info_rect/upgrade_rect/awards_rect/stage_pro_bg/stage_pro";
    static constexpr std::string_view StageText =
        "pos_rect/bubble_rect/info_rect/upgrade_rect/awards_rect/stage_pro_bg/stage_pro_tmpu";
    static constexpr std::string_view AwardPos =
        "pos_rect/bubble_rect/info_rect/upgrade_rect/awards_rect/upgrade_awards_pos_rect";
    static constexpr std::string_view CostDesc = "pos_rect/bubble_rect/info_rect/upgrade_rect/cost_desc_tmpu";
    static constexpr std::string_view Costs = "pos_rect/bubble_rect/info_rect/upgrade_rect/cost_rect";
    // The enabled and disabled forms are two sibling buttons with their own captions. A change of
    // state has to set both elements, and a new caption is needed on UpgradeText and DisabledText
    // alike.
    static constexpr std::string_view UpgradeBtn = "pos_rect/bubble_rect/info_rect/upgrade_rect/upgrade_btn";
    static constexpr std::string_view UpgradeText =
        "pos_rect/bubble_rect/info_rect/upgrade_rect/upgrade_btn/upgrade_tmpu";
    static constexpr std::string_view DisabledBtn = "pos_rect/bubble_rect/info_rect/upgrade_rect/upgrade_disable_btn";
    static constexpr std::string_view DisabledText =
        "pos_rect/bubble_rect/info_rect/upgrade_rect/upgrade_disable_btn/upgrade_disable_tmpu";
    // One button with two child faces, in contrast to the upgrade pair above: the tap is wired
    // once, and the state is shown by setting MsgNormal and MsgDisabled. FinishMsgBtn is built the
    // same way.
    static constexpr std::string_view MsgBtn = "pos_rect/bubble_rect/info_rect/normal_msg_btn";
    static constexpr std::string_view MsgNormal = "pos_rect/bubble_rect/info_rect/normal_msg_btn/normal_msg_normal_go";
    static constexpr std::string_view MsgDisabled =
        "pos_rect/bubble_rect/info_rect/normal_msg_btn/normal_msg_disable_go";
    static constexpr std::string_view Finish = "pos_rect/bubble_rect/finish_rect";
    static constexpr std::string_view FinishTitle = "pos_rect/bubble_rect/finish_rect/tittle/finish_tittle_tmpu";
    static constexpr std::string_view FinishClose = "pos_rect/bubble_rect/finish_rect/tittle/finish_close_btn";
    static constexpr std::string_view FinishDesc = "pos_rect/bubble_rect/finish_rect/finish_desc_tmpu";
    static constexpr std::string_view FinishMsgBtn = "pos_rect/bubble_rect/finish_rect/finish_msg_btn";
    static constexpr std::string_view FinishMsgNormal =
        "pos_rect/bubble_rect/finish_rect/finish_msg_btn/finish_msg_normal_go";
    static constexpr std::string_view FinishMsgDisabled =
        "pos_rect/bubble_rect/finish_rect/finish_msg_btn/finish_msg_disable_go";
    // Outside pos_rect, so moving or hiding Pos or Bubble does not address it.
    static constexpr std::string_view Duck = "duck_pos_rect";
};

// top_rect and bottom_rect occur only as parts of longer paths here. The two effect positions are
// outside both of them, at the top level.
struct BuildingFinishPaths {
    static constexpr std::string_view Mask = "mask_pos_rect";
    static constexpr std::string_view TopMask = "mask_pos_rect/top_mask_rect";
    static constexpr std::string_view BottomMask = "mask_pos_rect/bottom_mask_rect";
    static constexpr std::string_view Balloon = "top_rect/balloon_sg";
    static constexpr std::string_view Title = "top_rect/tittle_rect";
    static constexpr std::string_view TitleText = "top_rect/tittle_rect/tittle_tmpu";
    // Names bottom_pos_rect, one level below bottom_rect, whereas Bottom in GamePaths and
    // MainPaths is bottom_rect itself.
    static constexpr std::string_view Bottom = "bottom_rect/bottom_pos_rect";
    static constexpr std::string_view Confirm = "bottom_rect/bottom_pos_rect/confirm_btn";
    static constexpr std::string_view ConfirmText = "bottom_rect/bottom_pos_rect/confirm_btn/confirm_tmpu";
    static constexpr std::string_view TopEffect = "ui_top_effect_pos_rect";
    static constexpr std::string_view BottomEffect = "ui_bottom_effect_pos_rect";
};

} // namespace Game
