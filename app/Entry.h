#pragma once
// The game's entry. The splash scene's InitScreen fits its picture to the screen and, 0.2 s later, loads the next
// scene of the build list additively. That scene holds Entry with the view root and the resource manager; Entry
// keeps them across scene loads, loads the built-in parameter documents and runs the start-up sequence once per
// process: the loading panel, the save store and the data-age check, the advert service and the wait for it, the
// services in their fixed order while the loading bar fills over three seconds, the external resources on a
// desktop, the install information, the open-time statistics, and the switch to the "Game" scene.
#include "core/DateTime.h"
#include "engine/anim/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

#include <string>
#include <string_view>
#include <vector>

namespace Game {

class ParamDocumentStore;

// The splash behaviour.
class InitScreen : public Engine::Component {
public:
    static constexpr float NextSceneDelay = 0.2f;

    template <class V> void Fields(V& v) { v("mBg_Normal", mBg_Normal); }

    // Scales the background to cover the splash canvas, keeping its aspect, anchored at (0, 0).
    void FitBackground();

protected:
    void OnCreated() override;

private:
    static Engine::Routine Splash(Engine::Ref<InitScreen> self);

    Engine::NodePath mBg_Normal;
    bool measured = false;
    float unscaledWidth = 0;
    float unscaledHeight = 0;
};

class Entry : public Engine::Component {
public:
    // Stored data older than this is offered to be cleared (the "ClearData" screen).
    static constexpr std::string_view OldestKeptVersion = "2.00.000";

    // A stored version is older than OldestKeptVersion; an empty one (a fresh installation) is not.
    static bool IsDataTooOld(std::string_view storedVersion);
    // The open-time statistics for an open at `now` (the game clock's date and time).
    static void UpdateOpenTimes(DateTime now);

    // Every built-in parameter document in ascending order from the text resource of its name into `store`; a
    // missing one is skipped (logged) and the others are still loaded.
    static void LoadParamDocuments(ParamDocumentStore& store);

    // The start-up's routines; each can be run on its own.
    static Engine::Routine StartupSequence();
    static Engine::Routine CheckDataVersion();
    // Ends after the frame in which the native bridge's readiness was read positive (at least one frame).
    static Engine::Routine WaitAdvertReady();

    // The steps the start-up has taken so far in this process, by name, in order.
    static const std::vector<std::string>& Trace();
    // True once an Entry has started the sequence in this process (it runs once).
    static bool HasStarted() { return started; }
    // Back to the state of a new process (tests).
    static void Reset();

protected:
    void OnStarted() override;

private:
    static void Step(std::string name);
    static inline bool started = false;
};

} // namespace Game
