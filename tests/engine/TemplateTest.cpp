// Templates: spawning, instances, problems and placeholders, prototypes, clones, validation.
#include "TemplateFixtures.h"

#include "engine/scene/ComponentRunner.h"

namespace Engine::TemplateTesting {
namespace {

using nlohmann::json;

// Each test writes template JSON with WriteTemplate, spawns or validates it through ctx.templates,
// then compares the nodes, the lines from Errors() and the hook log with exact expected values.
// Hook lines, log lines and parsed templates pile up while a test runs. A test with a second phase
// therefore clears HookLog(), logs or the template cache first, or it would read results of the
// earlier phase.
class TemplateTest : public TemplateFixture {
protected:
    // Copies the matching log entries in their logged order, so callers can compare order as well
    // as number. An entry reads like "OnCreated R", so the hook name works as the prefix. An empty
    // result means that no such hook has run since the log was last cleared.
    std::vector<std::string> Hooks(std::string_view prefix) const {
        std::vector<std::string> out;
        for (auto& h : HookLog()) {
            if (h.starts_with(prefix)) out.push_back(h);
        }
        return out;
    }
};

TEST_F(TemplateTest, SpawnBuildsNodesComponentsAndResolvedPaths) {
    // The root's component refers to "Body/Icon", which is declared further down under "children".
    // The path can therefore bind only after the whole tree has been built, not while the
    // component itself is being read.
    WriteTemplate("UI_PANEL", R"({
        "name": "Panel", "layer": "UI",
        "rect": {"sizeOffset": [300, 200], "pivot": [0, 1]},
        "components": [{"type": "AllFields", "count": 3, "sprite": "star", "target": "Body/Icon", "targets": [".", "Body"]}],
        "children": [
            {"name": "Body", "transform": {"pos": [1, 2, 3], "euler": [0, 0, 90], "scale": [2, 2, 1]},
             "children": [{"name": "Icon", "active": false, "layer": 0, "components": [{"type": "Recorder"}]}]},
            {"name": "Footer"}
        ]})");
    Node* parent = Root();
    Node* panel = ctx.templates->Spawn("UI_PANEL", parent);
    ASSERT_NE(panel, nullptr);
    // Comparing with an empty vector, rather than asking whether the list is empty, makes a
    // failure print the logged messages. It comes first so that a load problem shows up as its own
    // text before the wrong values it causes.
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(panel->Parent(), parent);
    EXPECT_EQ(panel->Name(), "Panel");
    EXPECT_EQ(panel->Layer(), 2);
    EXPECT_TRUE(panel->IsActiveInTree());

    // The rect is the first component, then the listed ones in order.
    ASSERT_EQ(panel->Components().size(), 2u);
    auto* rect = dynamic_cast<TestRect*>(panel->Components()[0].get());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->sizeOffset, (Vec2{300, 200}));
    EXPECT_EQ(rect->pivot, (Vec2{0, 1}));
    EXPECT_EQ(rect->anchorMin, (Vec2{0.5f, 0.5f})); // untouched fields keep their defaults
    auto* fields = panel->Get<AllFields>();
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(fields->count, 3);
    // The expected id is looked up by name, so the test does not depend on which number the
    // fixture's assets give the sprite.
    EXPECT_EQ(fields->sprite.id, ctx.assets->FindSprite("star"));
    EXPECT_EQ(fields->fieldsLoaded, 1);

    Node* body = panel->Find("Body");
    Node* icon = panel->Find("Body/Icon");
    ASSERT_TRUE(body && icon);
    EXPECT_EQ(fields->target.node.Get(), icon);
    ASSERT_EQ(fields->targets.size(), 2u);
    // "." means the root of the template, not the node that holds the component. Here the two are
    // the same node; the "TREE" template in the next test tells them apart, where A's "." binds to
    // R.
    EXPECT_EQ(fields->targets[0].node.Get(), panel);
    EXPECT_EQ(fields->targets[1].node.Get(), body);

    EXPECT_EQ(body->LocalPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(body->LocalEuler(), (Vec3{0, 0, 90}));
    EXPECT_EQ(body->LocalScale(), (Vec3{2, 2, 1}));
    EXPECT_EQ(body->Layer(), 2); // inherited
    EXPECT_FALSE(icon->IsActiveSelf());
    // An explicit 0 has to win over the inherited 2. A loader that took 0 for "no layer given"
    // would produce 2 here.
    EXPECT_EQ(icon->Layer(), 0);
    EXPECT_EQ(Hooks("OnCreated"), std::vector<std::string>{}); // the inactive icon's recorder has not started
    // A spawned tree is appended after the children the parent already has.
    EXPECT_EQ(panel->ChildIndex(), parent->ChildCount() - 1);
    EXPECT_EQ(panel->Child(1)->Name(), "Footer");

    // No parent: the current scene.
    EXPECT_EQ(ctx.templates->Spawn("UI_PANEL")->Parent(), ctx.scenes->Current()->Root());

    // Parsed once: a changed file is not read again until the cache is cleared.
    WriteTemplate("UI_PANEL", R"({"name": "Other"})");
    EXPECT_EQ(ctx.templates->Spawn("UI_PANEL", parent)->Name(), "Panel");
    ctx.templates->ClearCache();
    EXPECT_EQ(ctx.templates->Spawn("UI_PANEL", parent)->Name(), "Other");
}

TEST_F(TemplateTest, HooksRunCreatedInPreOrderBeforeAnyEnabled) {
    // The shape makes the order visible: pre-order gives R, A, A1, B, while level by level would
    // give R, A, B, A1. R refers forward to B and B refers back to A1, so the paths in the
    // OnFieldsLoaded lines also show that all nodes exist before the first hook runs.
    WriteTemplate("TREE", R"({"name": "R", "components": [{"type": "Recorder", "other": "B"}], "children": [
        {"name": "A", "components": [{"type": "Recorder", "other": "."}],
         "children": [{"name": "A1", "components": [{"type": "Recorder"}]}]},
        {"name": "B", "components": [{"type": "Recorder", "other": "A/A1"}]}]})");
    ctx.templates->Spawn("TREE", Root());
    // Three hooks on four nodes give twelve lines, grouped by hook and not by node. A1 sets no
    // "other", so its line has no arrow.
    const std::vector<std::string> expected = {
        "OnFieldsLoaded R -> B", "OnFieldsLoaded A -> R", "OnFieldsLoaded A1", "OnFieldsLoaded B -> A1",
        "OnCreated R",           "OnCreated A",           "OnCreated A1",      "OnCreated B",
        "OnEnabled R",           "OnEnabled A",           "OnEnabled A1",      "OnEnabled B"};
    EXPECT_EQ(HookLog(), expected);

    // Under an inactive parent nothing starts until the parent does, then in the same order.
    HookLog().clear();
    Node* hidden = Root()->CreateChild("Hidden");
    hidden->SetActive(false);
    Node* tree = ctx.templates->Spawn("TREE", hidden);
    // The tree's own flag stays on and only its parent holds it back, which is why switching on
    // the parent alone is enough to start it.
    EXPECT_TRUE(tree->IsActiveSelf());
    EXPECT_EQ(Hooks("OnCreated").size(), 0u);
    hidden->SetActive(true);
    // Entries 4 to 7 of the expected list are the OnCreated lines and 8 to 11 the OnEnabled ones.
    // Adding a node to TREE shifts these offsets.
    EXPECT_EQ(Hooks("OnCreated"), (std::vector<std::string>(expected.begin() + 4, expected.begin() + 8)));
    EXPECT_EQ(Hooks("OnEnabled"), (std::vector<std::string>(expected.begin() + 8, expected.end())));
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(TemplateTest, ProblemsNameTheFileAndTheNode) {
    struct Row {
        const char* name;
        const char* text; // null: no file
        // Text as Validate returns it, without the "Templates: " that Spawn puts in front when it
        // logs. Only the start is compared, because more can follow: the placeholder note after a
        // failed spawn, or the parser's own wording after "column 17".
        const char* problem;
        // True where the file as a whole gives no usable root: it is missing, is not JSON, is not
        // an object, or has a refused name. Spawn then returns an empty node named after the
        // request. False where one node or field is bad and the rest of the tree is still built.
        bool placeholder;
    };
    // The first four rows fail before there is a root node, so their messages carry no node path.
    // The others name the node from the root down, with "?" for a node that has no name. In
    // UI_BADJSON the text is 16 characters long, so the parser meets the end of the input at
    // column 17.
    const Row rows[] = {
        {"UI_MISSING", nullptr, "templates/UI_MISSING.json: template \"UI_MISSING\" not found (no such file)", true},
        {"UI_BADJSON", R"({"name": "Root",)", "templates/UI_BADJSON.json: bad JSON: parse error at line 1, column 17",
         true},
        {"UI_ARRAY", "[]", "templates/UI_ARRAY.json: the root of a template is a node (a JSON object), got array",
         true},
        {"../UI_ESCAPE", nullptr, "templates: \"../UI_ESCAPE\" is not a valid template name", true},
        {"UI_TYPE", R"({"name": "Root", "components": [{"type": "Imagee"}]})",
         "templates/UI_TYPE.json: Root: unknown component type \"Imagee\"", false},
        {"UI_FIELD", R"({"name": "Root", "components": [{"type": "AllFields", "cout": 1}]})",
         "templates/UI_FIELD.json: Root: AllFields: unknown field \"cout\"", false},
        {"UI_WRONG",
         R"({"name": "Root", "children": [{"name": "A", "components": [{"type": "AllFields", "count": "3"}]}]})",
         "templates/UI_WRONG.json: Root/A: AllFields.count: expected an integer, got \"3\"", false},
        {"UI_SPRITE", R"({"name": "Root", "components": [{"type": "AllFields", "sprite": "sun"}]})",
         "templates/UI_SPRITE.json: Root: AllFields.sprite: unknown sprite \"sun\"", false},
        {"UI_PATH", R"({"name": "Root", "components": [{"type": "AllFields", "target": "Nope/X"}]})",
         "templates/UI_PATH.json: Root: AllFields.target: no node at path \"Nope/X\"", false},
        {"UI_BADPATH", R"({"name": "Root", "components": [{"type": "AllFields", "targets": ["a//b"]}]})",
         "templates/UI_BADPATH.json: Root: AllFields.targets[0]: malformed path \"a//b\"", false},
        {"UI_LAYER", R"({"name": "Root", "layer": "Sky"})",
         "templates/UI_LAYER.json: Root: unknown render layer \"Sky\"", false},
        {"UI_LAYER32", R"({"name": "Root", "layer": 32})",
         "templates/UI_LAYER32.json: Root: layer 32 is out of range (0..31)", false},
        {"UI_TWINS", R"({"name": "Root", "children": [{"name": "A"}, {"name": "B"}, {"name": "A"}]})",
         "templates/UI_TWINS.json: Root: two children are named \"A\"", false},
        {"UI_KEY", R"({"name": "Root", "colour": "#FFFFFF"})", "templates/UI_KEY.json: Root: unknown key \"colour\"",
         false},
        {"UI_NONAME", R"({"name": "Root", "children": [{"active": true}]})",
         "templates/UI_NONAME.json: Root/?: a node needs a \"name\"", false},
        {"UI_BOTH", R"({"name": "Root", "rect": {}, "transform": {}})",
         "templates/UI_BOTH.json: Root: has both \"rect\" and \"transform\"; a node takes one", false},
        {"UI_TRANSFORM", R"({"name": "Root", "transform": {"pos": [1, "2"], "spin": 1}})",
         "templates/UI_TRANSFORM.json: Root: transform.pos: expected [x, y, z], got [1,\"2\"]", false},
        {"UI_ACTIVE", R"({"name": "Root", "active": "no"})",
         "templates/UI_ACTIVE.json: Root: \"active\" must be true or false, got \"no\"", false},
    };
    for (const Row& row : rows) {
        // Rows without text write nothing. UI_MISSING then fails at the file lookup, while
        // "../UI_ESCAPE" is refused for its name, so its message has no file name in it.
        if (row.text) WriteTemplate(row.name, row.text);
        logs.Clear();
        Node* parent = Root();
        Node* n = ctx.templates->Spawn(row.name, parent);
        // A failed spawn still returns a node, so callers need no null check for a bad template.
        // ASSERT leaves the whole test, not just this row. The row name is streamed because all
        // rows share the same source line.
        ASSERT_NE(n, nullptr) << row.name;
        EXPECT_EQ(n->Parent(), parent);
        auto errors = Errors();
        ASSERT_FALSE(errors.empty()) << row.name;
        // errors[0] belongs to this row only because the log was cleared before the spawn.
        std::string expected = std::string("Templates: ") + row.problem;
        EXPECT_TRUE(errors[0].starts_with(expected)) << errors[0] << "\n expected: " << expected;
        if (row.placeholder) {
            EXPECT_EQ(n->Name(), row.name);
            EXPECT_EQ(n->Components().size(), 0u);
            EXPECT_EQ(n->ChildCount(), 0);
            EXPECT_TRUE(errors[0].ends_with("; spawned an empty placeholder")) << errors[0];
        } else {
            EXPECT_EQ(n->Name(), "Root"); // the rest of the tree is built
        }
        // Validation finds the same problem without logging it.
        logs.Clear();
        // The log has just been cleared again, so the Errors() check below sees only what this
        // call writes. Validate hands problems back as its result instead.
        auto problems = ctx.templates->Validate(row.name);
        ASSERT_FALSE(problems.empty()) << row.name;
        EXPECT_TRUE(problems[0].starts_with(row.problem)) << problems[0];
        EXPECT_EQ(Errors(), std::vector<std::string>{}) << row.name;
    }
    // The transform row reports its second problem too, and keeps the good part.
    EXPECT_EQ(ctx.templates->Validate("UI_TRANSFORM").size(), 2u);
}

TEST_F(TemplateTest, RectNeedsTheRectType) {
    // The fixture's registry is replaced before the first spawn by one that knows AllFields alone,
    // so the "rect" key has no type to build.
    ctx.components = std::make_unique<ComponentRegistry>();
    ctx.components->Register<AllFields>("AllFields");
    WriteTemplate("UI_RECT", R"({"name": "Root", "rect": {"pos": [1, 2]}, "components": [{"type": "AllFields"}]})");
    Node* n = ctx.templates->Spawn("UI_RECT", Root());
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "Templates: templates/UI_RECT.json: Root: \"rect\" needs the UiRect component type, which "
                            "is not registered"}));
    // The rect is reported and skipped, and the listed component is still added, so the node ends
    // with one component instead of two.
    ASSERT_EQ(n->Components().size(), 1u);
    EXPECT_NE(n->Get<AllFields>(), nullptr);
}

TEST_F(TemplateTest, InstancesExpandWithOverridesAndOwnPaths) {
    // W_SLOT carries a rect and W_DECO a transform, so both kinds of placement are overridden
    // below. The slot's two paths, "Icon" and ".", only make sense when read from the slot's own
    // root.
    WriteTemplate("W_SLOT", R"({"name": "Slot", "rect": {"sizeOffset": [50, 50], "pos": [1, 1]},
        "components": [{"type": "AllFields", "target": "Icon", "targets": ["."]}], "children": [{"name": "Icon"}]})");
    WriteTemplate("W_DECO", R"({"name": "Deco", "layer": 1, "transform": {"pos": [1, 2, 3], "scale": [2, 2, 2]}})");
    // The four children try one rect key with a new name, the active flag, no override at all, and
    // a transform with a layer. Bag's own component points through the overridden name "Slot1"
    // into the instance.
    WriteTemplate("UI_BAG", R"({"name": "Bag", "children": [
        {"instance": "W_SLOT", "name": "Slot1", "rect": {"pos": [10, 20]}},
        {"instance": "W_SLOT", "name": "Slot2", "active": false},
        {"instance": "W_SLOT"},
        {"instance": "W_DECO", "transform": {"pos": [5, 5, 5]}, "layer": "UI"}],
        "components": [{"type": "AllFields", "target": "Slot1/Icon"}]})");
    Node* bag = ctx.templates->Spawn("UI_BAG", Root());
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    ASSERT_EQ(bag->ChildCount(), 4);
    Node* slot1 = bag->Child(0);
    EXPECT_EQ(slot1->Name(), "Slot1");
    auto* rect = slot1->Get<TestRect>();
    ASSERT_NE(rect, nullptr);
    // Overrides merge key by key: pos changes from (1, 1) to (10, 20), while sizeOffset comes from
    // W_SLOT.
    EXPECT_EQ(rect->pos, (Vec2{10, 20}));
    EXPECT_EQ(rect->sizeOffset, (Vec2{50, 50})); // keys not overridden stay
    // Paths inside an instance are relative to the instance's root.
    EXPECT_EQ(slot1->Get<AllFields>()->target.node.Get(), slot1->Find("Icon"));
    EXPECT_EQ(slot1->Get<AllFields>()->targets[0].node.Get(), slot1);
    // Seen from Bag, the instance goes by its overridden name. "Slot/Icon" would reach the icon of
    // the third child, which kept the template's name.
    EXPECT_EQ(bag->Get<AllFields>()->target.node.Get(), slot1->Find("Icon"));

    EXPECT_EQ(bag->Child(1)->Name(), "Slot2");
    EXPECT_FALSE(bag->Child(1)->IsActiveSelf());
    EXPECT_EQ(bag->Child(1)->Get<AllFields>()->target.node.Get(), bag->Child(1)->Find("Icon"));
    EXPECT_EQ(bag->Child(2)->Name(), "Slot");
    // Still (1, 1): the override for Slot1 applied to that instance alone and did not change the
    // parsed W_SLOT that the instances share.
    EXPECT_EQ(bag->Child(2)->Get<TestRect>()->pos, (Vec2{1, 1}));

    Node* deco = bag->Child(3);
    EXPECT_EQ(deco->Name(), "Deco");
    EXPECT_EQ(deco->LocalPosition(), (Vec3{5, 5, 5}));
    // The override gave only "pos", so the scale of 2 stays, while the layer changes from 1 to the
    // one named "UI".
    EXPECT_EQ(deco->LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(deco->Layer(), 2);
}

TEST_F(TemplateTest, CyclicAndMissingInstancesAreReported) {
    WriteTemplate("A", R"({"name": "A", "children": [{"name": "Keep"}, {"instance": "B"}]})");
    WriteTemplate("B", R"({"name": "B", "children": [{"instance": "A"}]})");
    WriteTemplate("W_OK", R"({"name": "Ok"})");
    WriteTemplate("UI_M", R"({"name": "Root", "children": [{"instance": "NOPE", "name": "X"}, {"instance": 3},
        {"instance": "W_OK", "active": "no", "children": []}]})");

    Node* a = ctx.templates->Spawn("A", Root());
    // The message names B.json because the "instance" entry that closes the loop is written there.
    // The node path A/B/A starts at the spawned root, and the chain lists the templates in the
    // order they were entered.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Templates: templates/B.json: A/B/A: cyclic instance: A -> B -> A"}));
    // The node where the cycle closes is still created, but empty, although template A has two
    // children of its own.
    ASSERT_NE(a->Find("B/A"), nullptr);
    EXPECT_EQ(a->Find("B/A")->ChildCount(), 0); // the cycle stops there
    EXPECT_NE(a->Find("Keep"), nullptr);
    // The same loop entered from B closes in A.json, so the file, the path and the chain all
    // change with the starting point.
    EXPECT_EQ(ctx.templates->Validate("B"),
              (std::vector<std::string>{"templates/A.json: B/A/B: cyclic instance: B -> A -> B"}));

    logs.Clear();
    Node* m = ctx.templates->Spawn("UI_M", Root());
    // Three children give four errors, in child order. The first names both the file that asks for
    // the template and the file that was looked for. The bad "instance" value leaves nothing to
    // name the node by, hence "Root/?". The last child is wrong in two ways and is reported twice.
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "Templates: templates/UI_M.json: Root/X: instance \"NOPE\": templates/NOPE.json: template "
                            "\"NOPE\" not found (no such file)",
                            "Templates: templates/UI_M.json: Root/?: \"instance\" must be a template name, got 3",
                            "Templates: templates/UI_M.json: Root/W_OK: unknown key \"children\" on an instance (it "
                            "takes name, active, layer, rect, transform)",
                            "Templates: templates/UI_M.json: Root/W_OK: override \"active\" must be true or false, got "
                            "\"no\""}));
    EXPECT_NE(m->Find("X"), nullptr);
    // A failed instance leaves a node in its place, so the siblings after it keep their index.
    ASSERT_EQ(m->ChildCount(), 3);
    EXPECT_TRUE(m->Child(2)->IsActiveSelf()); // the bad override is left out
    // Messages call this node W_OK, after the instance entry, but once built it has the name from
    // the template's root.
    EXPECT_EQ(m->Child(2)->Name(), "Ok");
}

TEST_F(TemplateTest, PrototypeIsBuiltOnceAndNeverRuns) {
    WriteTemplate("TREE", R"({"name": "R", "rect": {"sizeOffset": [200, 80]}, "components": [{"type": "Recorder"}],
        "children": [{"name": "A", "components": [{"type": "Recorder", "other": "."}]}]})");
    Node* proto = ctx.templates->Prototype("TREE");
    ASSERT_NE(proto, nullptr);
    // The second call returns the same node, so whoever changes a prototype changes it for all its
    // later users.
    EXPECT_EQ(ctx.templates->Prototype("TREE"), proto);
    EXPECT_EQ(proto->GetScene(), ctx.scenes->Prototypes());
    EXPECT_FALSE(proto->IsActiveInTree());
    // Something above the prototype keeps it inactive, not its own flag. A clone copies a flag
    // that is on, and so starts at once under an active parent.
    EXPECT_TRUE(proto->IsActiveSelf());
    // Laid out under a design-size parent; fields and paths are there to read and bind.
    Node* holder = proto->Parent();
    EXPECT_EQ(holder->Name(), "DesignSize");
    ASSERT_NE(holder->Get<TestRect>(), nullptr);
    EXPECT_EQ(holder->Get<TestRect>()->sizeOffset, (Vec2{720, 1280}));
    EXPECT_EQ(proto->Get<TestRect>()->sizeOffset, (Vec2{200, 80}));
    // Fields are loaded and paths bound even though the tree never starts; A's "." already points
    // to the root.
    EXPECT_EQ(proto->Find("A")->Get<Recorder>()->other.node.Get(), proto);

    Step(3);
    EXPECT_EQ(Hooks("OnCreated").size() + Hooks("OnEnabled").size(), 0u);
    EXPECT_EQ(proto->Get<Recorder>()->updates, 0);
    EXPECT_EQ(ctx.scenes->FindNode("R"), nullptr); // not part of any live scene

    // A clone of it is a normal, live tree.
    Node* copy = proto->Clone(Root());
    EXPECT_TRUE(copy->IsActiveInTree());
    EXPECT_EQ(Hooks("OnCreated"), (std::vector<std::string>{"OnCreated R", "OnCreated A"}));
    // The reference moves to the clone's own root. If it still pointed at the prototype, the live
    // tree would work on a node that never runs.
    EXPECT_EQ(copy->Find("A")->Get<Recorder>()->other.node.Get(), copy);
    Step(2);
    // One update for each step since the clone was made, while the prototype stays at 0.
    EXPECT_EQ(copy->Get<Recorder>()->updates, 2);
    EXPECT_EQ(proto->Get<Recorder>()->updates, 0);

    // Rebuilt after someone destroys it; a missing template still gives a node.
    proto->Destroy();
    Step();
    Node* again = ctx.templates->Prototype("TREE");
    EXPECT_NE(again, nullptr);
    // The new node is checked through its state and not by comparing it with proto, since a new
    // node could get the address of a freed one.
    EXPECT_FALSE(again->IsDestroyed());
    Node* missing = ctx.templates->Prototype("UI_NONE");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->Name(), "UI_NONE");
    // The placeholder for a missing template is kept too. That is why the test ends with one
    // logged error although "UI_NONE" was requested twice.
    EXPECT_EQ(ctx.templates->Prototype("UI_NONE"), missing);
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(TemplateTest, CloneRemapsInternalPathsAndSerialisesLikeTheSpawn) {
    WriteTemplate("CLONE", R"({"name": "Root", "layer": 1,
        "components": [{"type": "AllFields", "target": "Child/Leaf", "targets": [".", "Child"], "tint": "#10203040"}],
        "children": [{"name": "Child", "transform": {"pos": [0, 5, 0]},
            "children": [{"name": "Leaf", "active": false, "components": [{"type": "Recorder", "other": "Child"}]}]}]})");
    Node* outside = Root()->CreateChild("Outside");
    Node* original = ctx.templates->Spawn("CLONE", Root());
    auto* fields = original->Get<AllFields>();
    // This target is a sibling of the original, so the clone has no counterpart for it. It is the
    // one reference here that must not be remapped.
    fields->targets.push_back(NodePath{"Outside", outside});
    // Both cache and count are changed by hand so the copy shows which values travel: count
    // arrives as 9, cache is back at 0.
    fields->cache = 42;
    fields->count = 9; // a field changed at run time is copied
    // The leaf is inactive as a node and its recorder is disabled as a component. These are
    // separate flags, and the clone has to carry both.
    original->Find("Child/Leaf")->Get<Recorder>()->SetEnabled(false);

    // With a null parent the clone goes under the original's parent, as the check below shows.
    Node* copy = original->Clone(nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(copy->Parent(), original->Parent());
    EXPECT_EQ(copy->Name(), "Root");
    EXPECT_EQ(copy->Layer(), 1);
    auto* copied = copy->Get<AllFields>();
    ASSERT_NE(copied, nullptr);
    // Makes sure that the copy has a component of its own; the comparisons below would prove
    // nothing if both pointers were the same.
    EXPECT_NE(copied, fields);
    EXPECT_EQ(copied->count, 9);
    EXPECT_EQ(copied->cache, 0); // caches start fresh
    EXPECT_EQ(copied->tint, fields->tint);
    EXPECT_EQ(copied->target.node.Get(), copy->Find("Child/Leaf"));
    ASSERT_EQ(copied->targets.size(), 3u);
    EXPECT_EQ(copied->targets[0].node.Get(), copy);
    EXPECT_EQ(copied->targets[1].node.Get(), copy->Find("Child"));
    EXPECT_EQ(copied->targets[2].node.Get(), outside); // outside the subtree: same target
    EXPECT_EQ(copy->Find("Child")->LocalPosition(), (Vec3{0, 5, 0}));
    Node* leaf = copy->Find("Child/Leaf");
    EXPECT_FALSE(leaf->IsActiveSelf());
    EXPECT_FALSE(leaf->Get<Recorder>()->IsEnabled());

    // Original and clone refer to different nodes, yet their JSON is equal, because paths inside a
    // tree are written relative to the root being serialised.
    json spawned = ctx.templates->Serialize(original);
    EXPECT_EQ(ctx.templates->Serialize(copy), spawned);
    // The written form: defaults left out where the format has them, paths relative to the root.
    EXPECT_EQ(spawned["layer"], 1);
    // The root's transform is at its defaults, so the whole key is left out, and so is "active"
    // when it is true.
    EXPECT_FALSE(spawned.contains("transform"));
    EXPECT_FALSE(spawned.contains("active"));
    EXPECT_EQ(spawned["components"][0]["target"], "Child/Leaf");
    EXPECT_EQ(spawned["components"][0]["targets"], (json{".", "Child", "Outside"}));
    const json& child = spawned["children"][0];
    EXPECT_FALSE(child.contains("layer")); // same as its parent
    // In nlohmann JSON a braced list of pairs that start with a string becomes an object, and {0,
    // 5, 0} an array. Integers and floats compare by value, so 5 matches 5.0. Neither the rotation
    // nor the scale is written, as both are at their defaults.
    EXPECT_EQ(child["transform"], (json{{"pos", {0, 5, 0}}}));
    EXPECT_EQ(child["children"][0]["active"], false);
    EXPECT_EQ(child["children"][0]["components"][0]["enabled"], false);

    // A clone of a part: paths into the part follow it, the rest keep their targets.
    Node* part = original->Find("Child")->Clone(Root());
    EXPECT_EQ(part->Parent(), Root());
    // The leaf's recorder pointed at Child, which is now the root of the cloned part. The same
    // reference was written as "Child" in the full tree and becomes "." here.
    EXPECT_EQ(part->Find("Leaf")->Get<Recorder>()->other.node.Get(), part);
    EXPECT_EQ(ctx.templates->Serialize(part)["children"][0]["components"][0]["other"], ".");

    // A rect node writes its rect and no transform; a spawn of the written form is equal.
    WriteTemplate("RECTS", R"({"name": "Top", "rect": {"pos": [3, 4]}, "children": [{"name": "In", "rect": {}}]})");
    Node* rects = ctx.templates->Spawn("RECTS", Root());
    json written = ctx.templates->Serialize(rects);
    EXPECT_EQ(written["rect"]["pos"], (json{3, 4}));
    // The rect is a component of the node but is written only under its own key, with no type and
    // no entry in "components", which is the way a template declares it.
    EXPECT_FALSE(written["rect"].contains("type"));
    EXPECT_FALSE(written.contains("components"));
    // Full round trip: serialise, spawn from that JSON, serialise again and expect the same
    // result. A default dropped on writing but not restored on loading would show here.
    EXPECT_EQ(ctx.templates->Serialize(ctx.templates->SpawnJson(written, Root(), "test")), written);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(TemplateTest, CloneRefusesDeadNodesAndSceneRoots) {
    Node* n = Root()->CreateChild("Gone");
    n->Destroy();
    EXPECT_EQ(n->Clone(nullptr), nullptr);
    EXPECT_EQ(Root()->Clone(nullptr), nullptr);
    // Two refusals, two errors: the destroyed node and the scene root each give null and one
    // logged line.
    EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(TemplateTest, UnregisteredComponentsAreLeftOutOfCopies) {
    Node* n = Root()->CreateChild("Mixed");
    // Neither type is registered in this test, so nothing is left to write and the "components"
    // key disappears altogether. The loss is logged as a warning, not an error.
    n->Add<Component>();
    n->Add<Emitter>();
    json j = ctx.templates->Serialize(n);
    EXPECT_FALSE(j.contains("components"));
    EXPECT_TRUE(logs.Contains("is not a registered component type; it is left out", LogLevel::Warn));
}

TEST_F(TemplateTest, ValidateChecksEffectsHooksAndClones) {
    // Builds 16 children, D0 to D15, with one Dot each, which is one more than the limit of 15.
    // Doubled braces in the fmt string stand for single ones, and a comma goes before each entry
    // but the first.
    std::string dots;
    for (int i = 0; i < 16; ++i)
        dots += fmt::format("{}{{\"name\": \"D{}\", \"components\": [{{\"type\": \"Dot\"}}]}}", i ? "," : "", i);
    WriteTemplate("EFFECT_BIG", R"({"name": "Fx", "children": [)" + dots + "]}");
    WriteTemplate(
        "EFFECT_OK",
        R"({"name": "Fx", "components": [{"type": "ParticleEmitter", "playOnEnable": true}, {"type": "Dot"}]})");
    // EFFECT_OFF has the emitter on the root but does not set playOnEnable. EFFECT_NONE sets it,
    // but on a child, so each breaks a different rule.
    WriteTemplate("EFFECT_OFF", R"({"name": "Fx", "components": [{"type": "ParticleEmitter"}]})");
    WriteTemplate(
        "EFFECT_NONE",
        R"({"name": "Fx", "children": [{"name": "E", "components": [{"type": "ParticleEmitter", "playOnEnable": true}]}]})");
    WriteTemplate("UI_NOISY", R"({"name": "Root", "children": [{"name": "N", "components": [{"type": "Noisy"}]}]})");
    WriteTemplate("UI_DRIFT", R"({"name": "Root", "components": [{"type": "Drifting"}]})");
    WriteTemplate(
        "UI_GOOD",
        R"({"name": "Root", "components": [{"type": "Recorder", "other": "A"}], "children": [{"name": "A"}]})");

    auto& t = *ctx.templates;
    // Without an emitter type only the visual count is checked.
    EXPECT_EQ(
        t.Validate("EFFECT_BIG"),
        (std::vector<std::string>{"templates/EFFECT_BIG.json: an effect has at most 15 visuals, this one has 16"}));
    EXPECT_EQ(t.Validate("EFFECT_NONE").size(), 1u); // its "ParticleEmitter" type is unknown yet
    // Registering the emitter type switches on the rules about the root emitter. EFFECT_BIG has to
    // be checked before this, while the visual count is the only thing that can be wrong with it.
    ctx.components->Register<Emitter>("ParticleEmitter");
    // EFFECT_NONE was already validated while the type was unknown, so the cache is dropped before
    // it is checked again.
    t.ClearCache();
    EXPECT_EQ(t.Validate("EFFECT_OK"), std::vector<std::string>{});
    EXPECT_EQ(t.Validate("EFFECT_OFF"),
              (std::vector<std::string>{
                  "templates/EFFECT_OFF.json: the root ParticleEmitter of an effect must play on enable"}));
    EXPECT_EQ(
        t.Validate("EFFECT_NONE"),
        (std::vector<std::string>{"templates/EFFECT_NONE.json: an effect needs a ParticleEmitter on its root node"}));
    // Validate spawns the template for a trial, and an error logged by a component during that
    // spawn becomes a problem of the template.
    EXPECT_EQ(t.Validate("UI_NOISY"),
              (std::vector<std::string>{"templates/UI_NOISY.json: spawning it logged: Noisy: something is wrong"}));
    // The place is a JSON pointer: the field "value" of the first component on the root.
    EXPECT_EQ(t.Validate("UI_DRIFT"),
              (std::vector<std::string>{"templates/UI_DRIFT.json: a clone of Root serialises differently from the "
                                        "spawned tree (first at /components/0/value)"}));
    EXPECT_EQ(t.Validate("UI_GOOD"), std::vector<std::string>{});
    // The loop accepts any number of these lines but no other text, so the remaining problems must
    // have been returned and not logged.
    for (auto& e : Errors())
        EXPECT_EQ(e, "Noisy: something is wrong"); // only the live spawn's own lines

    // Validation leaves no scene and no node behind.
    Step();
    EXPECT_EQ(ctx.scenes->SceneCount(), 0);
    EXPECT_EQ(ctx.scenes->Current(), nullptr);
    // Child(0) is taken to be the design-size holder that prototypes are built under. With no
    // children there, validation has left no prototype behind.
    EXPECT_EQ(ctx.scenes->Prototypes()->Root()->Child(0)->ChildCount(), 0);
}

TEST_F(TemplateTest, ValidateAllCoversTemplatesManifestEntriesAndScenes) {
    WriteTemplate("UI_GOOD", R"({"name": "Root"})");
    WriteTemplate("UI_BAD", R"({"name": "Root", "components": [{"type": "Nope"}]})");
    // This file lies outside templates/, so only the manifest entry added below makes it known,
    // under a name that differs from the file's.
    Write("custom/picked.json", R"({"name": "Picked", "children": [{"instance": "UI_GOOD"}]})");
    TemplateAsset picked;
    picked.name = "UI_PICKED";
    picked.file = "custom/picked.json";
    ctx.assets->AddTemplate(picked);
    // Two scene roots share a name. Roots have no parent node, so the message carries the file but
    // no node path.
    Write("scenes/Start.scene.json",
          R"([{"name": "Canvas", "children": [{"instance": "UI_GOOD"}]}, {"name": "Canvas"}])");
    // Paths in a scene start with the name of a root node, so "Board" is valid here and the scene
    // adds no problem.
    Write("scenes/Game.scene.json", R"([{"name": "Board", "components": [{"type": "Recorder", "other": "Board"}]}])");
    // "Ghost" has no file on purpose: a name in the build list is checked even when nothing on
    // disk matches it.
    ctx.scenes->SetBuildList({"Start", "Game", "Ghost"});

    EXPECT_EQ(ctx.templates->TemplateFile("UI_PICKED"), "custom/picked.json");
    EXPECT_EQ(ctx.templates->TemplateNames(), (std::vector<std::string>{"UI_BAD", "UI_GOOD", "UI_PICKED"}));
    // Sorted by name, not in build order, which keeps the problem list below stable.
    EXPECT_EQ(ctx.templates->SceneNames(), (std::vector<std::string>{"Game", "Ghost", "Start"}));
    // Templates come first, then scenes, each group in name order. UI_GOOD, UI_PICKED and Game are
    // in order and add no line.
    EXPECT_EQ(ctx.templates->ValidateAll(),
              (std::vector<std::string>{"templates/UI_BAD.json: Root: unknown component type \"Nope\"",
                                        "scenes/Ghost.scene.json: scene \"Ghost\" not found (no such file)",
                                        "scenes/Start.scene.json: two children are named \"Canvas\""}));
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

} // namespace
} // namespace Engine::TemplateTesting
