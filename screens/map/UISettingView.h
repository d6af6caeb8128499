#pragma once
// The settings window, opened from the map's settings button: switches for music and sound (kept in the save
// store and applied at once to what plays), buttons to rate the game, mail support, pick the language and read
// the privacy policy, small tappable texts that clear the data, open the privacy page and the terms page, the
// game's version and this installation's identifier. A tap outside the window, its close button or the back key
// closes it.
//
//   UIMgr::Instance().Open(UIId::Setting);
//
// Clearing the data asks first: the clear text opens the clear data question (UIClearDataView with the
// argument Setting), whose confirm wipes the data and quits and whose cancel keeps everything. The addresses
// come from the link settings (LinkSettings.h), never from a text. A third switch row (shake) is made and kept
// hidden. In a build with the development tools the hidden entry in the corner opens the testers' screen on the
// 8th quick tap and closes this window; elsewhere it is hidden.
#include "engine/anim/Routine.h"
#include "engine/base/Signal.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

class UICommonSwitchWithDesc;

struct SettingPaths {
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Title = "main_rect/tittle/tittle_tmpu";
    static constexpr std::string_view Close = "main_rect/tittle/close_btn";
    static constexpr std::string_view Switches = "main_rect/func_rect";
    static constexpr std::string_view Rate = "main_rect/btns/rate_btn";
    static constexpr std::string_view RateText = "main_rect/btns/rate_btn/rate_tmpu";
    static constexpr std::string_view Contact = "main_rect/btns/contact_btn";
    static constexpr std::string_view ContactText = "main_rect/btns/contact_btn/contact_tmpu";
    static constexpr std::string_view Language = "main_rect/btns/language_btn";
    static constexpr std::string_view LanguageText = "main_rect/btns/language_btn/language_tmpu";
    static constexpr std::string_view PrivacyButton = "main_rect/btns/privacy_polocy_btn";
    static constexpr std::string_view PrivacyButtonText = "main_rect/btns/privacy_polocy_btn/privacy_polocy_tmpu";
    static constexpr std::string_view ClearCache = "main_rect/clear_cache_txt";
    static constexpr std::string_view Privacy = "main_rect/privacy_txt";
    static constexpr std::string_view Terms = "main_rect/terms_txt";
    static constexpr std::string_view Version = "main_rect/version_tmpu";
    static constexpr std::string_view UserIdRect = "main_rect/user_id_rect";
    static constexpr std::string_view UserId = "main_rect/user_id_rect/user_id_tmpu";
    static constexpr std::string_view Copy = "main_rect/user_id_rect/copy_btn";
    static constexpr std::string_view Debug = "debug_btn";
};

class UISettingViewBinding : public UIViewBase {
public:
    Engine::Node* Backdrop();
    Engine::UiRect* MainRect();
    Engine::Label* TitleTxt();
    Engine::Button* CloseBtn();
    Engine::Node* SwitchHolder();
    Engine::Button* RateBtn();
    Engine::Label* RateTxt();
    Engine::Button* ContactBtn();
    Engine::Label* ContactTxt();
    Engine::Button* LanguageBtn();
    Engine::Label* LanguageTxt();
    Engine::Button* PrivacyBtn();
    Engine::Label* PrivacyBtnTxt();
    Engine::Label* ClearCacheTxt();
    Engine::Label* PrivacyTxt();
    Engine::Label* TermsTxt();
    Engine::Label* VersionTxt();
    Engine::Label* UserIdTxt();
    Engine::UiRect* CopyRect();
    Engine::Node* DebugEntry();

    void Bind() override;
    void Unbind() override;

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::Node> backdrop, switchHolder, debugEntry;
    Engine::Ref<Engine::UiRect> mainRect, copyRect;
    Engine::Ref<Engine::Label> titleTxt, rateTxt, contactTxt, languageTxt, privacyBtnTxt, clearCacheTxt, privacyTxt,
        termsTxt, versionTxt, userIdTxt;
    Engine::Ref<Engine::Button> closeBtn, rateBtn, contactBtn, languageBtn, privacyBtn;
};

class UISettingView : public UISettingViewBinding {
public:
    static constexpr const char* TitleKey = "SettingTittle";
    static constexpr const char* MusicKey = "Music";
    static constexpr const char* SoundKey = "Sound";
    static constexpr const char* ShakeKey = "Shake";
    static constexpr const char* ContactKey = "ContactBtnDesc";
    static constexpr const char* RateKey = "RateBtnDesc";
    static constexpr const char* PrivacyButtonKey = "PrivatePolocyBtnDesc";
    static constexpr const char* LanguageKey = "LanguageBtnDesc";
    static constexpr const char* ClearCacheKey = "ClearCache";
    static constexpr const char* PrivacyKey = "Privacy";
    static constexpr const char* TermsKey = "SettingTerms";
    // The widest a tappable text of the bottom line may grow, and its height.
    static constexpr float LinkTextMaxWidth = 250;
    static constexpr float LinkTextHeight = 40;

    static std::span<const UIBoundTemplate> BoundTemplates();

    UICommonSwitchWithDesc* MusicRow() const { return musicRow.Get(); }
    UICommonSwitchWithDesc* SoundRow() const { return soundRow.Get(); }
    UICommonSwitchWithDesc* ShakeRow() const { return shakeRow.Get(); }

    void OnCloseClick();
    void OnBackgroundClick();
    // Each switch flips its stored flag, applies it to what plays and shows the new state.
    void OnMusicClick();
    void OnSoundClick();
    void OnShakeClick();
    void OnRateClick();
    // The support mail of the link settings.
    void OnContactClick();
    // The privacy page (the button and the text), the terms page (the text).
    void OnPrivacyClick();
    void OnTermsClick();
    // This window makes way for the language screen (Args(UIId::Setting)) with the backdrop kept up.
    void OnLanguageClick();
    // Opens the clear data question over this window.
    void OnClearCacheClick();

    void RefreshMusicSwitch();
    void RefreshSoundSwitch();
    void RefreshShakeSwitch();

    void OnCreate() override;
    void RefreshTexts() override;
    void OnShow() override;
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;

private:
    UICommonSwitchWithDesc* MakeRow(std::string key);
    // The identifier's text at its own width, the copy button beside it, the pair centred.
    void LayOutUserId();
    // The tappable texts of the bottom line side by side, the line centred.
    void LayOutLinks();
    Engine::Routine SwitchToLanguage();

    Engine::Ref<UICommonSwitchWithDesc> musicRow, soundRow, shakeRow;
    Engine::Subscription closeSub, rateSub, contactSub, languageSub, privacyBtnSub, debugSub;
    std::vector<Engine::Subscription> rowSubs;
};

class UISettingController : public UIController<UISettingView> {
public:
    // While the clear data question is open over the window the back key does nothing: the question is answered
    // by its buttons, and the window stays under it.
    bool OnBack(UIId uiid) override;
};

} // namespace Game
