// The settings in the whole game, reached from the town map's settings button with the real pointer: the music
// and sound switches mute the mixer at once and are kept after a restart; the clear data question's cancel keeps
// everything and its confirm wipes the save folder and the preferences, so that the next start is a new
// player's; the links open only the addresses of the link settings; accepting the privacy policy is recorded and
// passed on.
#include "tests/app/SessionFixture.h"

#include "core/SaveMgr.h"
#include "core/SoundMgr.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/backend/headless/NullPlatform.h"
#include "engine/canvas/Label.h"
#include "engine/io/Files.h"
#include "engine/io/PrefStore.h"
#include "engine/platform/Platform.h"
#include "screens/map/UIMainView.h"
#include "screens/map/UIPrivacyPolocyView.h"
#include "screens/map/UISettingView.h"
#include "systems/services/AdMediationSdk.h"
#include "systems/services/LinkSettings.h"
#include "systems/services/desktop/SandboxAdverts.h"
#include "ui/UIClearDataView.h"
#include "ui/UICommonSwitch.h"
#include "ui/UIViewRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;
using Key = PlayerDataKey;

// Each test plays through a BoardScreenSession on the fixture's data folder. The folder outlives
// the session, so building a second session in the same test acts as a restart of the game. The
// static helpers reach the running game through its singletons and the session's context, so they
// need a live session. Taps go through TapOn, and their effects are read back from the saved
// values, the mixer's event list, the addresses the platform was asked to open and the open
// windows.
class SettingsInGameTest : public SessionFixture<> {
protected:
    SettingsInGameTest() : SessionFixture("merge-settings") {}

    static UIMgr& Ui() { return UIMgr::Instance(); }
    // The checks run in this order so that isBusy is read only from a controller that exists.
    static bool Ready(UIId id) { return Ui().IsOpen(id) && Ui().GetCtrl(id) && !Ui().GetCtrl(id)->isBusy; }
    static UISettingView* Settings() { return Ui().GetView<UISettingView>(UIId::Setting); }
    // Waits until nothing blocks the view root before it taps, as windows that open or close would
    // otherwise get in the way. A null element fails the test with a message instead of crashing
    // it, so callers may pass on what a lookup gave them. The two frames at the end let the tap
    // take effect before the caller checks anything.
    static void TapOn(BoardScreenSession& game, Engine::Component* element) {
        ASSERT_TRUE(game.RunUntil([] { return UIViewRoot::Instance()->BlockCount() == 0; }));
        ASSERT_NE(element, nullptr);
        ASSERT_TRUE(element->GetNode()->IsActiveInTree());
        ASSERT_TRUE(game.TapNode(element->GetNode()));
        game.Frames(2);
    }
    // From the board to the town, then its settings button.
    static void OpenSettings(BoardScreenSession& game) {
        ASSERT_TRUE(game.TapMapButton());
        // The town can be ready while the loading window is still open above it, so both
        // conditions are awaited before the button is tapped.
        ASSERT_TRUE(game.RunUntil([] { return Ready(UIId::Main) && !Ui().IsOpen(UIId::GameLoading); }));
        auto* town = Ui().GetView<UIMainView>(UIId::Main);
        ASSERT_NE(town, nullptr);
        TapOn(game, town->SettingBtn());
        ASSERT_TRUE(game.RunUntil([] { return Ready(UIId::Setting); }));
    }
    // Needs a session whose audio runs on the silent device, which keeps a list of its events and
    // a volume for each voice.
    static Engine::SilentAudioDevice& Mixer(BoardScreenSession& game) {
        return *dynamic_cast<Engine::SilentAudioDevice*>(game.Ctx().audio->Device());
    }
    // The volume the mixer has for the music now (-1: none plays).
    static float MusicVolume(BoardScreenSession& game) {
        SoundObject* music = SoundMgr::Instance().FindMusicPlayer();
        if (!music || !music->Source()) return -1;
        const auto& events = Mixer(game).Events();
        // Walks back from the newest event and takes the last looped sound started as the music.
        // It asks for that voice's volume now, not the one it started with, because the switch
        // changes the volume while the theme plays. A muted theme gives 0, which keeps it apart
        // from the -1 for no music.
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->kind == Engine::AudioEventKind::Play && it->loop) return Mixer(game).VoiceVolume(it->voice);
        return -1;
    }
    // The volume of the last effect the mixer was asked to start.
    static float LastEffectVolume(BoardScreenSession& game) {
        const auto& events = Mixer(game).Events();
        // An effect is judged by the volume it was started with, so a click made before a mute
        // keeps its old value. The result is -1 if no effect was started yet.
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->kind == Engine::AudioEventKind::Play && !it->loop) return it->value;
        return -1;
    }
    // Lists the addresses in the order they were asked for. The reference belongs to the session's
    // platform backend, so it must not be kept beyond the session.
    static const std::vector<std::string>& OpenedUrls(BoardScreenSession& game) {
        return dynamic_cast<Engine::NullPlatform*>(game.Ctx().platform->Backend())->OpenedUrls();
    }
    // Passes a missing row on as null, which TapOn then reports.
    static Engine::Component* SwitchOf(UICommonSwitchWithDesc* row) { return row ? row->Switch() : nullptr; }
};

TEST_F(SettingsInGameTest, TheSwitchesMuteTheMixerAtOnceAndAreKeptAfterARestart) {
    {
        // The block ends this session before the next one is built on the same folder; that is the
        // restart.
        BoardScreenSession game(Options());
        ASSERT_TRUE(game.Ready());
        OpenSettings(game);
        UISettingView* view = Settings();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->MusicRow()->Switch()->IsOn());
        EXPECT_GT(MusicVolume(game), 0) << "the theme plays";

        TapOn(game, SwitchOf(view->MusicRow()));
        EXPECT_EQ(SaveMgr::GetInt(Key::MuteMusic), 1);
        EXPECT_FALSE(view->MusicRow()->Switch()->IsOn());
        EXPECT_FLOAT_EQ(MusicVolume(game), 0);
        // This has to come before the sound switch is tapped: it shows that muting the music
        // leaves the effects alone.
        EXPECT_GT(LastEffectVolume(game), 0) << "the click still sounds";

        TapOn(game, SwitchOf(view->SoundRow()));
        EXPECT_EQ(SaveMgr::GetInt(Key::MuteSound), 1);
        // Closing the window gives a new click, started after the mute, for the check below.
        TapOn(game, view->CloseBtn());
        EXPECT_FLOAT_EQ(LastEffectVolume(game), 0) << "the close button's click is silent";
    }
    BoardScreenSession game(Options());
    ASSERT_TRUE(game.Ready());
    EXPECT_EQ(SaveMgr::GetInt(Key::MuteMusic), 1);
    EXPECT_EQ(SaveMgr::GetInt(Key::MuteSound), 1);
    // The expected value is 0 and not -1: the theme does play, only without volume, so the switch
    // can bring it back further down.
    EXPECT_FLOAT_EQ(MusicVolume(game), 0) << "the theme starts muted";
    OpenSettings(game);
    UISettingView* view = Settings();
    EXPECT_FALSE(view->MusicRow()->Switch()->IsOn());
    EXPECT_FALSE(view->SoundRow()->Switch()->IsOn());
    TapOn(game, SwitchOf(view->MusicRow()));
    EXPECT_GT(MusicVolume(game), 0) << "switched on again, the theme is heard";
}

TEST_F(SettingsInGameTest, ClearingTheDataAsksCancelKeepsEverythingAndConfirmStartsANewPlayer) {
    // Kept outside the block, because the last session compares its coins with it.
    int newPlayerCoins = 0;
    {
        BoardScreenSession game(Options());
        ASSERT_TRUE(game.Ready());
        newPlayerCoins = PropMgr::Instance().GetProp(ResourceType::Money);
        // The added coins and the mute make this player differ from a new one; otherwise neither
        // the cancel nor the wipe could be told from doing nothing.
        PropMgr::Instance().AddProp(ResourceType::Money, 777, PropChangeReason::None, false, false);
        SaveMgr::SetInt(Key::MuteMusic, 1);
        OpenSettings(game);
        UISettingView* view = Settings();
        ASSERT_NE(view, nullptr);
        const std::string id = SaveMgr::GetString(Key::InstallId);

        TapOn(game, view->ClearCacheTxt());
        ASSERT_TRUE(game.RunUntil([] { return Ready(UIId::ClearData); }));
        auto* dialog = Ui().GetView<UIClearDataView>(UIId::ClearData);
        ASSERT_NE(dialog, nullptr);
        TapOn(game, dialog->CancelBtn());
        ASSERT_TRUE(game.RunUntil([] { return !Ui().IsOpen(UIId::ClearData); }));
        EXPECT_TRUE(Ui().IsOpen(UIId::Setting));
        EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Money), newPlayerCoins + 777);
        EXPECT_EQ(SaveMgr::GetString(Key::InstallId), id);
        EXPECT_FALSE(game.Ctx().platform->QuitRequested());
        // A few more frames, so that a wipe put off to a later frame would be noticed too.
        game.Frames(5);
        EXPECT_TRUE(fs::exists(SaveMgr::SaveFolder())) << "the board's file is still there";

        TapOn(game, view->ClearCacheTxt());
        ASSERT_TRUE(game.RunUntil([] { return Ready(UIId::ClearData); }));
        TapOn(game, dialog->ConfirmBtn());
        EXPECT_TRUE(game.Ctx().platform->QuitRequested());
        // The session's end is the game's way out: the board leaves its scene and writes its file.
    }
    // Nothing of the old game on the device: no save folder, no preference.
    EXPECT_FALSE(fs::exists(data / SaveMgr::SaveFolderName)) << "the save folder";
    const auto prefs = Engine::Files::ReadText((data / "prefs.json").string());
    // The preference file may be missing or may have been written anew; if it is there, it must
    // hold neither the mute set above nor the board's entry.
    if (prefs) {
        EXPECT_EQ(prefs->find("MuteMusic"), std::string::npos) << *prefs;
        EXPECT_EQ(prefs->find("GridMain"), std::string::npos) << *prefs;
    }

    BoardScreenSession game(Options());
    ASSERT_TRUE(game.Ready());
    EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Money), newPlayerCoins) << "a new player's coins";
    EXPECT_EQ(SaveMgr::GetInt(Key::MuteMusic), 0);
    EXPECT_EQ(SaveMgr::GetInt(Key::CurLevel), 1);
}

TEST_F(SettingsInGameTest, TheLinksOpenOnlyTheAddressesOfTheLinkSettings) {
    BoardScreenSession game(Options());
    ASSERT_TRUE(game.Ready());
    OpenSettings(game);
    UISettingView* view = Settings();
    ASSERT_NE(view, nullptr);
    const LinkSettings& links = LinkSettings::Get();
    TapOn(game, view->PrivacyBtn());
    TapOn(game, view->TermsTxt());
    TapOn(game, view->ContactBtn());
    // Comparing the whole list checks the order as well and shows that the three taps opened
    // nothing else.
    EXPECT_EQ(OpenedUrls(game), (std::vector<std::string>{links.privacyPolicy, links.terms, links.supportMail}));
    for (const std::string& url : OpenedUrls(game))
        EXPECT_TRUE(LinkSettings::IsSafePage(url) || LinkSettings::IsSafeMail(url)) << url;
}

TEST_F(SettingsInGameTest, AcceptingThePrivacyPolicyIsRecordedAndPassedOn) {
    BoardScreenSession game(Options());
    ASSERT_TRUE(game.Ready());
    // A new data folder starts without consent, so the 1 found later must come from the accept
    // button.
    ASSERT_EQ(SaveMgr::GetInt(Key::AcceptPrivacyPolocy), 0);
    // The question is opened directly through the UI manager, without going through the town or
    // the settings.
    ASSERT_TRUE(Ui().Open(UIId::PrivacyPolocy));
    ASSERT_TRUE(game.RunUntil([] { return Ready(UIId::PrivacyPolocy); }));
    auto* view = Ui().GetView<UIPrivacyPolocyView>(UIId::PrivacyPolocy);
    ASSERT_NE(view, nullptr);
    // rfind with position 0 looks for a match only at the very start, so this tests how the text
    // begins.
    EXPECT_EQ(view->DescTxt()->Text().rfind("We respect your privacy", 0), 0u);
    TapOn(game, view->PrivacyLinkTxt());
    TapOn(game, view->TermsLinkTxt());
    EXPECT_EQ(OpenedUrls(game), (std::vector<std::string>{LinkSettings::Get().privacyPolicy, LinkSettings::Get().terms}));
    EXPECT_TRUE(Ui().IsOpen(UIId::PrivacyPolocy)) << "the links leave the question open";

    TapOn(game, view->AcceptBtn());
    ASSERT_TRUE(game.RunUntil([] { return !Ui().IsOpen(UIId::PrivacyPolocy); }));
    EXPECT_EQ(SaveMgr::GetInt(Key::AcceptPrivacyPolocy), 1);
    // Consent has to arrive in three places: the saved value, the native side, whose call log is
    // searched here, and the advert service below.
    const auto& calls = DesktopNative::CallLog();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetPolicyResult"), calls.end());
    // The cast gives null for any other advert service, hence the check before it is used.
    auto* adverts = dynamic_cast<SandboxAdverts*>(AdMediationSdk::Service());
    ASSERT_NE(adverts, nullptr);
    EXPECT_TRUE(adverts->HasUserConsent());
}

} // namespace
} // namespace Game::Testing
