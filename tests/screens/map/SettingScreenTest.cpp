// The settings window: its template, the music and sound switches (stored, applied to what plays, shown), the
// hidden shake row, the links it opens (only the addresses of the link settings), the clear entry that asks
// first, the hand-over to the language screen with the backdrop kept, the tappable texts' size, the installation's
// identifier beside its copy button, and the testers' hidden entry (development builds only).
#include "tests/screens/map/ProgressFixture.h"

#include "core/SoundMgr.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/headless/NullPlatform.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/platform/Platform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "screens/map/UIPrivacyPolocyView.h"
#include "screens/map/UISettingView.h"
#include "systems/services/InstallationId.h"
#include "systems/services/LinkSettings.h"
#include "tests/ui/BoundTemplateCheck.h"
#include "ui/UIClearDataView.h"
#include "ui/UICommonSwitch.h"
#include "ui/UIDebugView.h"
#include "ui/UIViewRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Game::Testing {
namespace {

using Key = PlayerDataKey;

// Drives the settings window through taps and key presses on a headless platform and compares what
// is stored, shown, played and opened. Most tests open the window with one helper that also lets
// it settle, act on rects taken from the view's elements, then step frames before reading results.
// Stored flags, link settings and the text source are shared by the whole process, so set-up and
// tear-down put the link settings and texts back around each test. A derived fixture adds a small
// language screen before the game starts, to watch one window hand over to another.
class SettingScreenTest : public ProgressFixture {
protected:
    // English is stored because the tests compare against literal English texts such as "Settings"
    // and "Rate Us".
    void SetUp() override {
        ProgressFixture::SetUp();
        LinkSettings::Reset();
        UseLanguage(GameLanguage::English);
    }
    // A test may have replaced the link settings with addresses of its own, so they are reset here
    // before the base fixture takes the game down.
    void TearDown() override {
        LinkSettings::Reset();
        ProgressFixture::TearDown();
    }

    // OpenView steps a single frame; the further half second lets the window settle, so that later
    // taps hit elements at their final places. The result can be null, which callers check before
    // using it.
    UISettingView* OpenSettings() {
        UISettingView* view = OpenView<UISettingView>(UIId::Setting);
        RunFor(0.5);
        return view;
    }
    // A missing element gives a null rect, which TapOn reports as a test failure instead of the
    // helper dereferencing it.
    static Engine::UiRect* RectOf(Engine::Component* element) {
        return element ? element->GetNode()->Get<Engine::UiRect>() : nullptr;
    }
    // The tap target is the switch inside the row, not the row with its description. A missing row
    // or switch gives null here too.
    static Engine::UiRect* SwitchOf(UICommonSwitchWithDesc* row) {
        return row && row->Switch() ? row->Switch()->GetNode()->Get<Engine::UiRect>() : nullptr;
    }
    // A failed assertion inside TapOn leaves only TapOn, so the two frames are stepped in either
    // case and the test goes on.
    void TapAndSettle(Engine::Component* element) {
        TapOn(RectOf(element));
        StepFrames(2);
    }
    // The platform's record of opened addresses grows for as long as the test runs, so tests
    // compare the whole list or its size before and after a tap.
    const std::vector<std::string>& Opened() { return Backend().Platform().OpenedUrls(); }
    static UIViewRoot& Root() { return *UIViewRoot::Instance(); }
};

TEST_F(SettingScreenTest, ItsTemplatesHaveEveryBoundElement) {
    for (auto templates : {UISettingView::BoundTemplates(), UIPrivacyPolocyView::BoundTemplates()})
        for (const UIBoundTemplate& bound : templates) {
            SCOPED_TRACE(std::string(bound.templateName));
            for (const auto& problem : Ctx().templates->Validate(bound.templateName))
                ADD_FAILURE() << problem;
            ExpectBoundPaths(*Ctx().templates, bound);
        }
    EXPECT_TRUE(UIMgr::IsAvailable(UIId::Setting));
    EXPECT_TRUE(UIMgr::IsAvailable(UIId::PrivacyPolocy));
}

TEST_F(SettingScreenTest, ShowsItsTextsTheVersionAndThisInstallationsIdentifier) {
    UISettingView* view = OpenSettings();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TitleTxt()->Text(), "Settings");
    EXPECT_EQ(view->MusicRow()->DescTxt()->Text(), "Music");
    EXPECT_EQ(view->SoundRow()->DescTxt()->Text(), "Sound");
    EXPECT_EQ(view->RateTxt()->Text(), "Rate Us");
    EXPECT_EQ(view->ContactTxt()->Text(), "Contact Us");
    EXPECT_EQ(view->LanguageTxt()->Text(), "Language");
    EXPECT_EQ(view->PrivacyBtnTxt()->Text(), "Privacy Policy");
    EXPECT_EQ(view->ClearCacheTxt()->Text(), "Clear Cache");
    EXPECT_EQ(view->TermsTxt()->Text(), "Terms");

    // The identifier is this installation's, kept in the store, the same at the next showing.
    const std::string id = SaveMgr::GetString(Key::InstallId);
    // The identifier was read from the store after the window opened, so a malformed or empty
    // value here means that the showing did not store one.
    ASSERT_TRUE(InstallationId::IsWellFormed(id)) << id;
    EXPECT_EQ(view->UserIdTxt()->Text(), "ID:" + id);
    // The text and its copy button side by side, the pair centred in its row.
    Engine::UiRect* label = RectOf(view->UserIdTxt());
    Engine::UiRect* copy = view->CopyRect();
    const float w = label->Size().x, c = copy->Size().x;
    EXPECT_NEAR(w, view->UserIdTxt()->MeasuredWidth(), 0.5f);
    // Anchor positions are taken as centres, so an edge is the position plus or minus half the
    // width. With a label 200 wide at -20 and a button 40 wide at 100, the label ends at 80 and
    // the button starts at 80.
    EXPECT_NEAR(label->AnchorPos().x + w / 2, copy->AnchorPos().x - c / 2, 0.5f) << "touching";
    // The pair's outer edges cancel out when it is centred: in the same example the left edge is
    // -120 and the right edge 120, a sum of 0.
    EXPECT_NEAR((label->AnchorPos().x - w / 2) + (copy->AnchorPos().x + c / 2), 0.0f, 0.5f) << "centred";

    ASSERT_TRUE(UIMgr::Instance().Close(UIId::Setting));
    RunFor(0.5);
    view = OpenSettings();
    EXPECT_EQ(view->UserIdTxt()->Text(), "ID:" + id);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(SettingScreenTest, InstallationIdentifiersAreMadeOnceAndAMalformedOneIsReplaced) {
    // Set-up or an earlier call may already have stored an identifier; without this the first Get
    // could simply return that one.
    SaveMgr::DeleteKey(Key::InstallId);
    const std::string first = InstallationId::Get();
    EXPECT_TRUE(InstallationId::IsWellFormed(first));
    EXPECT_EQ(InstallationId::Get(), first);
    SaveMgr::DeleteKey(Key::InstallId);
    EXPECT_NE(InstallationId::Get(), first) << "not the game's seeded random: another installation, another number";
    // The malformed values are an empty text, ten digits with a leading zero, five digits, eleven
    // digits, and ten characters that are partly letters.
    for (const char* bad : {"", "0123456789", "12345", "12345678901", "12345abcde"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(InstallationId::IsWellFormed(bad));
        // The bad value is put in the store itself, so Get has to check what it reads and not just
        // whether something is there.
        SaveMgr::SetString(Key::InstallId, bad);
        EXPECT_TRUE(InstallationId::IsWellFormed(InstallationId::Get()));
    }
}

// Each switch: a tap flips its stored flag, its look and the mute of what plays on its channel, and leaves the
// other channel alone; a second tap puts all three back.
TEST_F(SettingScreenTest, EachSwitchFlipsItsFlagItsLookAndWhatPlaysOnItsChannel) {
    // Music and an effect both play before the window opens, so each switch has a live source on
    // its own channel and one on the other to compare.
    SoundMgr& sound = SoundMgr::Instance();
    sound.PlayMusic(AudioName::MAIN_THEME);
    ASSERT_TRUE(sound.PlaySound(AudioName::SFX_MERGE_BAN, 0, 1));
    SoundObject* music = sound.FindMusicPlayer();
    SoundObject* effect = sound.FindPlaying(AudioName::SFX_MERGE_BAN);
    ASSERT_NE(music, nullptr);
    ASSERT_NE(effect, nullptr);
    // A long effect: it still plays when the taps are over.
    UISettingView* view = OpenSettings();
    ASSERT_NE(view, nullptr);

    struct Case {
        const char* name;
        UICommonSwitchWithDesc* row;
        Key key;
        SoundObject* affected;
        SoundObject* other;
    };
    // The effect pointer stored here is only the one playing now. The loop below uses it to tell
    // which channel a case means, not as the object to check.
    const Case cases[] = {
        {"music", view->MusicRow(), Key::MuteMusic, music, effect},
        {"sound", view->SoundRow(), Key::MuteSound, effect, music},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.row, nullptr);
        EXPECT_TRUE(c.row->Switch()->IsOn());
        clicks = 0;
        // The first tap must mute and the second must unmute, so the expected flag goes 1 then 0
        // while the switch goes off then on.
        for (bool muted : {true, false}) {
            // The effect is started and looked up again for each tap, since the earlier one may
            // have ended and its object may no longer be the one playing.
            sound.PlaySound(AudioName::SFX_MERGE_BAN, 0, 1);
            effect = sound.FindPlaying(AudioName::SFX_MERGE_BAN);
            // Any pointer in the table other than the music's stands for the effect channel and is
            // replaced by the fresh effect. For the sound row this makes the effect affected and
            // the music the other.
            SoundObject* affected = c.affected == music ? music : effect;
            SoundObject* other = c.other == music ? music : effect;
            TapOn(SwitchOf(c.row));
            StepFrames(1);
            // The stored value means muted while the switch shows on, so the two are each other's
            // opposite.
            EXPECT_EQ(SaveMgr::GetInt(c.key), muted ? 1 : 0);
            EXPECT_EQ(c.row->Switch()->IsOn(), !muted);
            ASSERT_NE(affected->Source(), nullptr);
            EXPECT_EQ(affected->Source()->IsMuted(), muted);
            EXPECT_FALSE(other->Source()->IsMuted());
        }
        EXPECT_EQ(clicks, 2);
    }
}

TEST_F(SettingScreenTest, TheShakeRowIsNeverShownYetItsFlagDrivesItsLook) {
    // Both stored values are tried, since the flag is negative: 0 must show the switch on and 1
    // must show it off.
    for (int disabled : {0, 1}) {
        SaveMgr::SetInt(Key::DisableShake, disabled);
        UISettingView* view = OpenSettings();
        ASSERT_NE(view->ShakeRow(), nullptr);
        EXPECT_FALSE(view->ShakeRow()->GetNode()->IsActiveInTree());
        EXPECT_EQ(view->ShakeRow()->Switch()->IsOn(), disabled == 0);
        // The row is inactive and cannot be tapped, so its handler is called directly. It must
        // flip both the stored flag and the look.
        view->OnShakeClick();
        EXPECT_EQ(SaveMgr::GetInt(Key::DisableShake), disabled == 0 ? 1 : 0);
        EXPECT_EQ(view->ShakeRow()->Switch()->IsOn(), disabled != 0);
        UIMgr::Instance().Close(UIId::Setting);
        // The window needs time to close before the next pass, which must open it anew to read the
        // other flag value.
        RunFor(0.5);
    }
}

TEST_F(SettingScreenTest, CloseButtonBackdropAndBackKeyClose) {
    for (const char* how : {"close button", "backdrop", "back key"}) {
        SCOPED_TRACE(how);
        clicks = 0;
        UISettingView* view = OpenSettings();
        ASSERT_NE(view, nullptr);
        // Only the first way presses a button, hence one click sound there and none for the
        // backdrop or the key.
        if (std::string(how) == "close button")
            TapOn(RectOf(view->CloseBtn()));
        else if (std::string(how) == "backdrop")
            Tap({40, 40});
        else
            PressBack();
        RunFor(0.5);
        EXPECT_FALSE(IsOpen(UIId::Setting));
        EXPECT_EQ(clicks, std::string(how) == "close button" ? 1 : 0);
    }
    // Three openings and closings have passed by now, so a backdrop left behind by any of them
    // would show in this count.
    EXPECT_EQ(Root().MaskCount(), 0);
}

// The buttons and texts open the addresses of the link settings and nothing else; a link whose address is not a
// safe one of its kind opens nothing.
TEST_F(SettingScreenTest, LinksOpenOnlyTheAddressesOfTheLinkSettings) {
    // This is a reference to the live settings, not a copy, so everything that reads it comes
    // before the Set call further down.
    const LinkSettings& shipped = LinkSettings::Get();
    // These are preconditions: if a shipped address did not pass its check, the taps below could
    // open nothing and the comparison would blame the buttons.
    ASSERT_TRUE(LinkSettings::IsSafePage(shipped.privacyPolicy)) << shipped.privacyPolicy;
    ASSERT_TRUE(LinkSettings::IsSafePage(shipped.terms)) << shipped.terms;
    ASSERT_TRUE(LinkSettings::IsSafeMail(shipped.supportMail)) << shipped.supportMail;
    UISettingView* view = OpenSettings();
    ASSERT_NE(view, nullptr);
    TapAndSettle(view->PrivacyBtn());
    TapAndSettle(view->PrivacyTxt());
    TapAndSettle(view->TermsTxt());
    TapAndSettle(view->ContactBtn());
    // The privacy page is expected twice because both its button and its text were tapped. The
    // comparison also fixes the order and rules out extra openings.
    EXPECT_EQ(Opened(), (std::vector<std::string>{shipped.privacyPolicy, shipped.privacyPolicy, shipped.terms,
                                                  shipped.supportMail}));
    EXPECT_EQ(clicks, 4);

    // Each address fails for its own reason: a page without https, a page with a space in it, and
    // a web address where a mail address belongs.
    LinkSettings::Set(LinkSettings::FromText(
        R"({"privacyPolicy": "http://plain.example/p", "terms": "https://x.example/a b",
            "supportMail": "https://not-a-mail.example"})",
        "test"));
    const std::size_t before = Opened().size();
    TapAndSettle(view->PrivacyBtn());
    TapAndSettle(view->TermsTxt());
    TapAndSettle(view->ContactBtn());
    EXPECT_EQ(Opened().size(), before);
    EXPECT_TRUE(IsOpen(UIId::Setting));
}

// Each address is put to both checks, so a valid page must also be refused as mail and a valid
// mail address as a page.
TEST_F(SettingScreenTest, LinkSettingsKeepOnlySafeAddressesOfTheirKind) {
    struct Case {
        const char* address;
        bool page, mail;
    };
    // The prefix must match in lower case and be followed by something, and spaces or line breaks
    // rule an address out. The mail entry with a line break would otherwise carry a second header.
    const Case cases[] = {
        {"https://example.org/privacy", true, false},
        {"HTTPS://example.org", false, false},
        {"http://example.org", false, false},
        {"https://", false, false},
        {"https://example.org/a b", false, false},
        {"https://example.org/\nx", false, false},
        {"javascript:alert(1)", false, false},
        {"file:///etc/passwd", false, false},
        {"mailto:help@example.org", false, true},
        {"mailto:", false, false},
        {"mailto:help@example.org\r\nBcc: x@y", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(LinkSettings::IsSafePage(c.address), c.page);
        EXPECT_EQ(LinkSettings::IsSafeMail(c.address), c.mail);
    }
    // Earlier messages are dropped so that the error count below belongs to this one parse.
    Logs().Clear();
    // One field has the wrong type, one is absent and one is good. The good one is kept, and the
    // two errors match the two pages left empty.
    const LinkSettings bad = LinkSettings::FromText(R"({"privacyPolicy": 7, "supportMail": "mailto:a@b.c"})", "t");
    EXPECT_TRUE(bad.privacyPolicy.empty());
    EXPECT_TRUE(bad.terms.empty());
    EXPECT_EQ(bad.supportMail, "mailto:a@b.c");
    EXPECT_EQ(Logs().Errors(), 2) << Logs().Dump();
    EXPECT_TRUE(LinkSettings::FromText("not json", "t").Address(Link::Terms).empty());
}

TEST_F(SettingScreenTest, TheClearEntryAsksFirstAndCancelKeepsEverything) {
    // Two kinds of stored data are planted, a keyed value and a text file, so that an erasure of
    // either would be noticed.
    SaveMgr::SetInt(Key::CurLevel, 7);
    ASSERT_TRUE(SaveMgr::WriteText("probe.save", "kept"));
    SaveMgr::Flush();
    UISettingView* view = OpenSettings();
    ASSERT_NE(view, nullptr);
    TapOn(RectOf(view->ClearCacheTxt()));
    RunFor(0.5);
    ASSERT_TRUE(IsOpen(UIId::ClearData));
    EXPECT_EQ(SaveMgr::GetInt(Key::CurLevel), 7) << "the tap itself erases nothing";
    auto* dialog = UIMgr::Instance().GetView<UIClearDataView>(UIId::ClearData);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Asked());
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" check that leaves the rest of the wording free.
    EXPECT_EQ(dialog->DescTxt()->Text().rfind("All your progress", 0), 0u) << dialog->DescTxt()->Text();
    ASSERT_TRUE(dialog->CancelBtn()->GetNode()->IsActiveInTree());
    EXPECT_EQ(dialog->CancelTxt()->Text(), "Cancel");
    PressBack();
    RunFor(0.5);
    EXPECT_TRUE(IsOpen(UIId::ClearData)) << "the back key does not answer the question";
    EXPECT_TRUE(IsOpen(UIId::Setting)) << "nor closes the window under it";

    // The dialog pointer from before is still good here because the back key left the dialog open.
    TapOn(RectOf(dialog->CancelBtn()));
    RunFor(0.5);
    EXPECT_FALSE(IsOpen(UIId::ClearData));
    EXPECT_TRUE(IsOpen(UIId::Setting)) << "back to the settings";
    EXPECT_EQ(SaveMgr::GetInt(Key::CurLevel), 7);
    EXPECT_EQ(SaveMgr::ReadText("probe.save"), "kept");
    EXPECT_FALSE(Ctx().platform->QuitRequested());
}

// Long translations of the bottom line's texts are cut to 250 wide; their height is always 40.
TEST_F(SettingScreenTest, TheTappableTextsAreAtMost250WideAnd40High) {
    // The replacement source is in place before the window opens, so its first layout already
    // measures these texts: one far too wide for its box, one a single letter.
    UIText::SetSource([](std::string_view key) {
        if (key == UISettingView::ClearCacheKey) return std::string(60, 'W');
        if (key == UISettingView::PrivacyKey) return std::string("P");
        return Localise(key);
    });
    UISettingView* view = OpenSettings();
    ASSERT_NE(view, nullptr);
    const Engine::Vec2 longOne = RectOf(view->ClearCacheTxt())->Size();
    EXPECT_FLOAT_EQ(longOne.x, UISettingView::LinkTextMaxWidth);
    EXPECT_FLOAT_EQ(longOne.y, UISettingView::LinkTextHeight);
    const Engine::Vec2 shortOne = RectOf(view->PrivacyTxt())->Size();
    EXPECT_LT(shortOne.x, 60);
    EXPECT_FLOAT_EQ(shortOne.y, UISettingView::LinkTextHeight);
    // Side by side without overlapping.
    EXPECT_LE(RectOf(view->ClearCacheTxt())->AnchorPos().x + longOne.x / 2,
              RectOf(view->PrivacyTxt())->AnchorPos().x - shortOne.x / 2);

    // Re-texted in a language whose word is longer, the short text gets the room it needs instead of being
    // shrunk into its old box.
    UIText::SetSource([](std::string_view key) {
        if (key == UISettingView::PrivacyKey) return std::string("PPPP");
        return Localise(key);
    });
    // The window stays open and its texts are asked for again through the new source.
    view->RefreshTexts();
    // Four equal letters need about four times the room of one, so a factor of 3 leaves some slack
    // for rounding, while a box that kept its old width fails.
    EXPECT_GT(RectOf(view->PrivacyTxt())->Size().x, shortOne.x * 3);
}

// A stand-in for the language screen: the settings make way for it with the backdrop kept up the whole time.
class StandInLanguageView : public UIViewBase {
public:
    void Bind() override {}
    void Unbind() override {}
};

class SettingToLanguageTest : public SettingScreenTest {
protected:
    // The constructor runs before SetUp, so the template and the hook are in place by the time the
    // game is started there.
    SettingToLanguageTest() {
        ReplaceTemplate("UI_LANGUAGE", R"({"name": "UI_LANGUAGE", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
            "components": [{"type": "Canvas"}, {"type": "StandInLanguageView"}]})");
        // The hook that was already set is copied and called first; assigning over it alone would
        // drop what the base fixture does there.
        auto previous = beforeFirstFrame;
        beforeFirstFrame = [previous](Engine::Context& ctx) {
            previous(ctx);
            // The name must equal the component type written in the template above, or the
            // template could not create this view.
            ctx.components->Register<StandInLanguageView>("StandInLanguageView");
            UIControllers::Register<LanguageCtrl>(UIId::Language);
        };
    }
    class LanguageCtrl : public UIController<StandInLanguageView> {
    public:
        void OnOpen(const EventArgs& args) override { openedFrom = ArgAt<UIId>(args, 0, UIId::None); }
    };
    // The controller is registered by type and holds no link to the test, so it reports through a
    // static. The value outlives a test, which is why the test clears it first.
    static inline UIId openedFrom = UIId::None;
};

TEST_F(SettingToLanguageTest, TheLanguageButtonHandsOverWithTheBackdropKeptUp) {
    openedFrom = UIId::None;
    UISettingView* view = OpenSettings();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(UIMgr::IsAvailable(UIId::Language));
    ASSERT_EQ(Root().MaskCount(), 1);
    TapOn(RectOf(view->LanguageBtn()));
    // The count is checked on every frame of the change: 0 would be a flash without a backdrop, 2
    // a doubled one. The limit of 60 frames ends the loop if the screen never opens.
    for (int i = 0; i < 60 && !IsOpen(UIId::Language); ++i) {
        StepFrames(1);
        EXPECT_EQ(Root().MaskCount(), 1) << "frame " << i;
    }
    EXPECT_TRUE(IsOpen(UIId::Language));
    EXPECT_FALSE(IsOpen(UIId::Setting));
    EXPECT_EQ(openedFrom, UIId::Setting);
    // The request to keep the backdrop must not outlast this one change of screens.
    EXPECT_FALSE(UIMgr::Instance().KeepBackdrop());
    EXPECT_EQ(clicks, 1);
}

// The testers' way in: the 8th tap of a quick burst opens their screen and closes the settings; seven taps, or a
// pause of more than a second, do not. A release build has no such entry.
TEST_F(SettingScreenTest, TheHiddenEntryOpensTheTestersScreenOnlyInADevelopmentBuild) {
    UISettingView* view = OpenSettings();
    ASSERT_NE(view, nullptr);
    Engine::Node* entry = view->DebugEntry();
    ASSERT_NE(entry, nullptr);
    if (!DevToolsBuilt()) {
        EXPECT_FALSE(entry->IsActiveInTree());
        return;
    }
    ASSERT_TRUE(entry->IsActiveInTree());
    // A tenth of a second between taps keeps seven or eight of them well within one burst.
    auto tap = [&] {
        TapOn(entry->Get<Engine::UiRect>());
        Step(0.1);
    };
    for (int i = 0; i < 7; ++i)
        tap();
    EXPECT_FALSE(IsOpen(UIId::Debug));
    // This pause is longer than the one second allowed, so the next tap counts as the first of a
    // new burst and not as the eighth.
    RunFor(1.2);
    tap();
    EXPECT_FALSE(IsOpen(UIId::Debug)) << "the pause began a new burst";
    // With the single tap after the pause these seven make eight, which opens the screen.
    for (int i = 0; i < 7; ++i)
        tap();
    RunFor(0.5);
    EXPECT_TRUE(IsOpen(UIId::Debug));
    EXPECT_FALSE(IsOpen(UIId::Setting));
}

} // namespace
} // namespace Game::Testing
