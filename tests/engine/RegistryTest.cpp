// Component registry: registration, field lists, and loading / saving every field type.
#include "TemplateFixtures.h"

namespace Engine::TemplateTesting {
namespace {

using nlohmann::json;

// Puts one node named Holder under the fixture's root before each test. The base SetUp has to run
// first, because Root() and ctx come from it.
class RegistryTest : public TemplateFixture {
protected:
    Node* node = nullptr;
    void SetUp() override {
        TemplateFixture::SetUp();
        node = Root()->CreateChild("Holder");
    }
    // Each call adds another AllFields to the same Holder node, so a test may hold several side by
    // side. The cast is unchecked and relies on the name "AllFields" being registered for exactly
    // that C++ type.
    AllFields* Make() { return static_cast<AllFields*>(ctx.components->Create("AllFields", node)); }
};

// Written in exactly the form Save produces, because the round-trip test compares the two for
// equality. That is why mode is a number, tint carries its alpha digits and there is no "enabled"
// key, which Save writes only for a disabled component. The sprite, texture, clip, font and
// material names must exist among the fixture's assets, or Load reports them.
const json EveryField = json::parse(R"({
    "type": "AllFields",
    "flag": true, "count": -7, "mask": 4294967295, "speed": 0.1, "text": "héllo",
    "mode": 2, "tint": "#FF800040", "offset": [1.5, -2], "position": [1, 2, 3], "area": [0, 1, 20, 30],
    "curve": [[0, 0, 0, 1], [1, 2, 0.5, 0]],
    "sprite": "moon", "texture": "sky", "clip": "pop", "font": "Body", "material": "Grey",
    "target": "a/b", "numbers": [3, 1, 2], "frames": ["star", "moon"], "targets": [".", "c"]
})");

TEST_F(RegistryTest, NamesTypesAndFieldKinds) {
    auto& r = *ctx.components;
    EXPECT_TRUE(r.Has("AllFields"));
    EXPECT_FALSE(r.Has("Nope"));
    AllFields* c = Make();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(r.TypeName(c), "AllFields");
    EXPECT_EQ(node->Get<AllFields>(), c);

    const ComponentType* t = r.Find("AllFields");
    ASSERT_NE(t, nullptr);
    std::vector<std::string> names;
    for (auto& f : t->Fields())
        names.push_back(f.name);
    // The same 20 fields appear in EveryField next to "type", so a field added to AllFields needs
    // a change in both places.
    EXPECT_EQ(names.size(), 20u);
    struct Row {
        const char* field;
        FieldKind kind;
        bool list;
    };
    // Kind and list are separate facts: a list reports the kind of its items, so "numbers" is Int
    // with list set, not a kind of its own.
    for (Row row : {Row{"flag", FieldKind::Bool, false}, Row{"mask", FieldKind::Unsigned, false},
                    Row{"mode", FieldKind::Enum, false}, Row{"curve", FieldKind::Curve, false},
                    Row{"material", FieldKind::Material, false}, Row{"target", FieldKind::NodePath, false},
                    Row{"numbers", FieldKind::Int, true}, Row{"frames", FieldKind::Sprite, true}}) {
        const FieldInfo* f = t->Field(row.field);
        ASSERT_NE(f, nullptr) << row.field;
        EXPECT_EQ(f->kind, row.kind) << row.field;
        EXPECT_EQ(f->list, row.list) << row.field;
    }
    EXPECT_EQ(t->Field("mode")->enumNames, (std::vector<std::string>{"First", "Second", "Third"}));

    // A component the registry does not know: no name, nothing saved.
    auto* plain = node->Add<Component>();
    // The lookup goes by the component's C++ type, so a component that was never registered gets
    // an empty name and Save answers with JSON null instead of an empty object.
    EXPECT_EQ(r.TypeName(plain), "");
    EXPECT_TRUE(r.Save(plain).is_null());

    EXPECT_EQ(r.Create("Nope", node), nullptr);
    EXPECT_TRUE(logs.Contains("unknown component type \"Nope\"", LogLevel::Error));
}

TEST_F(RegistryTest, RegisteringTwiceKeepsTheFirst) {
    auto& r = *ctx.components;
    // The name is taken, so Emitter is refused here and stays unregistered. That leaves the type
    // free for the valid registration under its own name further down.
    r.Register<Emitter>("AllFields");
    EXPECT_TRUE(logs.Contains("type \"AllFields\" is registered twice", LogLevel::Error));
    // The reverse clash: a new name for a type that already has one. Accepting it would leave
    // TypeName with two answers for one component, and Save with two possible "type" values.
    r.Register<AllFields>("Other");
    EXPECT_TRUE(logs.Contains("\"Other\" is the same C++ type as \"AllFields\"", LogLevel::Error));
    EXPECT_FALSE(r.Has("Other"));
    EXPECT_EQ(r.TypeName(Make()), "AllFields");
    // The registration itself is valid. Only the enum names are refused, since they make sense
    // just for a field of kind Enum.
    r.Register<Emitter>("Emitter").EnumNames("playOnEnable", {"no", "yes"});
    EXPECT_TRUE(logs.Contains("Emitter.playOnEnable is a bool field, not an enum", LogLevel::Error));
}

TEST_F(RegistryTest, EveryFieldTypeRoundTrips) {
    AllFields* c = Make();
    std::vector<std::string> problems;
    // The message is evaluated only when Load returns false, and front() then needs at least one
    // problem in the list, which is what a false result stands for.
    ASSERT_TRUE(ctx.components->Load(c, EveryField, problems)) << problems.front();
    EXPECT_TRUE(problems.empty());
    // Load calls the OnFieldsLoaded hook once for the whole object, not once per field.
    EXPECT_EQ(c->fieldsLoaded, 1);

    EXPECT_TRUE(c->flag);
    EXPECT_EQ(c->count, -7);
    // The largest 32-bit unsigned value, which would not survive a detour through a signed int.
    EXPECT_EQ(c->mask, 4294967295u);
    EXPECT_EQ(c->speed, 0.1f);
    EXPECT_EQ(c->text, "héllo");
    EXPECT_EQ(c->mode, Mode::Third);
    // The digits read as red, green, blue, alpha: FF is 255, 80 is 128, 00 is 0 and 40 is 64.
    EXPECT_EQ(c->tint, Color::FromBytes(255, 128, 0, 64));
    EXPECT_EQ(c->offset, (Vec2{1.5f, -2}));
    EXPECT_EQ(c->position, (Vec3{1, 2, 3}));
    EXPECT_EQ(c->area, (Rect{0, 1, 20, 30}));
    EXPECT_EQ(c->curve.keys, (std::vector<CurveKey>{{0, 0, 0, 1}, {1, 2, 0.5f, 0}}));
    EXPECT_EQ(c->sprite.name, "moon");
    EXPECT_EQ(c->sprite.id, ctx.assets->FindSprite("moon"));
    EXPECT_EQ(c->texture.id, ctx.assets->FindTexture("sky"));
    EXPECT_EQ(c->clip.id, ctx.assets->FindClip("pop"));
    EXPECT_EQ(c->font.id, ctx.assets->FindFont("Body"));
    EXPECT_EQ(c->material.id, ctx.assets->FindMaterial("Grey"));
    EXPECT_GE(c->material.id, 0);
    EXPECT_EQ(c->target.path, "a/b");
    EXPECT_FALSE(c->target.node); // resolved by the template builder, not here
    EXPECT_EQ(c->numbers, (std::vector<int>{3, 1, 2}));
    ASSERT_EQ(c->frames.size(), 2u);
    EXPECT_EQ(c->frames[1].id, ctx.assets->FindSprite("moon"));
    ASSERT_EQ(c->targets.size(), 2u);
    EXPECT_EQ(c->targets[0].path, ".");

    // Saved in the form it was written, and loading that again gives the same values.
    json saved = ctx.components->Save(c);
    // The comparison also covers number formatting: speed has to come out as 0.1, because the
    // float widened to a double would be about 0.100000001 and differ from the parsed text. Key
    // order does not matter to json equality.
    EXPECT_EQ(saved, EveryField) << saved.dump(1);
    AllFields* again = Make();
    ASSERT_TRUE(ctx.components->Load(again, saved, problems));
    EXPECT_EQ(ctx.components->Save(again), saved);

    // Defaults save too, so nothing is lost in a copy.
    json defaults = ctx.components->Save(Make());
    // An unset reference saves as an empty string and an empty curve as an empty list, so the keys
    // are present even when there is nothing to store.
    EXPECT_EQ(defaults["tint"], "#FFFFFFFF");
    EXPECT_EQ(defaults["curve"], json::array());
    EXPECT_EQ(defaults["sprite"], "");
}

TEST_F(RegistryTest, WrongValuesAreReportedAndLeaveTheField) {
    struct Row {
        const char* json;
        const char* problem;
    };
    // Each row breaks one rule and must give exactly one problem. Some limits are less obvious:
    // 3000000000 is above the int maximum of 2147483647, 1e300 is above the float maximum of about
    // 3.4e38, and 1.0 is refused for an enum because JSON parses it as a float, although its value
    // is whole.
    const Row rows[] = {
        {R"({"flag": 1})", "AllFields.flag: expected true or false, got 1"},
        {R"({"count": 1.5})", "AllFields.count: expected an integer, got 1.5"},
        {R"({"count": 3000000000})", "AllFields.count: integer 3000000000 is out of range"},
        {R"({"mask": -1})", "AllFields.mask: expected a non-negative integer, got -1"},
        {R"({"speed": "fast"})", "AllFields.speed: expected a number, got \"fast\""},
        {R"({"speed": 1e300})", "AllFields.speed: number out of range: 1e+300"},
        {R"({"text": 5})", "AllFields.text: expected a string, got 5"},
        {R"({"mode": "Fourth"})", "AllFields.mode: unknown value \"Fourth\" (one of First, Second, Third)"},
        {R"({"mode": 1.0})", "AllFields.mode: expected an integer or a value name, got 1.0"},
        {R"({"tint": "#12345"})", "AllFields.tint: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"#12345\""},
        {R"({"offset": [1, 2, 3]})", "AllFields.offset: expected [x, y], got [1,2,3]"},
        {R"({"position": [1]})", "AllFields.position: expected [x, y, z], got [1]"},
        {R"({"area": [0, 0, "w", 1]})", "AllFields.area: expected [x, y, w, h], got [0,0,\"w\",1]"},
        {R"({"curve": [[0, 1, 2]]})",
         "AllFields.curve: key 0: expected [time, value] or [time, value, inTangent, outTangent]"},
        {R"({"sprite": 3})", "AllFields.sprite: expected a sprite name, got 3"},
        {R"({"target": ["a"]})", "AllFields.target: expected a node path, got [\"a\"]"},
        {R"({"numbers": 4})", "AllFields.numbers: expected a list, got 4"},
        {R"({"numbers": [1, "x"]})", "AllFields.numbers: item 1: expected an integer, got \"x\""},
        {R"({"colour": "#FFFFFF"})", "AllFields: unknown field \"colour\""},
        {R"({"enabled": "no"})", "AllFields.enabled: expected true or false, got \"no\""},
        {R"([1, 2])", "AllFields: expected an object of fields, got [1,2]"},
    };
    // Taken from an untouched component, this is what a refused value must leave behind.
    json defaults = ctx.components->Save(Make());
    for (const Row& row : rows) {
        // A fresh component per row keeps one row's values, and its fieldsLoaded count, out of the
        // next.
        AllFields* c = Make();
        std::vector<std::string> problems;
        EXPECT_FALSE(ctx.components->Load(c, json::parse(row.json), problems)) << row.json;
        ASSERT_EQ(problems.size(), 1u) << row.json;
        // Only the start is compared, so a message may go on after the expected text.
        EXPECT_TRUE(problems[0].starts_with(row.problem)) << problems[0];
        json saved = ctx.components->Save(c);
        // Picks out the one row whose list is partly good. Its list keeps two entries, with the
        // bad second one at 0, so later items would not shift to other indexes. Every other row
        // has to leave the component at its defaults.
        if (std::string(row.json).find("numbers\": [1") != std::string::npos) {
            EXPECT_EQ(c->numbers, (std::vector<int>{1, 0})); // the good items load
        } else {
            EXPECT_EQ(saved, defaults) << row.json;
        }
        EXPECT_EQ(c->fieldsLoaded, 1) << "OnFieldsLoaded runs even after problems";
    }
    EXPECT_EQ(logs.Errors(), 0) << "Load reports, the caller logs";
}

TEST_F(RegistryTest, ReferencesToUnknownNamesKeepTheName) {
    AllFields* c = Make();
    std::vector<std::string> problems;
    // The inner pair of plain strings becomes a JSON array, while the outer pairs that start with
    // a string become object members.
    json in = {{"sprite", "sun"}, {"texture", "sea"}, {"clip", ""}, {"frames", {"star", "comet"}}};
    EXPECT_FALSE(ctx.components->Load(c, in, problems));
    // The order matters here, and it is not the alphabetical one in which json keeps its keys,
    // where "frames" would come first.
    EXPECT_EQ(problems, (std::vector<std::string>{"AllFields.sprite: unknown sprite \"sun\"",
                                                  "AllFields.texture: unknown texture \"sea\"",
                                                  "AllFields.frames: item 1: unknown sprite \"comet\""}));
    EXPECT_EQ(c->sprite.name, "sun");
    // -1 marks a reference that found no asset. The name stays beside it, so saving does not lose
    // what was written.
    EXPECT_EQ(c->sprite.id, -1);
    EXPECT_EQ(c->clip.id, -1); // empty: no reference, no problem
    ASSERT_EQ(c->frames.size(), 2u);
    EXPECT_EQ(c->frames[0].id, ctx.assets->FindSprite("star"));
    EXPECT_EQ(c->frames[1].name, "comet");
    EXPECT_EQ(ctx.components->Save(c)["sprite"], "sun"); // saved as written
}

TEST_F(RegistryTest, EnumAcceptsItsNamesAndEnabledIsKept) {
    AllFields* c = Make();
    std::vector<std::string> problems;
    ASSERT_TRUE(ctx.components->Load(c, {{"mode", "Second"}, {"enabled", false}}, problems));
    EXPECT_EQ(c->mode, Mode::Second);
    EXPECT_FALSE(c->IsEnabled());
    json saved = ctx.components->Save(c);
    // A name is accepted on input, but the number is what gets saved: Second is the second of
    // three values, hence 1.
    EXPECT_EQ(saved["mode"], 1);
    EXPECT_EQ(saved["enabled"], false);
    // "enabled" is written only when it differs from the usual true, which keeps it out of most
    // saved data.
    EXPECT_FALSE(ctx.components->Save(Make()).contains("enabled"));
}

TEST_F(RegistryTest, NodePathsListsEveryPathField) {
    AllFields* c = Make();
    std::vector<std::string> problems;
    ctx.components->Load(c, EveryField, problems);
    auto paths = ctx.components->NodePaths(c);
    // One entry for "target" and one for each of the two items of "targets", which get an index in
    // their field name.
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0].field, "target");
    // The entry points at the component's own field and is not a copy, so it must not be used
    // after the component is gone.
    EXPECT_EQ(paths[0].path, &c->target);
    EXPECT_EQ(paths[2].field, "targets[1]");
    EXPECT_EQ(paths[2].path->path, "c");
}

} // namespace
} // namespace Engine::TemplateTesting
