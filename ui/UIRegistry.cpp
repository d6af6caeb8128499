/*
 * Answers how a screen is to be shown by looking its id up in one constant table. Both lookups end
 * in the same linear scan, and the one without a flag only supplies the build's own setting. The
 * testers' screens have rows in every build and are held back at lookup time, so All and Get can
 * disagree about them. The table is never changed after it is built, and callers receive pointers
 * and spans into it rather than copies. To add a screen, add one row with an id that no other row
 * uses.
 */
#include "ui/UIRegistry.h"

#include "ui/UIDebugView.h"

#include <array>

namespace Game {

namespace {

// UIId, layer, sort, safe area, mask, back, template.
const std::array kTable = {
    UIConfig{UIId::Game, 7, 0, true, false, true, PrefabName::UI_GAME},
    UIConfig{UIId::Editor, 9, 0, false, false, false, PrefabName::UI_EDITOR},
    UIConfig{UIId::EditorEntityConfig, 9, 100, false, false, false, PrefabName::UI_EDITOR_ENTITY_CONFIG},
    UIConfig{UIId::EditorEntityDetailConfig, 9, 200, false, false, false, PrefabName::UI_EDITOR_ENTITY_DETAIL_CONFIG},
    UIConfig{UIId::EditorSpriteSelector, 9, 300, false, false, false, PrefabName::UI_EDITOR_ENTITY_SPRITE_SELECTOR},
    UIConfig{UIId::EditorEntitySelector, 9, 500, false, false, false, PrefabName::UI_EDITOR_ENTITY_SELECTOR},
    UIConfig{UIId::EditorCategorySelector, 9, 500, false, false, false, PrefabName::UI_EDITOR_CATEGORY_SELECTOR},
    UIConfig{UIId::EditorCategory, 9, 250, false, false, false, PrefabName::UI_EDITOR_CATEGORY},
    UIConfig{UIId::EditorOrderConfig, 9, 250, false, false, false, PrefabName::UI_EDITOR_ORDER_CONFIG},
    UIConfig{UIId::Inventory, 9, 300, true, true, true, PrefabName::UI_INVENTORY},
    UIConfig{UIId::DebugInfo, 11, 100, false, false, false, PrefabName::UI_DEBUG_INFO},
    UIConfig{UIId::GameBackground, 5, 0, false, false, false, PrefabName::UI_BACKGROUD},
    UIConfig{UIId::EntityInfo, 9, 500, false, true, true, PrefabName::UI_ENTITY_INFO},
    UIConfig{UIId::LevelUp, 9, 300, false, false, false, PrefabName::UI_LEVEL_UP},
    UIConfig{UIId::BuyEnergy, 9, 300, false, true, true, PrefabName::UI_BUY_ENERGY},
    UIConfig{UIId::Main, 9, 50, true, false, true, PrefabName::UI_MAIN},
    UIConfig{UIId::ShowFlyCoin, 9, 10000, false, false, false, PrefabName::UI_SHOW_FLY_COIN},
    UIConfig{UIId::GiftBox, 9, 500, true, true, false, PrefabName::UI_GIFT_BOX},
    UIConfig{UIId::Debug, 9, 500, true, true, true, PrefabName::UI_DEBUG},
    UIConfig{UIId::Guide, 11, 150, false, false, false, PrefabName::UI_GUIDE},
    UIConfig{UIId::DailyTasks, 9, 300, false, true, true, PrefabName::UI_DAILY_TASKS},
    UIConfig{UIId::GameLoading, 11, 500, false, false, false, PrefabName::UI_GAME_LOADING},
    UIConfig{UIId::DailyTasksHint, 9, 60, true, false, false, PrefabName::UI_DAILY_TASKS_HINT},
    UIConfig{UIId::GetCoins, 9, 500, false, true, true, PrefabName::UI_GET_COINS},
    UIConfig{UIId::Setting, 9, 300, false, true, true, PrefabName::UI_SETTING},
    UIConfig{UIId::Language, 9, 320, false, true, true, PrefabName::UI_LANGUAGE},
    UIConfig{UIId::Book, 9, 350, true, true, true, PrefabName::UI_BOOK},
    UIConfig{UIId::ShowGetProp, 9, 10000, false, false, false, PrefabName::UI_SHOW_GET_PROP},
    UIConfig{UIId::Shop, 9, 400, true, false, true, PrefabName::UI_SHOP},
    UIConfig{UIId::ShowGetEntity, 9, 10100, false, false, false, PrefabName::UI_SHOW_GET_ENTITY},
    UIConfig{UIId::ShowAwards, 9, 1000, false, false, false, PrefabName::UI_SHOW_AWARDS},
    UIConfig{UIId::Buy, 9, 400, true, false, true, PrefabName::UI_BUY},
    UIConfig{UIId::PayRefresh, 9, 450, false, false, true, PrefabName::UI_PAY_REFRESH},
    UIConfig{UIId::SellConfirm, 9, 300, true, true, true, PrefabName::UI_SELL_CONFIRM},
    UIConfig{UIId::SplitConfirm, 9, 300, true, true, true, PrefabName::UI_SPLIT_CONFIRM},
    UIConfig{UIId::PrivacyPolocy, 11, 1000, false, false, false, PrefabName::UI_PRIVACY_POLOCY},
    UIConfig{UIId::Offline, 11, 1100, false, false, false, PrefabName::UI_OFFLINE},
    UIConfig{UIId::Exit, 11, 200, false, true, true, PrefabName::UI_EXIT},
    UIConfig{UIId::GameShowTxt, 8, 0, false, false, false, PrefabName::UI_GAME_SHOW_TXT},
    UIConfig{UIId::NewbieGift, 9, 300, true, true, true, PrefabName::UI_NEWBIE_GIFT},
    UIConfig{UIId::DailyGift, 9, 300, false, true, true, PrefabName::UI_DAILY_GIFT},
    UIConfig{UIId::RemoveAds, 9, 300, false, true, true, PrefabName::UI_REMOVE_ADS},
    UIConfig{UIId::ForceAwards, 9, 300, false, true, false, PrefabName::UI_FORCE_AWARDS},
    UIConfig{UIId::Parachute, 11, 200, false, false, false, PrefabName::UI_PARACHUTE},
    UIConfig{UIId::ParachuteAward, 11, 300, false, true, true, PrefabName::UI_PARACHUTE_AWARD},
    UIConfig{UIId::EnergyGift, 9, 400, false, true, true, PrefabName::UI_ENERGY_GIFT},
    UIConfig{UIId::EditorTagSelect, 9, 500, false, false, false, PrefabName::UI_EDITOR_TAG_SELECTOR},
    UIConfig{UIId::EditorGetInput, 9, 1000, false, true, true, PrefabName::UI_EDITOR_GET_INPUT},
    UIConfig{UIId::NewCreator, 9, 300, false, true, true, PrefabName::UI_NEW_CREATOR},
    UIConfig{UIId::Privilege, 9, 300, false, true, true, PrefabName::UI_PRIVILEGES},
    UIConfig{UIId::GrowUp, 9, 300, true, false, true, PrefabName::UI_GROW_UP},
    UIConfig{UIId::GrowUpPass, 9, 350, false, true, true, PrefabName::UI_GROW_UP_PASS},
    UIConfig{UIId::GrowUpPassInfo, 9, 400, false, true, true, PrefabName::UI_GROW_UP_PASS_INFO},
    UIConfig{UIId::PayCd, 9, 350, false, true, false, PrefabName::UI_PAY_CD},
    UIConfig{UIId::PopEnergy, 9, 350, false, true, true, PrefabName::UI_POP_ENERGY},
    UIConfig{UIId::PlayIntro, 9, 350, false, true, true, PrefabName::UI_PLAY_INTRO},
    UIConfig{UIId::EndlessTreasure, 9, 400, false, false, true, PrefabName::UI_ENDLESS_TREASURE},
    UIConfig{UIId::BuildingInfo, 9, 30, false, false, false, PrefabName::UI_BUILDING_INFO},
    UIConfig{UIId::Series, 9, 350, true, false, true, PrefabName::UI_SERIES},
    UIConfig{UIId::BuildingFinish, 9, 500, false, false, true, PrefabName::UI_BUILDING_FINISH},
    UIConfig{UIId::ShowPropChange, 9, 10100, false, false, false, PrefabName::UI_SHOW_PROP_CHANGE},
    UIConfig{UIId::DiamondGift, 9, 350, false, true, true, PrefabName::UI_DIAMOND_GIFT},
    UIConfig{UIId::LimitedBoosterGift, 9, 350, false, true, true, PrefabName::UI_LIMITED_BOOSTER_GIFT},
    UIConfig{UIId::PopText, 11, 100, false, false, false, PrefabName::UI_POP_TEXT},
    UIConfig{UIId::BuildingDialog, 9, 350, false, false, true, PrefabName::UI_BUILDING_DIALOG},
    UIConfig{UIId::ClearData, 11, 500, false, true, false, PrefabName::UI_CLEAR_DATA},
};

} // namespace

// Fills in the flag from DevToolsBuilt() and leaves the rest to the overload below, so the rule
// about testers' screens lives in one place. GetConfig in the header ends up here as well, which
// means that a change to the lookup reaches callers of either name.
const UIConfig* UIRegistry::Get(UIId uiid) {
    return Get(uiid, DevToolsBuilt());
}

// Taking the flag as a parameter lets a caller ask about either kind of build, whatever the
// running one is. For example, Get(UIId::Debug, false) is null while Get(UIId::Debug, true) gives
// the row with layer 9 and sort 500. For ids other than Debug and DebugInfo the flag makes no
// difference.
const UIConfig* UIRegistry::Get(UIId uiid, bool devTools) {
    if (!devTools && IsDevToolsScreen(uiid)) return nullptr;
    // Must loop by reference: the address of the matching element is returned, and with a copy it
    // would dangle as soon as the loop ended. The first match wins, so a second row with the same
    // id would never be found. Row order has no other effect on the lookup; layer and sort are
    // read from the row, not derived from its position.
    for (const UIConfig& config : kTable)
        if (config.id == uiid) return &config;
    // An id without a row is an ordinary result here and is not logged, so callers have to test
    // for null before they read the record.
    return nullptr;
}

// The span views the table itself, so it stays valid for the rest of the program and costs no
// copy. Code that walks it to find screens that can be opened has to filter with IsDevToolsScreen
// or go through Get, because Debug and DebugInfo are listed even where Get refuses them.
std::span<const UIConfig> UIRegistry::All() {
    return kTable;
}

} // namespace Game
