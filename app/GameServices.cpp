#include "app/GameServices.h"

#include "board/MergeCell.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "core/ParticleMgr.h"

#include "core/Log.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "engine/io/Assets.h"
#include "systems/language/LanguageMgr.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AnalyticsMgr.h"
#include "systems/services/AttributionLogger.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Game {

namespace {

// The core hands properties over as plain JSON; analytics keeps the order of insertion.
AnalyticsMgr::Params ToParams(const nlohmann::json& value) {
    return AnalyticsMgr::Params::parse(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AddStartResource(std::string_view resource, int amount) {
    const auto type = EnumFromName<ResourceType>(resource);
    if (!type) {
        Log::Error("增加资源数量失败，type:{0}", resource);
        return;
    }
    PropMgr::Instance().AddProp(*type, amount, PropChangeReason::Init, false, false);
}

} // namespace

void InstallBoardServices() {
    // The player data and the particles follow the board being shown.
    PlayerDataMgr::SetCurrentBoardHook([] {
        const std::string& name = MergeGameMgr::Instance().BoardName();
        return name.empty() ? std::string("main") : name;
    });
    ParticleMgr::SetParticleRootHook([]() -> Engine::Node* {
        MergeGrid* grid = MergeGameMgr::Instance().Grid();
        return grid ? grid->ParticleRoot() : nullptr;
    });
    ParticleMgr::SetCellPositionHook([](const MergeCell& cell) { return cell.Position(); });

    // A level-up gives its items to the board and opens the covers the new level allows.
    GameUtil::Hooks util = GameUtil::GetHooks();
    util.giveLevelUpItem = [](int id, int level, int count) {
        MergeProto::MergeOrderEntity award;
        award.set_id(id);
        award.set_lv(level);
        award.set_count(count);
        MergeGameMgr::Instance().GiveReward(&award, EntityCreateReason::LevelUpAward);
    };
    util.refreshBoardCovers = [] {
        if (MergeGrid* grid = MergeGameMgr::Instance().Grid())
            grid->ForEachCell([](MergeCell* cell) {
                if (cell && !cell->IsBlocked()) cell->RefreshCover();
            });
    };
    GameUtil::SetHooks(std::move(util));
}

void InstallGameServices() {
    // systemLanguage, appVersion, deviceInfo, systemMemory and oaid belong to the native bridge: unset until
    // it exists. (A made-up version would be stored as the save's version and later read as an old save.)
    SaveMgr::StartHooks start;
    start.addStartResource = AddStartResource;
    start.levelReached = [](int level) { AttributionLogger::Instance().OnLevelReached(level); };
    start.userProperty = [](std::string_view name, const nlohmann::json& value, bool setOnce) {
        if (setOnce) {
            AnalyticsMgr::UserSetOnce(name, ToParams(value));
        } else {
            AnalyticsMgr::UserSet(name, ToParams(value));
        }
    };
    SaveMgr::SetStartHooks(std::move(start));

    // mayOfferVideo belongs to the advert policy and the native bridge: unset, no offer.
    PlayerDataMgr::Hooks data;
    data.userPropertyOnce = [](std::string_view name, std::string_view value) {
        AnalyticsMgr::UserSetOnce(name, AnalyticsMgr::Params(std::string(value)));
    };
    PlayerDataMgr::SetHooks(std::move(data));

    // The interface's texts come from the localisation; a change of language refreshes every view, and
    // the glyphs the localisation wants ready are drawn once by the view root's probe label.
    UIText::SetSource([](std::string_view key) { return Localise(key); });
    UIText::SetApplier(
        [](Engine::Label& label, std::string_view key, bool descFont) { SetLocalizedText(&label, key, descFont); });
    LanguageMgr::SetRefreshTextsHook([] { UIMgr::Instance().RefreshAll(); });
    LanguageMgr::SetGlyphProbeHook([](const Engine::FontAsset& font, const std::string& chars) {
        if (UIViewRoot* root = UIViewRoot::Instance()) root->SetGlyphProbe(font.name, chars);
    });
    // The save store's notices ("DeviceNoSpaceNotice") show over the game; without a view root only the log has
    // them.
    SaveMgr::SetNoticeHook([](std::string_view key) {
        if (UIViewRoot* root = UIViewRoot::Instance()) root->ShowNotice(key, true);
    });
    UISound::SetClickPlayer([] { GameUtil::PlayClickSound(); });
    InstallBoardServices();
    GameUtil::Install();
}

} // namespace Game
