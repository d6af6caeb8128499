/*
 * Finds the settings window's elements, builds its switch rows, wires the taps and lays out the
 * texts whose widths vary. Bind stores the root, and the accessors look elements up under it on
 * first use and keep them until Unbind. OnCreate makes the rows before it wires them; RefreshTexts
 * and OnShow then fill in the texts, switch states, version and identifier. A switch tap goes one
 * way: the stored flag flips, the sound manager is told where sound is concerned, and the switch
 * is redrawn from the resulting state. Moving to the language screen is a routine that goes on
 * after this window has closed.
 */
#include "screens/map/UISettingView.h"

#include "core/Log.h"
#include "core/RoutineTask.h"
#include "core/SaveMgr.h"
#include "core/SoundMgr.h"
#include "engine/app/Context.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "fmt/format.h"
#include "systems/services/InstallationId.h"
#include "systems/services/LinkSettings.h"
#include "systems/services/NativeBridges.h"
#include "ui/GameUtil.h"
#include "ui/UICommonSwitch.h"
#include "ui/UIDebugView.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"
#include "ui/ZEventListener.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace Game {

namespace {

// Pairs the paths of SettingPaths with the kind of element expected there. The accessors below use
// the same paths, so a path and its element type have to be changed in both places.
constexpr UIBinding kBindings[] = {
    {SettingPaths::Backdrop, "Image"},
    {SettingPaths::Main, ""},
    {SettingPaths::Title, "Label"},
    {SettingPaths::Close, "Button"},
    {SettingPaths::Switches, ""},
    {SettingPaths::Rate, "Button"},
    {SettingPaths::RateText, "Label"},
    {SettingPaths::Contact, "Button"},
    {SettingPaths::ContactText, "Label"},
    {SettingPaths::Language, "Button"},
    {SettingPaths::LanguageText, "Label"},
    {SettingPaths::PrivacyButton, "Button"},
    {SettingPaths::PrivacyButtonText, "Label"},
    {SettingPaths::ClearCache, "Label"},
    {SettingPaths::Privacy, "Label"},
    {SettingPaths::Terms, "Label"},
    {SettingPaths::Version, "Label"},
    {SettingPaths::UserIdRect, ""},
    {SettingPaths::UserId, "Label"},
    {SettingPaths::Copy, "Button"},
    {SettingPaths::Debug, "UIDebugTapEntry"},
};

// Has static storage, so the span returned by BoundTemplates stays valid for the whole run.
const std::array kTemplates = {UIBoundTemplate{"UI_SETTING", kBindings}};

// Flips a 0/1 flag of the save store; the new value.
bool Flip(PlayerDataKey key) {
    // Any non-zero value counts as set: 0 becomes 1 and returns true, while 1 (or 5) becomes 0 and
    // returns false.
    const bool on = SaveMgr::GetInt(key) == 0;
    SaveMgr::SetInt(key, on ? 1 : 0);
    return on;
}

// A tappable element: a click listener on its node.
void OnClick(Engine::Node* node, std::function<void()> action) {
    // The action is assigned, not added, so a second call for the same node replaces the first
    // action.
    if (ZEventListener* listener = ZEventListener::Get(node)) listener->OnClick = std::move(action);
}
void OnClick(Engine::Component* element, std::function<void()> action) {
    OnClick(element ? element->GetNode() : nullptr, std::move(action));
}

// The text's own width, at most max, and the given height.
void FitWidth(Engine::Label* label, float max, float height) {
    // With max 250 and height 40, a text measuring 180 gets a 180 x 40 box and one measuring 320
    // gets 250 x 40. A missing label or rect is left alone.
    Engine::UiRect* rect = label ? label->GetNode()->Get<Engine::UiRect>() : nullptr;
    if (!rect) return;
    // Measured in the widest box: a text fitted into the box of the last language would keep its smaller size.
    rect->SetSize({max, height});
    rect->SetSize({std::min(label->MeasuredWidth(), max), height});
}

} // namespace

// --- binding ---

void UISettingViewBinding::Bind() {
    // Nothing is searched for here; each accessor does its own lookup when first called, so root
    // must be set before any of them is used.
    root = GetNode();
}

// Drops root and every cached element together, so that after the next Bind the accessors search
// under the new root instead of returning elements of the old one. A newly added cached field has
// to be reset here too.
void UISettingViewBinding::Unbind() {
    root.Reset();
    backdrop.Reset();
    switchHolder.Reset();
    debugEntry.Reset();
    mainRect.Reset();
    copyRect.Reset();
    for (auto* ref : {&titleTxt, &rateTxt, &contactTxt, &languageTxt, &privacyBtnTxt, &clearCacheTxt, &privacyTxt,
                      &termsTxt, &versionTxt, &userIdTxt})
        ref->Reset();
    for (auto* ref : {&closeBtn, &rateBtn, &contactBtn, &languageBtn, &privacyBtn})
        ref->Reset();
}

// Searches only while the cached reference is empty, so a search that found nothing is repeated on
// the next call.
Engine::Node* UISettingViewBinding::Backdrop() {
    if (!backdrop) backdrop = UIBindings::Find(root.Get(), SettingPaths::Backdrop);
    return backdrop.Get();
}
Engine::UiRect* UISettingViewBinding::MainRect() {
    return UIBindings::Element(root, mainRect, SettingPaths::Main);
}
Engine::Label* UISettingViewBinding::TitleTxt() {
    return UIBindings::Element(root, titleTxt, SettingPaths::Title);
}
Engine::Button* UISettingViewBinding::CloseBtn() {
    return UIBindings::Element(root, closeBtn, SettingPaths::Close);
}
Engine::Node* UISettingViewBinding::SwitchHolder() {
    if (!switchHolder) switchHolder = UIBindings::Find(root.Get(), SettingPaths::Switches);
    return switchHolder.Get();
}
Engine::Button* UISettingViewBinding::RateBtn() {
    return UIBindings::Element(root, rateBtn, SettingPaths::Rate);
}
Engine::Label* UISettingViewBinding::RateTxt() {
    return UIBindings::Element(root, rateTxt, SettingPaths::RateText);
}
Engine::Button* UISettingViewBinding::ContactBtn() {
    return UIBindings::Element(root, contactBtn, SettingPaths::Contact);
}
Engine::Label* UISettingViewBinding::ContactTxt() {
    return UIBindings::Element(root, contactTxt, SettingPaths::ContactText);
}
Engine::Button* UISettingViewBinding::LanguageBtn() {
    return UIBindings::Element(root, languageBtn, SettingPaths::Language);
}
Engine::Label* UISettingViewBinding::LanguageTxt() {
    return UIBindings::Element(root, languageTxt, SettingPaths::LanguageText);
}
Engine::Button* UISettingViewBinding::PrivacyBtn() {
    return UIBindings::Element(root, privacyBtn, SettingPaths::PrivacyButton);
}
Engine::Label* UISettingViewBinding::PrivacyBtnTxt() {
    return UIBindings::Element(root, privacyBtnTxt, SettingPaths::PrivacyButtonText);
}
Engine::Label* UISettingViewBinding::ClearCacheTxt() {
    return UIBindings::Element(root, clearCacheTxt, SettingPaths::ClearCache);
}
Engine::Label* UISettingViewBinding::PrivacyTxt() {
    return UIBindings::Element(root, privacyTxt, SettingPaths::Privacy);
}
Engine::Label* UISettingViewBinding::TermsTxt() {
    return UIBindings::Element(root, termsTxt, SettingPaths::Terms);
}
Engine::Label* UISettingViewBinding::VersionTxt() {
    return UIBindings::Element(root, versionTxt, SettingPaths::Version);
}
Engine::Label* UISettingViewBinding::UserIdTxt() {
    return UIBindings::Element(root, userIdTxt, SettingPaths::UserId);
}
// The copy button is fetched as a rect because LayOutUserId needs its width and moves it beside
// the identifier.
Engine::UiRect* UISettingViewBinding::CopyRect() {
    return UIBindings::Element(root, copyRect, SettingPaths::Copy);
}
Engine::Node* UISettingViewBinding::DebugEntry() {
    if (!debugEntry) debugEntry = UIBindings::Find(root.Get(), SettingPaths::Debug);
    return debugEntry.Get();
}

// --- the screen ---

std::span<const UIBoundTemplate> UISettingView::BoundTemplates() {
    return kTemplates;
}

// Returns null when the holder is missing or the template can't be spawned; the callers and
// refresh methods check for a missing row, so the window works without it.
UICommonSwitchWithDesc* UISettingView::MakeRow(std::string key) {
    Engine::Node* holder = SwitchHolder();
    if (!holder) return nullptr;
    Engine::Node* made = Engine::Ctx().templates->Spawn(UICommonSwitchWithDesc::Template, holder);
    if (!made) return nullptr;
    // Puts the whole spawned row, children included, on the layer of its holder.
    made->SetLayerRecursive(holder->Layer());
    auto* row = made->GetOrAdd<UICommonSwitchWithDesc>();
    row->Init(std::move(key));
    // The switch is the row's tap target.
    if (UICommonSwitch* toggle = row->Switch()) toggle->GetNode()->GetOrAdd<Engine::Button>();
    return row;
}

void UISettingView::OnCreate() {
    // Stacked from the top of their holder by its layout group.
    musicRow = MakeRow(MusicKey);
    soundRow = MakeRow(SoundKey);
    shakeRow = MakeRow(ShakeKey);
    // Only hidden: the row is still wired, localised and refreshed with the other two.
    UIBindings::SetShown(shakeRow.Get(), false);

    // The handlers capture this, so the tap subscriptions are made with the token of this view's
    // life.
    const Engine::LifetimeToken token = Life().Token();
    // The backdrop and the tappable texts are bound as a plain node and labels, not buttons, so
    // they take a click listener where the buttons use OnTap.
    OnClick(Backdrop(), [this] { OnBackgroundClick(); });
    closeSub = UIBindings::OnTap(CloseBtn(), token, [this] { OnCloseClick(); });
    rateSub = UIBindings::OnTap(RateBtn(), token, [this] { OnRateClick(); });
    contactSub = UIBindings::OnTap(ContactBtn(), token, [this] { OnContactClick(); });
    languageSub = UIBindings::OnTap(LanguageBtn(), token, [this] { OnLanguageClick(); });
    privacyBtnSub = UIBindings::OnTap(PrivacyBtn(), token, [this] { OnPrivacyClick(); });
    OnClick(PrivacyTxt(), [this] { OnPrivacyClick(); });
    OnClick(TermsTxt(), [this] { OnTermsClick(); });
    OnClick(ClearCacheTxt(), [this] { OnClearCacheClick(); });
    for (auto [row, action] : {std::pair{musicRow.Get(), &UISettingView::OnMusicClick},
                               std::pair{soundRow.Get(), &UISettingView::OnSoundClick},
                               std::pair{shakeRow.Get(), &UISettingView::OnShakeClick}})
        if (row) {
            // Get is enough here, since MakeRow has already added the button to the switch's node.
            auto* button = row->Switch() ? row->Switch()->GetNode()->Get<Engine::Button>() : nullptr;
            rowSubs.push_back(UIBindings::OnTap(button, token, [this, action] { (this->*action)(); }));
        }
    // The testers' way in (it hides itself in a release build); once it has opened their screen this window
    // makes way.
    if (Engine::Node* entry = DebugEntry())
        if (auto* tapEntry = entry->Get<UIDebugTapEntry>())
            debugSub = tapEntry->onOpened.Connect(token, [] { UIMgr::Instance().Close(UIId::Setting); });
}

// Translated links differ in width, so all three are refitted on each refresh, and LayOutLinks
// runs last because it reads the fitted sizes.
void UISettingView::RefreshTexts() {
    UIText::SetText(TitleTxt(), TitleKey);
    for (UICommonSwitchWithDesc* row : {musicRow.Get(), soundRow.Get(), shakeRow.Get()})
        if (row) row->LocaliseSwitch();
    UIText::SetText(ContactTxt(), ContactKey);
    UIText::SetText(RateTxt(), RateKey);
    UIText::SetText(PrivacyBtnTxt(), PrivacyButtonKey);
    UIText::SetText(LanguageTxt(), LanguageKey);
    for (auto [label, key] : {std::pair{ClearCacheTxt(), ClearCacheKey}, std::pair{PrivacyTxt(), PrivacyKey},
                              std::pair{TermsTxt(), TermsKey}}) {
        UIText::SetText(label, key, true);
        FitWidth(label, LinkTextMaxWidth, LinkTextHeight);
    }
    LayOutLinks();
}

// Switch states are read again at each showing, so they match whatever the flags have become since
// the last one.
void UISettingView::OnShow() {
    RefreshMusicSwitch();
    RefreshSoundSwitch();
    RefreshShakeSwitch();
    if (Engine::Label* version = VersionTxt()) version->SetText(VornikBridge::GetAppVersionName());
    LayOutUserId();
}

Engine::Routine UISettingView::PlayOpenAnim() {
    return GameUtil::PunchScaleRoutine(MainRect());
}

Engine::Routine UISettingView::PlayCloseAnim() {
    return GameUtil::EmptySequenceRoutine(MainRect());
}

void UISettingView::LayOutUserId() {
    Engine::Label* label = UserIdTxt();
    Engine::UiRect* labelRect = label ? label->GetNode()->Get<Engine::UiRect>() : nullptr;
    if (!labelRect) return;
    // Widened before measuring, so the width left from an earlier layout doesn't limit the new
    // text.
    labelRect->SetWidth(1000);
    label->SetText(fmt::format("ID:{0}", InstallationId::Get()));
    const float w = label->MeasuredWidth();
    labelRect->SetWidth(w);
    Engine::UiRect* copy = CopyRect();
    // Without a copy button c is 0, and the identifier is centred alone.
    const float c = copy ? copy->Size().x : 0;
    // Half the pair's width, subtracted to centre it. With w = 300 and c = 60, middle is 180: the
    // label's centre goes to -30 and the button's to 150, so the pair spans -180 to 180.
    const float middle = (w + c) / 2;
    labelRect->SetAnchorPos({w / 2 - middle, 0});
    if (copy) copy->SetAnchorPos({w + c / 2 - middle, 0});
}

void UISettingView::LayOutLinks() {
    // The tappable texts of the bottom line side by side at their own widths, the line centred.
    constexpr float gap = 36;
    // Missing labels are left out and so take up no gap.
    std::vector<Engine::UiRect*> rects;
    for (Engine::Label* label : {ClearCacheTxt(), PrivacyTxt(), TermsTxt()})
        if (Engine::UiRect* rect = label ? label->GetNode()->Get<Engine::UiRect>() : nullptr) rects.push_back(rect);
    float total = 0;
    for (Engine::UiRect* rect : rects)
        total += rect->Size().x;
    // n texts have n - 1 gaps. The empty case is tested first because size() is unsigned and 0 - 1
    // would wrap to a huge number.
    total += gap * static_cast<float>(rects.empty() ? 0 : rects.size() - 1);
    // Here x is the left edge of the next text. Widths 100, 150 and 200 give a total of 522, so x
    // starts at -261 and the centres land at -211, -50 and 161; the last text ends at 261.
    float x = -total / 2;
    for (Engine::UiRect* rect : rects) {
        const float w = rect->Size().x;
        rect->SetAnchorPosX(x + w / 2);
        x += w + gap;
    }
}

// The stored flags say muted or disabled while the switches say on, hence the negation here and in
// the two methods below.
void UISettingView::RefreshMusicSwitch() {
    if (UICommonSwitchWithDesc* row = musicRow.Get()) row->SetOn(!SoundMgr::Instance().IsMusicMuted());
}

void UISettingView::RefreshSoundSwitch() {
    if (UICommonSwitchWithDesc* row = soundRow.Get()) row->SetOn(!SoundMgr::Instance().IsSoundMuted());
}

void UISettingView::RefreshShakeSwitch() {
    if (UICommonSwitchWithDesc* row = shakeRow.Get()) row->SetOn(SaveMgr::GetInt(PlayerDataKey::DisableShake) == 0);
}

// --- taps ---

void UISettingView::OnCloseClick() {
    UISound::PlayClick();
    UIMgr::Instance().Close(UIId::Setting);
}

void UISettingView::OnBackgroundClick() {
    UIMgr::Instance().Close(UIId::Setting);
}

void UISettingView::OnMusicClick() {
    UISound::PlayClick();
    // The first argument picks music (true) or sound (false). With music playing, Flip stores 1
    // and returns true, the music is muted, and the refresh, which asks SoundMgr, shows the switch
    // off. The refresh must therefore come after SetMuted.
    SoundMgr::Instance().SetMuted(true, Flip(PlayerDataKey::MuteMusic));
    RefreshMusicSwitch();
}

void UISettingView::OnSoundClick() {
    UISound::PlayClick();
    SoundMgr::Instance().SetMuted(false, Flip(PlayerDataKey::MuteSound));
    RefreshSoundSwitch();
}

void UISettingView::OnShakeClick() {
    UISound::PlayClick();
    // No manager is told; the flag in the save store is the whole state, and the refresh reads it
    // back from there.
    Flip(PlayerDataKey::DisableShake);
    RefreshShakeSwitch();
}

void UISettingView::OnRateClick() {
    UISound::PlayClick();
    VornikBridge::RateApp();
}

void UISettingView::OnContactClick() {
    UISound::PlayClick();
    OpenLink(Link::SupportMail);
}

void UISettingView::OnPrivacyClick() {
    UISound::PlayClick();
    OpenLink(Link::PrivacyPolicy);
}

void UISettingView::OnTermsClick() {
    UISound::PlayClick();
    OpenLink(Link::Terms);
}

void UISettingView::OnLanguageClick() {
    UISound::PlayClick();
    // Run by RoutineTask and not by this view, because the routine closes this window and still
    // has steps to do afterwards.
    RoutineTask::Get()->Run(SwitchToLanguage());
}

Engine::Routine UISettingView::SwitchToLanguage() {
    UIMgr& ui = UIMgr::Instance();
    // The backdrop stays up, without fading out and in, while the language screen takes this window's place.
    const bool keep = UIMgr::IsAvailable(UIId::Language);
    // The earlier value is remembered and put back at the end, so a flag that was already true
    // stays true.
    const bool kept = ui.KeepBackdrop();
    if (keep) ui.KeepBackdrop() = true;
    // The keep flag must be set before this call, as closing is what would take the backdrop down.
    ui.Close(UIId::Setting);
    // The language screen opens only once this window is gone. From here on none of this view's
    // fields are read; keep it so, since the view is already closed.
    co_await GameUtil::WaitWhileOpen(UIId::Setting);
    const bool opened = UIMgr::Instance().Open(UIId::Language, Args(UIId::Setting));
    if (!keep) co_return;
    // Restored whether or not the screen opened, so later closes treat the backdrop as before. If
    // the opening failed, no window is left to use the kept backdrop, so it is hidden by hand.
    UIMgr::Instance().KeepBackdrop() = kept;
    if (UIViewRoot* viewRoot = UIViewRoot::Instance(); viewRoot && !opened) viewRoot->HideMask(false);
}

void UISettingView::OnClearCacheClick() {
    UIMgr::Instance().Open(UIId::ClearData, Args(UIId::Setting));
}

// --- controller ---

bool UISettingController::OnBack(UIId) {
    // True marks the key as used up. Otherwise false leaves it to the usual handling, which closes
    // the window.
    return UIMgr::Instance().IsOpen(UIId::ClearData);
}

} // namespace Game
