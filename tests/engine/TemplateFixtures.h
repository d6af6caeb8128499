/*
 * Gives each test its own engine context, log capture and folder on disk, so that it can write
 * JSON assets, load them through the real systems and check the outcome. The components describe
 * their data through a Fields template that hands name and member pairs to a visitor, and the
 * fixture registers them under the names the JSON uses. Hook calls go to one process-wide list,
 * which SetUp empties, while errors are read back from the captured log. A derived fixture must
 * run the base SetUp before it writes files.
 */
#pragma once
// Small components and a temp assets folder for the registry, template and scene tests.
#include "engine/app/Context.h"
#include "engine/app/Frame.h"
#include "engine/base/Log.h"
#include "engine/io/Assets.h"
#include "engine/render/Drawable.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace Engine::TemplateTesting {

// The fixture registers the value names in this same order; keep the two lists in step when adding
// a value.
enum class Mode { First, Second, Third };

// One field of every kind the template system reads.
class AllFields : public Component {
public:
    bool flag = false;
    int count = 0;
    unsigned mask = 0;
    float speed = 0;
    std::string text;
    Mode mode = Mode::First;
    Color tint;
    Vec2 offset;
    Vec3 position;
    Rect area;
    Curve curve;
    SpriteRef sprite;
    TextureRef texture;
    ClipRef clip;
    FontRef font;
    MaterialRef material;
    NodePath target;
    std::vector<int> numbers;
    std::vector<SpriteRef> frames;
    std::vector<NodePath> targets;

    int cache = 0; // runtime state, not a field
    // Counts the hook calls, so a test can tell a hook that ran once from one that was skipped or
    // repeated. Like cache, it is left out of Fields.
    int fieldsLoaded = 0;
    void OnFieldsLoaded() override { ++fieldsLoaded; }

    // The string is the key used in the data and the reference lets the visitor read or write the
    // member. A member not passed here stays unknown to the visitor.
    template <class V> void Fields(V& v) {
        v("flag", flag);
        v("count", count);
        v("mask", mask);
        v("speed", speed);
        v("text", text);
        v("mode", mode);
        v("tint", tint);
        v("offset", offset);
        v("position", position);
        v("area", area);
        v("curve", curve);
        v("sprite", sprite);
        v("texture", texture);
        v("clip", clip);
        v("font", font);
        v("material", material);
        v("target", target);
        v("numbers", numbers);
        v("frames", frames);
        v("targets", targets);
    }
};

// Stands in for the canvas rect: the fields a node's "rect" holds.
class TestRect : public Component {
public:
    // Data that leaves these out gets a box of 100 x 100 around the centre of its parent.
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, pos, sizeOffset{100, 100};
    float z = 0, rot = 0;
    Vec3 scale{1, 1, 1};
    template <class V> void Fields(V& v) {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("pos", pos);
        v("sizeOffset", sizeOffset);
        v("z", z);
        v("rot", rot);
        v("scale", scale);
    }
};

// Records its hooks as "<Hook> <node name>".
inline std::vector<std::string>& HookLog() {
    // An inline function's static is a single object for the whole program, so the test files
    // share this list and it outlives each test.
    static std::vector<std::string> log;
    return log;
}

class Recorder : public Component {
public:
    int updates = 0;
    NodePath other;
    template <class V> void Fields(V& v) { v("other", other); }
    void OnFieldsLoaded() override {
        // The link may be empty, so the node is checked before its name is read; without one the
        // entry is just "OnFieldsLoaded MainRoot".
        HookLog().push_back("OnFieldsLoaded " + GetNode()->Name() + (other.node ? " -> " + other.node->Name() : ""));
    }

protected:
    void OnCreated() override {
        HookLog().push_back("OnCreated " + GetNode()->Name());
        // Asks for the per-frame OnUpdate calls that the updates counter records.
        SetUpdates(true);
    }
    void OnEnabled() override { HookLog().push_back("OnEnabled " + GetNode()->Name()); }
    void OnUpdate() override { ++updates; }
};

// A visual, for the effect checks.
class Dot : public Component, public IDrawable {
public:
    const Node* DrawNode() const override { return GetNode(); }
    bool WantsDraw() const override { return true; }
    int DrawSortLayer() const override { return 0; }
    int DrawSortOrder() const override { return 0; }
    // Emits nothing: for the checks it is enough that the component is an IDrawable.
    void Draw(DrawEmitter&) override {}
};

// SetUp does not register this type, so a test that refers to it by name has to do so itself.
class Emitter : public Component {
public:
    bool playOnEnable = false;
    template <class V> void Fields(V& v) { v("playOnEnable", playOnEnable); }
};

// Logs an error when enabled (a spawn that logs).
class Noisy : public Component {
protected:
    void OnEnabled() override { Log::Error("Noisy: something is wrong"); }
};

// Changes its own field on every start: a clone does not serialise like the spawn.
class Drifting : public Component {
public:
    int value = 0;
    template <class V> void Fields(V& v) { v("value", value); }

protected:
    // Fields are loaded before creation: a value of 3 in the data becomes 4 in the spawn, and a
    // clone that starts from 4 ends at 5.
    void OnCreated() override { value += 1; }
};

// A fresh context with a temporary assets folder and the test types registered.
class TemplateFixture : public ::testing::Test {
protected:
    // Declaration order matters: scope refers to ctx, so ctx must be built before it and destroyed
    // after it.
    Context ctx;
    ContextScope scope{ctx};
    LogCapture logs;
    std::filesystem::path dir;

    void SetUp() override {
        Log::SetConsoleEnabled(false);
        // The process id keeps parallel test processes apart and the counter keeps the tests
        // within one process apart: process 4321 uses folders ending in -4321-0, -4321-1 and so
        // on.
        static std::atomic<int> counter{0};
        dir = std::filesystem::temp_directory_path() /
              ("merge-templates-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a run that ended before its TearDown may have left a folder
        // of the same name.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "templates");
        std::filesystem::create_directories(dir / "scenes");
        ctx.assets->SetRoot(dir.string());
        auto& r = *ctx.components;
        r.Register<AllFields>("AllFields").EnumNames("mode", {"First", "Second", "Third"});
        // Registered under a name other than its class name: the data sees only the string given
        // here.
        r.Register<TestRect>("UiRect");
        r.Register<Recorder>("Recorder");
        r.Register<Dot>("Dot");
        r.Register<Noisy>("Noisy");
        r.Register<Drifting>("Drifting");
        // Takes the asset by value, so a temporary of any asset type with a name member can be
        // named and passed on in one expression.
        auto named = [](auto asset, const char* name) {
            asset.name = name;
            return asset;
        };
        ctx.assets->AddSprite(named(SpriteAsset{}, "star"));
        ctx.assets->AddSprite(named(SpriteAsset{}, "moon"));
        ctx.assets->AddTexture(named(TextureAsset{}, "sky"));
        ctx.assets->AddClip(named(ClipAsset{}, "pop"));
        ctx.assets->AddFont(named(FontAsset{}, "Body"));
        ctx.assets->AddMaterial(named(MaterialAsset{}, "Grey"));
        // A layer's number is its place in this list: Default 0, GameDrag 1, UI 2.
        ctx.templates->SetLayerNames({"Default", "GameDrag", "UI"});
        ctx.templates->Configure(AppConfig{});
        HookLog().clear();
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw when the folder cannot be deleted, so
        // cleanup does not fail the test.
        std::filesystem::remove_all(dir, ec);
    }

    void Write(const std::string& relative, const std::string& text) {
        auto path = dir / relative;
        std::filesystem::create_directories(path.parent_path());
        // An existing file is overwritten. The temporary stream closes at the end of the
        // statement, so the text is on disk before the next load reads it.
        std::ofstream(path, std::ios::binary) << text;
    }
    void WriteTemplate(const std::string& name, const std::string& text) { Write("templates/" + name + ".json", text); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            StepFrame(ctx, 1.0 / 60, true);
    }
    Node* Root() {
        Scene* s = ctx.scenes->Current();
        // Lets a test that loads no scene still have a root to put nodes under.
        if (!s) s = ctx.scenes->CreateEmpty("Test");
        return s->Root();
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (auto& l : logs.Lines()) {
            // Warnings are left out and the order of logging is kept, so a test can compare the
            // full list, or expect an empty one.
            if (l.level >= LogLevel::Error) out.push_back(l.text);
        }
        return out;
    }
};

} // namespace Engine::TemplateTesting
