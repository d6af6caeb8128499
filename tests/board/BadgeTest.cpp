// The badge behaviours (formula bar with separators, pulsing badges, the item picture badge, sorting) and the
// shipped item templates and placeholder pictures they draw with.
#include "board/TemplatePool.h"
#include "core/VisualBehaviours.h"
#include "engine/io/Assets.h"
#include "engine/platform/Clock.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteVisual.h"
#include "engine/render/StateAnimator.h"
#include "engine/scene/Templates.h"
#include "tests/board/EntityFixture.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace Game::Testing {
namespace {

// Checks badge behaviours by taking a pooled template node, putting the behaviour on it, driving
// it by direct calls or by stepping frames, and reading back what it left on the sprite, the fill
// material or the child nodes. The behaviours write to components of the template's own nodes, so
// most checks look at those nodes rather than at the behaviour. The last two tests turn to shipped
// data: the child paths and visuals of the templates, and the picture names in the item table
// against the manifest and the sprite lookup.
class BadgeTest : public EntityFixture {
protected:
    // A badge object of the template `name`, as an item takes it.
    Engine::Node* TakeBadge(PrefabName name) {
        // A new holder per call lets one test keep several badges side by side.
        Engine::Node* node = TemplatePool::Instance()->Get(name, scene->CreateNode("holder"));
        EXPECT_NE(node, nullptr);
        return node;
    }
    // A file that can't be opened gives an empty string and no error, so callers have to notice
    // that themselves.
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(BadgeTest, TheFormulaBarFillsAndDividesIntoOnePartPerIngredient) {
    Engine::Node* node = TakeBadge(PrefabName::MERGE_ENTITY_FORMULA_PRO);
    node->Find("bg")->GetOrAdd<SpriteProgressHor>();
    auto* formula = node->GetOrAdd<MergeEntityFormulaPro>();
    // Two of five ingredients fill 2 / 5 = 0.4 of the bar, and five parts need four separators
    // between them.
    formula->ShowFormula(2, 5);
    auto* bar = node->Find("bg")->Get<SpriteProgressHor>();
    ASSERT_NE(bar->FillMaterial(), nullptr);
    EXPECT_FLOAT_EQ(bar->FillMaterial()->Scalar("_FillAmount", -1), 0.4f);
    // The list is not fetched again after the later ShowFormula calls, so those checks count on
    // Lines() giving a reference to the live list.
    const auto& lines = formula->Lines();
    ASSERT_EQ(lines.size(), 4u);
    // The separators are 0.082 apart and centred on 0. Five such parts span 0.41, so the first
    // stands at -0.205 + 0.082 = -0.123.
    const float expected[] = {-0.123f, -0.041f, 0.041f, 0.123f};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].first->IsActiveSelf()) << i;
        EXPECT_NEAR(lines[i].first->LocalPosition().x, expected[i], 5e-4f) << i;
        EXPECT_EQ(lines[i].first->Parent(), node->Find("bg/lines"));
    }
    // Two parts need one separator, in the middle at x = 0. The other three are hidden, not
    // removed, so the list keeps its size.
    formula->ShowFormula(1, 2);
    ASSERT_EQ(lines.size(), 4u) << "the separators are kept";
    EXPECT_TRUE(lines[0].first->IsActiveSelf());
    EXPECT_NEAR(lines[0].first->LocalPosition().x, 0, 1e-6f);
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_FALSE(lines[i].first->IsActiveSelf()) << i;
    // A total of zero has to give an empty bar: a plain 0 / 0 would be NaN, which fails the
    // comparison below.
    formula->ShowFormula(0, 0);
    EXPECT_FALSE(lines[0].first->IsActiveSelf());
    EXPECT_FLOAT_EQ(bar->FillMaterial()->Scalar("_FillAmount", -1), 0);

    // Sorting and layer are set while the separators are hidden, and must reach them all the same,
    // because a later formula can show them again.
    const int hint = Ctx().render->FindSortLayer("Hint");
    formula->SetSorting(hint, 12);
    formula->SetLayer(Ctx().render->FindRenderLayer("GameDrag"));
    for (const auto& [line, sprite] : lines) {
        EXPECT_EQ(sprite->SortLayer(), hint);
        EXPECT_EQ(sprite->SortOrder(), 12);
        EXPECT_EQ(line->Layer(), Ctx().render->FindRenderLayer("GameDrag"));
    }
}

TEST_F(BadgeTest, PulsesFollowTheCurveOverEachLoop) {
    // The curve falls from 1 to 0 over one loop. With a loop of 2, time 3.5 is 1.5 into the second
    // loop, three quarters through, so alpha is 0.25. Times 2 and 4 count as the start of a loop
    // (1), not as the end of the last one (0).
    const Engine::Curve fade = Engine::Curve::Linear(0, 1, 1, 0);
    const std::pair<float, float> cases[] = {{0, 1}, {1, 0.5f}, {2, 1}, {3.5f, 0.25f}, {4, 1}};
    for (const auto& [time, alpha] : cases)
        EXPECT_NEAR(BadgePulseAlpha(fade, 2, time), alpha, 1e-5f) << time;
    EXPECT_NEAR(BadgePulseAlpha(fade, 0, 7), 1, 1e-5f) << "no loop time: the curve's start";

    Engine::Node* node = TakeBadge(PrefabName::MERGE_ENTITY_AD);
    auto* advert = node->GetOrAdd<MergeEntityAd>();
    advert->Curve = fade;
    advert->LoopTime = 2;
    auto* sprite = node->Get<Engine::SpriteVisual>();
    sprite->SetColor({0.2f, 0.4f, 0.6f, 1});
    // The pulse is compared at the game clock's own time, not at the time since the badge was
    // taken. Alpha changes by 0.5 a second here, so the 0.02 tolerance allows about 0.04 s. Red
    // and blue must stay as set, since the pulse may touch alpha only.
    for (int i = 0; i < 5; ++i) {
        StepFrames(7);
        const float now = static_cast<float>(Ctx().clock->GameTime());
        EXPECT_NEAR(sprite->GetColor().a, BadgePulseAlpha(fade, 2, now), 0.02f) << now;
        EXPECT_FLOAT_EQ(sprite->GetColor().r, 0.2f);
        EXPECT_FLOAT_EQ(sprite->GetColor().b, 0.6f);
    }
}

TEST_F(BadgeTest, AStillEnergyBadgeStopsPulsingAtSevenTenths) {
    Engine::Node* node = TakeBadge(PrefabName::MERGE_ENTITY_ENERGY);
    auto* energy = node->GetOrAdd<MergeEntityEnergy>();
    energy->Curve = Engine::Curve::Linear(0, 1, 1, 0);
    auto* sprite = node->Get<Engine::SpriteVisual>();
    energy->SetStill(true);
    StepFrames(10);
    EXPECT_FLOAT_EQ(sprite->GetColor().a, 0.7f);
    // No loop time is set in this test, so the check is only that alpha has left 0.7.
    energy->SetStill(false);
    StepFrames(10);
    EXPECT_NE(sprite->GetColor().a, 0.7f);
    // Read back with no frame in between, so the pulse can't overwrite the value first.
    energy->SetAlpha(3);
    EXPECT_FLOAT_EQ(sprite->GetColor().a, 1) << "clamped";
}

TEST_F(BadgeTest, BadgesTakeTheSortingTheyAreGiven) {
    const int hintFly = Ctx().render->FindSortLayer("HintFly");
    Engine::Node* advert = TakeBadge(PrefabName::MERGE_ENTITY_AD);
    Engine::Node* energy = TakeBadge(PrefabName::MERGE_ENTITY_ENERGY);
    Engine::Node* highest = TakeBadge(PrefabName::MERGE_ENTITY_RESOURCE_HIGHEST);
    // A negative order must arrive unchanged.
    advert->GetOrAdd<MergeEntityAd>()->SetSorting(hintFly, -5);
    energy->GetOrAdd<MergeEntityEnergy>()->SetSorting(hintFly, 6);
    highest->GetOrAdd<MergeEntityResourceHighest>()->SetSorting(hintFly, 7);
    const std::pair<Engine::Node*, int> cases[] = {{advert, -5}, {energy, 6}, {highest, 7}};
    for (const auto& [node, order] : cases) {
        EXPECT_EQ(node->Get<Engine::SpriteVisual>()->SortLayer(), hintFly) << node->Name();
        EXPECT_EQ(node->Get<Engine::SpriteVisual>()->SortOrder(), order) << node->Name();
    }
}

TEST_F(BadgeTest, TheItemPictureBadgeShowsTheConfiguredPicture) {
    Engine::Node* node = TakeBadge(PrefabName::MERGE_ENTITY_MATERIAL);
    auto* material = node->GetOrAdd<MergeEntityMaterial>();
    auto* sprite = node->Get<Engine::SpriteVisual>();
    // The second argument counts from 0 while the picture names count from 1, so 2 shows bake_3
    // and 0 shows bake_1.
    material->ShowItem(Plain, 2);
    EXPECT_EQ(sprite->SpriteId(), ResMgr::Instance()->GetEntitySprite("bake_3"));
    // A marker set behind the badge's back: if it survives the next call, ShowItem wrote nothing.
    sprite->SetSpriteId(-1);
    material->ShowItem(Plain, 2); // the same pair: nothing
    EXPECT_EQ(sprite->SpriteId(), -1);
    material->ShowItem(Plain, 0);
    EXPECT_EQ(sprite->SpriteId(), ResMgr::Instance()->GetEntitySprite("bake_1"));
    // Coming after a configured item, this also shows that the old picture is cleared.
    material->ShowItem(4242, 0);
    EXPECT_EQ(sprite->SpriteId(), -1) << "not configured: no picture";
}

TEST_F(BadgeTest, TheItemTemplatesHaveTheChildrenTheItemUses) {
    struct Case {
        PrefabName name;
        std::vector<std::string> sprites; // child paths with a sprite ("" = the root)
    };
    const Case cases[] = {
        {PrefabName::MERGE_ENTITY, {"PosTrans/ShowTransform/EntitySprite", "PosTrans/EntityCover"}},
        {PrefabName::MERGE_BUBBLE, {"caihong1"}},
        {PrefabName::MERGE_ENTITY_CD, {"", "cd_pro"}},
        {PrefabName::MERGE_ENTITY_FORMULA_PRO, {"bg", "bg/fill", "bg/lines/line"}},
        {PrefabName::MERGE_ENTITY_ENERGY, {""}},
        {PrefabName::MERGE_ENTITY_AD, {""}},
        {PrefabName::MERGE_ENTITY_COMPLETE, {""}},
        {PrefabName::MERGE_ENTITY_RESOURCE_HIGHEST, {""}},
        {PrefabName::MERGE_ENTITY_MATERIAL, {""}},
    };
    for (const Case& c : cases) {
        Engine::Node* node = TakeBadge(c.name);
        // Names the template in failures, where a path of "" would say nothing.
        SCOPED_TRACE(node->Name());
        for (const std::string& path : c.sprites) {
            Engine::Node* child = path.empty() ? node : node->Find(path);
            ASSERT_NE(child, nullptr) << path;
            EXPECT_NE(child->Get<Engine::SpriteVisual>(), nullptr) << path;
        }
    }
    EXPECT_NE(TakeBadge(PrefabName::MERGE_BUBBLE)->Get<Engine::StateAnimator>(), nullptr);
    EXPECT_NE(TakeBadge(PrefabName::MERGE_BUBBLE)->Get<Engine::StateAnimator>()->FindState("Click"), nullptr);
    // Effects need only have some visual on them; their child paths are not fixed here.
    const PrefabName effects[] = {
        PrefabName::EFFECT_BOX_READY_IDLE, PrefabName::EFFECT_CREATOR_IDLE, PrefabName::EFFECT_JIASU,
        PrefabName::EFFECT_ELECT,          PrefabName::EFFECT_STOCK,        PrefabName::EFFECT_CLOCK_SPEEDUP,
        PrefabName::EFFECT_BUBBLE_BROKEN,  PrefabName::EFFECT_MERGE_NORMAL, PrefabName::EFFECT_MERGE_SPECIAL_IDLE};
    for (PrefabName effect : effects) {
        Engine::Node* node = TakeBadge(effect);
        std::vector<Engine::Visual*> visuals;
        node->GetInChildren(visuals, true);
        EXPECT_FALSE(visuals.empty()) << node->Name();
    }
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(BadgeTest, EveryPictureOfTheShippedItemsHasAnItemPlaceholder) {
    const std::string assets = Engine::Testing::SourceAssetsDir();
    const nlohmann::json manifest = nlohmann::json::parse(ReadFile(assets + "/manifest.json"));
    std::set<std::string> placeholders;
    for (const auto& entry : manifest["AllEntitySprites"])
        if (entry.value("style", std::string()) == "item") placeholders.insert(entry.value("name", std::string()));

    const std::string table = ReadFile(assets + "/config/src/entity.txtpb");
    ASSERT_FALSE(table.empty());
    // The table is searched as text, not parsed. The leading space keeps out longer field names
    // that merely end in Sprite.
    const std::string field = " Sprite: \"";
    int checked = 0;
    for (std::size_t at = table.find(field); at != std::string::npos; at = table.find(field, at + 1)) {
        const std::size_t begin = at + field.size();
        const std::string name = table.substr(begin, table.find('"', begin) - begin);
        // An empty name has no picture to look up, and is not counted either.
        if (name.empty()) continue;
        EXPECT_TRUE(placeholders.count(name)) << name;
        // Being listed in the manifest is not enough: the lookup must also give something other
        // than the common null sprite.
        EXPECT_NE(ResMgr::Instance()->GetEntitySprite(name),
                  ResMgr::Instance()->GetSprite(SpriteName::SPRITE_COMMON_NULL))
            << name;
        ++checked;
    }
    // Without this, a change in the table's spelling or spacing would match nothing and the test
    // would pass unnoticed. Repeated names count each time.
    EXPECT_GT(checked, 100);
}

} // namespace
} // namespace Game::Testing
