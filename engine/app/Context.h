#pragma once
// The one context: every engine service lives here. The app or a test fixture installs it with a
// ContextScope; engine and game code reach services through Ctx().
#include <memory>

namespace Engine {

class Clock;
class WallClock;
class Input;
class Platform;
class NativeMessages;
class IRenderer;
class RenderSystem;
class Audio;
class Files;
class PrefStore;
class ProjectSettings;
class AssetLists;
class ComponentRegistry;
class Templates;
class Scenes;
class ComponentRunner;
class PointerRouter;
class CanvasSystem;
class Fonts;
class Routines;
class Tweens;
class Timers;
class Random;

struct Context {
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    std::unique_ptr<Clock> clock;
    std::unique_ptr<WallClock> wallClock;
    std::unique_ptr<Input> input;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<NativeMessages> messages;
    std::unique_ptr<Files> files;
    std::unique_ptr<PrefStore> prefs;
    std::unique_ptr<ProjectSettings> project;
    std::unique_ptr<AssetLists> assets;
    std::unique_ptr<ComponentRegistry> components;
    std::unique_ptr<Templates> templates;
    std::unique_ptr<ComponentRunner> runner;
    std::unique_ptr<Scenes> scenes;
    std::unique_ptr<PointerRouter> pointer;
    std::unique_ptr<CanvasSystem> canvases;
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<Fonts> fonts;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<Routines> routines;
    std::unique_ptr<Tweens> tweens;
    std::unique_ptr<Timers> timers;
    std::unique_ptr<Random> random;
    // Not owned: the backend's renderer (recording, software or SDL).
    IRenderer* renderer = nullptr;
};

// The installed context. Using it with none installed is a programming error (aborts with a message).
Context& Ctx();
bool HasContext();

// Installs a context for its own lifetime and restores the previous one after.
class ContextScope {
public:
    explicit ContextScope(Context& ctx);
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    Context* previous;
};

} // namespace Engine
