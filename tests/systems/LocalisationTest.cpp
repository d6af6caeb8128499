// Localisation: the text table's form, look-ups in the current language, labels with the language's fonts and
// best fit, a change of language re-applying the texts of open views, glyph preparation, and the shipped table's
// coverage of every key that the screens and the content use.
#include "systems/language/LanguageMgr.h"

#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/VisualBehaviours.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/Assets.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/text/WorldLabel.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace Game {
namespace {

using Engine::Label;

// A table line: the key and ten texts "<key>-<language number>".
std::string Line(std::string_view key) {
    // For key "A" this gives "A", then "A-0" to "A-9", parted by tabs. The text of language n thus
    // sits in field n + 1, and a look-up that reads the wrong column shows it in the number at the
    // end of its text.
    std::string line(key);
    for (int i = 0; i < kLanguageTypeCount; ++i)
        line += "\t" + std::string(key) + "-" + std::to_string(i);
    return line;
}

// LanguageMgr is one instance with static hooks, shared by every test in the process. The fixture
// therefore resets it on both sides of a test: before, so that no earlier table is found, and
// after, so that no hook of this test stays behind.
class LocalisationTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        // The base fixture goes first: the lines below work on the context and its scene list.
        EngineFixture::SetUp();
        // With no table set, the first look-up reads the text resource. A test that wants its own
        // texts calls UseTable before it looks anything up; the tests of the shipped table just
        // leave that call out.
        ResetManager();
        SetLanguage(LanguageType::English);
        scene = Ctx().scenes->CreateEmpty("Localisation");
    }
    void TearDown() override {
        // The hooks that tests set capture locals of the test body by reference. Those locals are
        // gone by now, so the hooks are dropped before anything else is torn down.
        ResetManager();
        EngineFixture::TearDown();
    }
    // An empty hook means that nobody is called. ResetTable also undoes the loaded state, so a
    // failed read in one test does not leave the next one with empty texts.
    static void ResetManager() {
        LanguageMgr::Instance().ResetTable();
        LanguageMgr::SetRefreshTextsHook({});
        LanguageMgr::SetGlyphProbeHook({});
    }

    static LanguageMgr& Mgr() { return LanguageMgr::Instance(); }
    // Writes the stored number directly instead of calling ChangeLanguage, so no refresh hook
    // runs. That is enough to switch texts, because look-ups take the language from the save
    // store.
    static void SetLanguage(LanguageType language) {
        SaveMgr::SetInt(PlayerDataKey::CurrentLanguage, static_cast<int>(language));
    }
    // ParseTable returns the table and fills the order of the keys through the pointer. The two
    // are handed over together because the manager needs both: look-ups go by key, while
    // GetAllChars joins the texts in the order of the lines.
    static void UseTable(std::string_view text) {
        std::vector<std::string> order;
        auto table = LanguageMgr::ParseTable(text, &order);
        Mgr().SetTable(std::move(table), std::move(order));
    }
    // The rect of 200 x 50 is in place before the label is added, and the font size is set before
    // any text is applied. Both matter later: the single-line fitting starts from the rect, and
    // best fit takes the font size as its upper limit.
    Label* MakeLabel(const std::string& name, int fontSize = 30) {
        Engine::Node* node = scene->CreateNode(name);
        node->Add<Engine::UiRect>()->SetSize({200, 50});
        Label* label = node->Add<Label>();
        label->SetFontSize(fontSize);
        return label;
    }

    // Made anew by each SetUp in the current context; the fixture only borrows it and never
    // deletes it.
    Engine::Scene* scene = nullptr;
};

// ---- the table's form ----

TEST_F(LocalisationTest, TableForm) {
    // The header names a single language while Line writes ten texts, so the cases also show that
    // the number of columns is not taken from the header.
    const std::string header = "Key\tEnglish";
    struct Case {
        const char* what;
        std::string text;
        const char* key;
        // A plain int, so that numbers outside the enum, such as 10 and -1, can be stored as well.
        int language;
        const char* expected;
    };
    // Some cases turn on one character. With CR LF line ends, "B-9" is the last field of its line,
    // so a carriage return left in place would end up in the text. Language -1 would point at
    // field 0, the key itself, yet the answer has to be empty. In "A, en, fr" only languages 0 and
    // 1 have texts, so language 5 gets an empty one.
    const std::vector<Case> cases = {
        {"language 3 is field 4", header + "\n" + Line("A"), "A", 3, "A-3"},
        {"the first line is a header even when it is an entry", Line("A") + "\n" + Line("B"), "A", 0, ""},
        {"the first line of a key wins", header + "\nA\tfirst\n" + "A\tsecond", "A", 0, "first"},
        {"empty lines are dropped, also before the header", "\n\n" + header + "\n\n" + Line("A") + "\n\n", "A", 1,
         "A-1"},
        {"CR LF line ends", header + "\r\n" + Line("A") + "\r\n" + Line("B") + "\r\n", "B", 9, "B-9"},
        {"no field is trimmed", header + "\nA\t  spaced \t", "A", 0, "  spaced "},
        {"keys match exactly", header + "\n" + Line("Key"), "key", 0, ""},
        {"a short line gives empty texts for the missing languages", header + "\nA\ten\tfr", "A", 5, ""},
        {"an empty field is an empty text", header + "\nA\t\tfr", "A", 0, ""},
        {"a language beyond the columns", header + "\n" + Line("A"), "A", 10, ""},
        {"a negative language", header + "\n" + Line("A"), "A", -1, ""},
    };
    for (const Case& c : cases) {
        // Each case replaces the whole table, so no key of the case before can answer for this
        // one.
        UseTable(c.text);
        SaveMgr::SetInt(PlayerDataKey::CurrentLanguage, c.language);
        EXPECT_EQ(Mgr().GetText(c.key), c.expected) << c.what;
    }
}

TEST_F(LocalisationTest, KeysKeepTheOrderOfTheResource) {
    std::vector<std::string> order;
    // The key B comes twice. It keeps its first place in the order and is not listed again, so
    // three lines give two keys, B before A, and the order has as many entries as the table.
    auto table = LanguageMgr::ParseTable("Key\n" + Line("B") + "\n" + Line("A") + "\n" + Line("B"), &order);
    EXPECT_EQ(order, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(table.size(), 2u);
}

// ---- look-ups ----

TEST_F(LocalisationTest, MissingOrEmptyKeysGiveTheEmptyText) {
    // SetUp chose English, language 0, which is why the known key answers with "-0" below. The
    // free function Localise must agree with the manager in both the known and the unknown case.
    UseTable("Key\n" + Line("Known"));
    EXPECT_EQ(Mgr().GetText(""), "");
    EXPECT_EQ(Mgr().GetText("Unknown"), "");
    EXPECT_EQ(Localise("Unknown"), "");
    EXPECT_EQ(Localise("Known"), "Known-0");
}

// The table is set once and only the stored number changes between look-ups. A manager that kept
// the language, or the last text of a key, would still answer "Title-0" after the first switch.
TEST_F(LocalisationTest, EveryLookUpReadsTheCurrentLanguage) {
    UseTable("Key\n" + Line("Title"));
    EXPECT_EQ(Mgr().GetText("Title"), "Title-0");
    SetLanguage(LanguageType::SimplifiedChinese);
    EXPECT_EQ(Mgr().GetText("Title"), "Title-3");
    SetLanguage(LanguageType::Korean);
    EXPECT_EQ(Mgr().GetText("Title"), "Title-9");
}

TEST_F(LocalisationTest, FormattedTexts) {
    // Four one-language lines: a plain placeholder, two in reversed order, one that asks for a
    // second argument, and one whose brace is never closed.
    UseTable("Key\nLv\tLevel {0}\nPair\t{1} of {0}\nBad\tLevel {1}\nBroken\tLevel {");
    EXPECT_EQ(Mgr().GetTextFormat("Lv", 5), "Level 5");
    // The number in a placeholder picks the argument, not the position in the text: {1} is "two"
    // and {0} is 3. A translation can so put its arguments in another order than the caller.
    EXPECT_EQ(Mgr().GetTextFormat("Pair", 3, "two"), "two of 3");
    // A format that does not fit its arguments gives its text as it stands, and says so.
    EXPECT_EQ(Mgr().GetTextFormat("Bad", 5), "Level {1}");
    EXPECT_EQ(Mgr().GetTextFormat("Broken", 5), "Level {");
    EXPECT_TRUE(Logs().Contains("does not fit its arguments"));
    Label* label = MakeLabel("lv_txt");
    // The flag stands before the format arguments, so 12 is argument 0 and fills {0}.
    Mgr().SetTextFormat(label, "Lv", false, 12);
    EXPECT_EQ(label->Text(), "Level 12");
}

TEST_F(LocalisationTest, TheResourceThatCannotBeReadGivesEmptyTexts) {
    // A context whose manifest names no text resource: every text is empty, and the table is not read again.
    Engine::Context bare;
    // Makes the bare context the current one until the end of the test. The scope is declared
    // after the context and so ends before it, which means the current context is never one that
    // is already destroyed.
    Engine::ContextScope scope(bare);
    // The first look-up after the reset is what starts the read, so the failure is logged here and
    // not in SetUp.
    EXPECT_EQ(Mgr().GetText("NoAds"), "");
    EXPECT_TRUE(Logs().Contains("cannot be read"));
    // A failed read counts as loaded. Without this, each later look-up would try the resource
    // again and log the same failure.
    EXPECT_TRUE(Mgr().IsLoaded());
    // With no texts in the table, the ASCII characters are all that is left to prepare.
    EXPECT_EQ(Mgr().GetAllChars(), Mgr().GetAsciiChars());
}

// ---- labels ----

TEST_F(LocalisationTest, PlainLabelsTakeTheFontOfTheLanguage) {
    UseTable("Key\n" + Line("Title"));
    struct Case {
        LanguageType language;
        bool descFont;
        const char* font;
    };
    // The font depends on two things, the language and the description flag, so English and
    // Chinese are tried with both values of the flag.
    for (const Case& c :
         {Case{LanguageType::English, false, "FONT_ENGLISH"}, Case{LanguageType::English, true, "FONT_DESC_ENGLISH"},
          Case{LanguageType::SimplifiedChinese, false, "FONT_SIMPLIFIED_CHINESE"},
          Case{LanguageType::SimplifiedChinese, true, "FONT_DESC_SIMPLIFIED_CHINESE"},
          Case{LanguageType::Korean, false, "FONT_KOREAN"}}) {
        SetLanguage(c.language);
        // A new label for each case: a font that an earlier case had set could otherwise pass for
        // the one expected here.
        Label* label = MakeLabel("title_txt");
        Mgr().SetText(label, "Title", c.descFont);
        EXPECT_EQ(label->Settings().font.name, c.font);
        EXPECT_EQ(label->Text(), "Title-" + std::to_string(static_cast<int>(c.language)));
        // An assertion and not an expectation, because the next line follows the pointer.
        ASSERT_NE(Mgr().GetLanguageFont(c.descFont), nullptr);
        EXPECT_EQ(Mgr().GetLanguageFont(c.descFont)->name, c.font);
    }
}

TEST_F(LocalisationTest, RichTextLabelsKeepTheirFont) {
    UseTable("Key\n" + Line("Title"));
    // MakeLabel builds this label just like "title_txt" above, which does take the language's
    // font. The node name and the font set on the next line are all that differ.
    Label* rich = MakeLabel("tittle_tmpu");
    rich->SetFont("FONT_NUM");
    // The description font is asked for and still not applied. The text and best fit are, so only
    // the font step is left out for such a label.
    Mgr().SetText(rich, "Title", true);
    EXPECT_EQ(rich->Settings().font.name, "FONT_NUM");
    EXPECT_EQ(rich->Text(), "Title-0");
    EXPECT_TRUE(rich->Settings().bestFit);

    // A label in the world has no UiRect and is another type, but SetText handles it by the same
    // rules: text and best fit change, the font stays. The size of 32 is set first because it
    // becomes the limit of best fit.
    Engine::WorldLabel* world = scene->CreateNode("world")->Add<Engine::WorldLabel>();
    world->SetFont("FONT_NUM");
    world->SetFontSize(32);
    Mgr().SetText(world, "Title");
    EXPECT_EQ(world->Text(), "Title-0");
    EXPECT_EQ(world->Settings().font.name, "FONT_NUM");
    EXPECT_TRUE(world->Settings().bestFit);
    EXPECT_EQ(world->Settings().bestFitMax, 32);
}

TEST_F(LocalisationTest, BestFitIsTurnedOnOnceFromSizeTwoToTheFontSize) {
    Label* label = MakeLabel("a_txt", 40);
    LanguageMgr::AutoFit(label);
    EXPECT_TRUE(label->Settings().bestFit);
    EXPECT_EQ(label->Settings().bestFitMin, 2);
    EXPECT_EQ(label->Settings().bestFitMax, 40);

    Label* fitted = MakeLabel("b_txt", 40);
    // Best fit is already on with its own range. AutoFit must leave that range alone; applying its
    // defaults again would turn 12 to 30 into 2 to 40.
    fitted->SetBestFit(true, 12, 30);
    LanguageMgr::AutoFit(fitted);
    EXPECT_EQ(fitted->Settings().bestFitMin, 12);
    EXPECT_EQ(fitted->Settings().bestFitMax, 30);

    // A raw text without autoFit leaves best fit off; the same text again changes nothing but best fit.
    Label* raw = MakeLabel("c_txt", 40);
    // The two flags are the description font and autoFit. A raw text skips the table but not the
    // font: the label gets FONT_ENGLISH although no key was looked up.
    Mgr().SetRawText(raw, "as is", false, false);
    EXPECT_FALSE(raw->Settings().bestFit);
    EXPECT_EQ(raw->Settings().font.name, "FONT_ENGLISH");
    // The text is equal to the one shown, yet best fit still has to be turned on. A shortcut for
    // equal texts must therefore not return before that step.
    Mgr().SetRawText(raw, "as is", false, true);
    EXPECT_EQ(raw->Text(), "as is");
    EXPECT_TRUE(raw->Settings().bestFit);

    // The cast gives the null pointer a label type, as SetText takes labels of more than one type.
    // Nothing is expected afterwards: the two calls only have to return without touching the
    // label.
    LanguageMgr::AutoFit(static_cast<Label*>(nullptr));
    Mgr().SetText(static_cast<Label*>(nullptr), "Title");
}

TEST_F(LocalisationTest, ApplyingATextRunsTheSingleLineFitting) {
    UseTable("Key\nPrice\tABCDEFGHIJ");
    Label* label = MakeLabel("price_txt", 20);
    auto* fit = label->GetNode()->Add<EnsureTextSingle>();
    // The fitting works from the size the rect had before any text was applied. The sums below
    // hold only for 200 x 50, so the test stops here if that size was not picked up.
    ASSERT_EQ(fit->DesignSize(), (Engine::Vec2{200, 50}));
    // No frame is stepped between this call and the check of the size, so the fitting has to run
    // within SetText itself.
    Mgr().SetText(label, "Price");
    // Ten narrow glyphs at size 20 measure 120 x 24 on one line: the rect keeps its width 200 and
    // takes the height 24 x 200 / 120.
    Engine::Vec2 size = label->GetNode()->Get<Engine::UiRect>()->Size();
    EXPECT_FLOAT_EQ(size.x, 200);
    EXPECT_FLOAT_EQ(size.y, 40);
}

// ---- a change of language ----

TEST_F(LocalisationTest, AChangeOfLanguageRefreshesTheTextsOfOpenViews) {
    UseTable("Key\n" + Line("Title") + "\n" + Line("Desc"));
    Label* title = MakeLabel("tittle_txt");
    Label* desc = MakeLabel("desc_txt");
    // The views re-apply their fixed texts when the UI manager asks them to.
    int refreshes = 0;
    // Stands in for the UI manager: it counts its calls and applies both texts again, one with the
    // plain font and one with the description font.
    auto refreshViews = [&] {
        ++refreshes;
        Mgr().SetText(title, "Title");
        Mgr().SetText(desc, "Desc", true);
    };
    LanguageMgr::SetRefreshTextsHook(refreshViews);
    // The first fill is made by hand and counts as refresh 1. The change of language below must
    // add exactly one more, which gives the 2 expected there.
    refreshViews();
    EXPECT_EQ(title->Text(), "Title-0");

    EXPECT_TRUE(Mgr().ChangeLanguage(LanguageType::SimplifiedChinese));
    // The number is written from LanguageType and compared through GameLanguage. The two enums
    // have to give a language the same number, here 3, or the stored choice would mean another
    // language to code that uses the other enum.
    EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::CurrentLanguage), static_cast<int>(GameLanguage::SimplifiedChinese));
    EXPECT_EQ(refreshes, 2);
    // The new text shows that the language was stored before the hook ran; the other way round,
    // the views would have fetched "Title-0" again.
    EXPECT_EQ(title->Text(), "Title-3");
    EXPECT_EQ(title->Settings().font.name, "FONT_SIMPLIFIED_CHINESE");
    EXPECT_EQ(desc->Text(), "Desc-3");
    EXPECT_EQ(desc->Settings().font.name, "FONT_DESC_SIMPLIFIED_CHINESE");

    // The stored language again, or no language at all: nothing is stored and no view is asked.
    EXPECT_FALSE(Mgr().ChangeLanguage(LanguageType::SimplifiedChinese));
    // Languages run from 0 to 9, so 10 is the first number that names none. It is refused before
    // the store is touched, and 3 stays there.
    EXPECT_FALSE(Mgr().ChangeLanguage(static_cast<LanguageType>(10)));
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::CurrentLanguage), 3);

    // A refresh that fails is logged; the language is stored all the same.
    LanguageMgr::SetRefreshTextsHook([] { throw std::runtime_error("view gone"); });
    // The hook now throws. The exception must not leave ChangeLanguage: the call still returns
    // true, the store holds 0, and the message of the exception goes to the log.
    EXPECT_TRUE(Mgr().ChangeLanguage(LanguageType::English));
    EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::CurrentLanguage), 0);
    EXPECT_TRUE(Logs().Contains("view gone"));
}

// ---- names and glyphs ----

TEST_F(LocalisationTest, LanguageNames) {
    // Each name is written in its own language, as a player would look for it in a list. The
    // numbers 10 and -1 lie just outside the range on either side and have an empty name.
    const std::vector<std::pair<int, std::string_view>> cases = {
        {0, "English"}, {1, "français"}, {2, "русский"}, {3, "中文简体"}, {4, "Deutsch"},  {5, "Italiano"},
        {6, "Español"}, {7, "中文繁體"}, {8, "日本語"},  {9, "한국어"},   {10, ""},        {-1, ""},
    };
    for (const auto& [number, name] : cases)
        EXPECT_EQ(LanguageMgr::GetLanguageName(static_cast<LanguageType>(number)), name) << number;
}

TEST_F(LocalisationTest, GlyphCharacters) {
    // Held by reference across the change of table and language below, so the manager has to keep
    // this string alive and unchanged.
    const std::string& ascii = Mgr().GetAsciiChars();
    // The characters 1 to 127 without the zero character, which makes 127. The test stops on
    // another size, as front and back of an empty string are not defined.
    ASSERT_EQ(ascii.size(), 127u);
    EXPECT_EQ(ascii.front(), '\x01');
    EXPECT_EQ(ascii.back(), '\x7f');

    // Language 3 is the fourth text of a line, the only one here outside ASCII. B is listed before
    // A on purpose: the result must follow the lines of the table, not the sorted keys.
    UseTable("Key\nB\tbe\tx\tx\t乙\nA\tay\tx\tx\t甲");
    SetLanguage(LanguageType::SimplifiedChinese);
    EXPECT_EQ(Mgr().GetAllChars(), ascii + "乙甲");

    std::string probed;
    std::string probeFont;
    // Records what the manager asks for instead of preparing glyphs. It writes to the two strings
    // above by reference, which is fine while the test body runs; TearDown removes the hook.
    LanguageMgr::SetGlyphProbeHook([&](const Engine::FontAsset& font, const std::string& chars) {
        probeFont = font.name;
        probed = chars;
    });
    Mgr().PreloadGlyphs(); // not English: no probe
    EXPECT_TRUE(probed.empty());
    SetLanguage(LanguageType::English);
    Mgr().PreloadGlyphs();
    EXPECT_EQ(probeFont, "FONT_ENGLISH");
    // The probe gets the ASCII characters alone and not GetAllChars, although a table is loaded.
    EXPECT_EQ(probed, ascii);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

// ---- the shipped table ----

// The keys that the screens, the notices and the systems show, grouped by who shows them, and the keys that
// the shipped content names (order portraits, the town map's unknown area). Item, group, category, guide and
// map texts come from the configuration manager's own tables and are not listed here.
const std::vector<std::string_view> kUsedKeys = {
    // notices and pop texts
    "DeviceNoSpaceNotice",
    "NoAds",
    "NotEnoughGems",
    "PayErrorDesc",
    "FetchEntityGridFull",
    "EnergyGiftWrongStage",
    "EndlessLockDesc",
    // board texts and tips
    "InventoryWrongItem",
    "CreateorGridFull",
    "EntityNotEnough",
    "CreatorCharging",
    "BoxLocked",
    "AnotherBoxUnlocking",
    "InventoryFull",
    "CellLockedByLevel",
    "NewItem",
    "PopOnSpawnAtLv3",
    "PopOnSpawnAtLv4",
    "PopOnSpawnAtLv5",
    // daily tasks and privileges
    "DailyTaskMergeDesc",
    "DailyTaskOrderDesc",
    "DailyTaskDiamondDesc",
    "DailyTaskVideoDesc",
    "DailyTaskComplete",
    "DailyTasks",
    "DailyTasksDesc",
    "DailyEnergyPrivilegeDesc",
    "InventoryPrivilegeDesc",
    "SkipBubblePrivilegeDesc",
    "DailyEnergyPrivilegeDetail",
    "InventoryPrivilegeDetail",
    "SkipBubblePrivilegeDetail",
    "PrivilegeTittle",
    "PrivilegeDesc",
    "PrivilegeConfirmBtn",
    "PrivilegeBottomDesc",
    // common dialogs and widgets
    "ClearDataTittle",
    "ClearDataDesc",
    "ClearDataBtn",
    "ExitTittle",
    "ExitDesc",
    "ExitConfirm",
    "ExitCancel",
    "GetCoinsTittle",
    "GetCoinsDesc",
    "PirvacyPolocyTittle",
    "PrivacyPolocyURL",
    "TermConditionURL",
    "PirvacyPolocyDesc",
    "PirvacyPolocyAccept",
    "CommonSwitchOn",
    "CommonSwitchOff",
    "OK",
    "FREE",
    "Play",
    "Claim",
    "TapToContinue",
    "TapToOpen",
    "RevealBonus",
    "ShowAwardsTittle",
    "ParachuteAwardTittle",
    "ParachuteAwardDesc",
    "OfflineDesc",
    // store products and shop
    "BuyDiamond1Name",
    "BuyDiamond2Name",
    "BuyDiamond3Name",
    "BuyDiamond4Name",
    "BuyDiamond5Name",
    "BuyDiamond6Name",
    "GiftBeginnerName",
    "GiftMondayName",
    "GiftTuesdayName",
    "GiftWednesdayName",
    "GiftThursdayName",
    "GiftFridayName",
    "GiftSaturdayName",
    "GiftSundayName",
    "RemoveAdsName",
    "GrowUpPassName",
    "DiamondGiftTittle",
    "BoosterPackTittle",
    "LimitedBoosterPackTittle3",
    "LimitedBoosterPackTittle",
    "DiamondShopTittle",
    "EnergyShopTittle",
    "FlashSaleShopTittle",
    "NewbieShopTittle",
    "EnergyProduct",
    "EnergyAdProduct",
    "EnergyBox",
    "ShopTittle",
    "ShopRefreshTimeDesc",
    "SellOut",
    "ProductLeftDesc",
    "BestFlag",
    "HotFlag",
    "GiftLeft",
    "Discount",
    "ShopCombineGiftTittle",
    "BoosterPackageFlag",
    "RemoveAdsDesc",
    "PayRefreshTittle",
    "PayRefreshDesc",
    "PayCdTittle",
    "PayCdAdBtn",
    "PayCdRefuse",
    "BuyEnergyTittle",
    "BuyEnergyDesc",
    "BuyEnergyAdDesc",
    "PopEnergyTittle",
    "PopEnergyDesc1",
    "PopEnergyDesc2",
    "PopEnergyAdDesc",
    "DailyGiftShopTittle",
    "EnergyGiftTittle",
    // growth pass and endless treasure
    "GrowUpTittle",
    "GrowUpActiveDesc",
    "GrowUpInactiveDesc",
    "GrowUpDesc",
    "GrowUpPassTittle",
    "GrowUpPassDesc",
    "GrowUpPassMore",
    "GrowUpPassConfirmBtn",
    "GrorUpPassInfoTittle",
    "GrorUpPassInfoDesc1",
    "GrorUpPassInfoDesc2",
    "GrowUpPassInfoConfirmBtn",
    "GrowUpForceAwardTittle",
    "GrowUpForceAwardDesc",
    "ForceAwardsConfirm",
    "EndlessTittle",
    "EndlessDesc",
    // board screen and its pop-ups
    "UseTimesDesc",
    "UseTimeDesc",
    "GameBottomEmptyDesc",
    "BubbleNameSubfix",
    "EntityLevelDesc",
    "SpeedUpAndTime",
    "BubbleDesc",
    "FinishOrderBtn",
    "OrderNotActivateWithLv",
    "EntityInfoCreateDesc",
    "EntityInfoCreatedDesc",
    "EntityInfoHintTittle",
    "EntityInfoHintDesc",
    "EntityInfoLevelDesc",
    "SplitConfirmTittle",
    "SplitConfirmDesc",
    "SplitConfirmBtn",
    "SplitCancelBtn",
    "SellConfirmTittle",
    "SellConfirmDesc",
    "SellConfirmBtn",
    "SellCancelBtn",
    "BuySlotDesc",
    "NewEntityNewFlag",
    "NewCreatorConfirmBtn",
    "NewCreatorUpgradeCount",
    "NewCreatorUpgradeCd",
    "NeweCreatorLv",
    // map, buildings, level-up, collection book, settings, language, play introduction
    "UnknownAreaDesc",
    "BuildingHudUnlockLv",
    "BuildingInfoLvDesc",
    "BuildingInfoAwardDesc",
    "BuildingInfoCostDesc",
    "BuildingInfoUpgradeBtn",
    "BuildingInfoFinishDesc",
    "DialogSkip",
    "DialogSkipSymbol",
    "DialogNext",
    "BuildingDialogCloseBtn",
    "BuildingDialogTaskDone",
    "NewTask",
    "LevelUpBtn",
    "LevelUpCompleteDesc",
    "LevelUpCompleteLevelDesc",
    "LevelUpAwardDesc",
    "LevelUpNextDesc",
    "LevelUpConfirmBtn",
    "BuildingFinishTittle",
    "BuildingFinishConfirm",
    "BookTittle",
    "BookProDesc",
    "BookCategoryProDesc",
    "BookGoBackDesc",
    "BookCategoryUnlockDesc",
    "Music",
    "Sound",
    "Shake",
    "SettingTittle",
    "ContactBtnDesc",
    "RateBtnDesc",
    "PrivatePolocyBtnDesc",
    "LanguageBtnDesc",
    "ClearCache",
    "Privacy",
    "LanguageTittle",
    "PlayIntroTittle",
    "PlayIntro1",
    "PlayIntro2",
    "PlayIntro3",
    "PlayIntro4",
    // order portraits of the content (1 to 7)
    "RoleNameChef",
    "RoleNameModle",
    "RoleNameCarlo",
    "RoleNameChloe",
    "RoleNameLeon",
    "RoleNameAnne",
    "RoleNameElla",
};

TEST_F(LocalisationTest, TheShippedTableCoversEveryKeyInEnglishAndChinese) {
    // No table was set, so this look-up reads the shipped resource. If that fails, the test stops
    // here with the log, instead of reporting every key of the list as missing.
    ASSERT_EQ(Mgr().GetText("NoAds"), "No video available right now. Please try again later.") << Logs().Dump();
    // Gathers all gaps before it fails, so one run names every key and language that still needs a
    // text.
    std::vector<std::string> missing;
    // Keys match exactly, so the spelling in the list has to be the one in the table, however odd
    // it looks. Correcting a key in one place only makes it show up here as missing.
    for (std::string_view key : kUsedKeys) {
        SetLanguage(LanguageType::English);
        if (Mgr().GetText(key).empty()) missing.push_back(std::string(key) + " (English)");
        SetLanguage(LanguageType::SimplifiedChinese);
        if (Mgr().GetText(key).empty()) missing.push_back(std::string(key) + " (Chinese)");
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
    // Every line of the shipped table has a text for each of the ten languages.
    EXPECT_FALSE(Logs().Contains("texts of 10")) << Logs().Dump();
    // The table may hold keys that are not in the list; the list only sets the lower bound.
    EXPECT_GE(Mgr().Keys().size(), kUsedKeys.size());
}

TEST_F(LocalisationTest, ShippedFormatsTakeTheirArguments) {
    // The keys that callers fill with numbers: each format of each language takes its arguments.
    const std::vector<std::pair<std::string_view, int>> formats = {
        {"DailyTaskMergeDesc", 1}, {"DailyTaskOrderDesc", 1},       {"DailyTaskDiamondDesc", 1},
        {"DailyTaskVideoDesc", 1}, {"BuildingHudUnlockLv", 1},      {"BubbleNameSubfix", 1},
        {"EntityLevelDesc", 1},    {"OrderNotActivateWithLv", 1},   {"EntityInfoLevelDesc", 1},
        {"BuildingInfoLvDesc", 2}, {"LevelUpCompleteLevelDesc", 1}, {"BookCategoryUnlockDesc", 1},
        {"NeweCreatorLv", 1},      {"ProductLeftDesc", 1},          {"GiftLeft", 1},
        {"PayRefreshDesc", 1},
    };
    for (int language = 0; language < kLanguageTypeCount; ++language) {
        SaveMgr::SetInt(PlayerDataKey::CurrentLanguage, language);
        for (const auto& [key, count] : formats) {
            // The unformatted text is kept for comparison. A format that does not fit comes back
            // as it stands, so a result equal to this text means that nothing was filled in.
            const std::string text = Mgr().GetText(key);
            const std::string formatted = count == 1 ? Mgr().GetTextFormat(key, 7) : Mgr().GetTextFormat(key, 7, 9);
            EXPECT_NE(formatted, text) << key << " in language " << language;
            // The argument 7 has to appear in the result, so a translation that drops its first
            // placeholder fails here, with its key and language named.
            EXPECT_NE(formatted.find('7'), std::string::npos) << key << " in language " << language;
        }
    }
    // Checked once after all languages, since the log gathers the messages of the whole loop.
    EXPECT_FALSE(Logs().Contains("does not fit its arguments")) << Logs().Dump();
}

} // namespace
} // namespace Game
