/*
 * Plays an advert's whole life without a network. Load puts a format and unit into the loaded set,
 * Show takes it out again and builds the overlay, and a ticker calls Tick until Finish or Skip
 * ends it. The overlay reference alone decides whether an advert is showing. showingFormat and
 * showingUnit tell the later events which advert they belong to.
 */
#include "systems/services/desktop/SandboxAdverts.h"

#include "core/Log.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/canvas/Label.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "systems/services/desktop/SandboxOverlay.h"

#include <algorithm>

#include <cmath>

namespace Game {

namespace {
// An event without a handler is skipped, so the game may set just the ones it needs.
template <class F, class... A> void Fire(const F& handler, A&&... args) {
    if (handler) Engine::SafeCall("SandboxAdverts", handler, std::forward<A>(args)...);
}
} // namespace

SandboxAdverts::~SandboxAdverts() {
    // Ended first, so that timers and taps bound to it cannot call into a half-destroyed service.
    life.End();
    if (Engine::HasContext()) Close();
}

void SandboxAdverts::Later(std::function<void()> fn) {
    Engine::Timers::After(life, 0.f, std::move(fn));
}

const AdEvents& SandboxAdverts::EventsOf(AdFormat format) {
    // Creates an empty entry for a format without events, which is why this is not const. Load
    // looks the events up when the timer fires, so handlers set after the call are still used.
    return events[format];
}

void SandboxAdverts::Initialise(std::function<void(ConsentGeography)> onInitialised) {
    if (sdkKey.empty()) Log::Warn("sandbox adverts: initialised without an SDK key");
    // Ready at once, so that the start-up's wait for the advert service takes a single frame.
    Fire(onInitialised, ConsentGeography::Other);
}

void SandboxAdverts::SetEvents(AdFormat format, AdEvents e) {
    events[format] = std::move(e);
}

void SandboxAdverts::Load(AdFormat format, const std::string& unitId) {
    ++loadRequests;
    // The fail switch is copied at the call; turning it afterwards does not change a load already
    // asked for.
    Later([this, format, unitId, fail = failLoads] {
        if (fail) {
            // A failed load also takes away an advert of the same unit that was loaded earlier.
            loaded.erase({format, unitId});
            Fire(EventsOf(format).loadFailed, unitId, -1);
            return;
        }
        loaded.insert({format, unitId});
        Fire(EventsOf(format).loaded, unitId);
    });
}

bool SandboxAdverts::IsReady(AdFormat format, const std::string& unitId) const {
    // Looked up without making a key (a copy of the unit's name): the screens ask every second.
    return std::ranges::any_of(loaded, [&](const auto& entry) { return entry.first == format && entry.second == unitId; });
}

bool SandboxAdverts::IsShowing() const {
    return overlay.Get() != nullptr;
}

std::string SandboxAdverts::CountdownText() const {
    const Engine::Label* label = countdown.Get();
    return label ? label->Text() : std::string();
}

void SandboxAdverts::Show(AdFormat format, const std::string& unitId) {
    if (IsShowing() || !IsReady(format, unitId)) {
        Log::Warn("sandbox adverts: nothing to show for unit {0}", unitId);
        Later([this, format, unitId] { Fire(EventsOf(format).displayFailed, unitId); });
        return;
    }
    // Used up on showing: the unit needs another Load before it can be shown again.
    loaded.erase({format, unitId});
    showingFormat = format;
    showingUnit = unitId;
    shownAt = Engine::Ctx().clock->GameTime();

    Engine::Node* root = SandboxOverlay::Create(std::string(OverlayName), life,
                                                [this] { Fire(EventsOf(showingFormat).clicked, showingUnit); });
    overlay = root;
    SandboxOverlay::AddLabel(root, "Title", "Test advert", {0, 260}, {600, 80}, 48);
    SandboxOverlay::AddLabel(root, "Kind", format == AdFormat::Rewarded ? "rewarded" : "interstitial", {0, 190},
                             {600, 50}, 28);
    countdown = SandboxOverlay::AddLabel(root, "Countdown", "", {0, 0}, {300, 200}, 120);
    SandboxOverlay::AddButton(root, "Skip", "Skip", {0, -360}, {240, 90}, life, [this] { Skip(); });
    // Fills in the countdown at once instead of leaving it empty until the ticker first runs.
    Tick();
    ticker = Engine::Timers::Every(life, 0.f, [this] { Tick(); });
    Fire(EventsOf(format).displayed, unitId, std::string(NetworkName));
}

void SandboxAdverts::Tick() {
    if (!IsShowing()) {
        // Taken away by someone else (a new context, a cleared scene): the advert is over.
        ticker.Cancel();
        Fire(EventsOf(showingFormat).hidden, showingUnit);
        return;
    }
    const double remaining = settings.showSeconds - (Engine::Ctx().clock->GameTime() - shownAt);
    if (remaining <= 0) {
        Finish();
        return;
    }
    // Rounded up: with 5 seconds to show, 4.8 left reads 5 and 0.3 left reads 1. Zero is never
    // shown, since Tick finishes the advert first.
    if (Engine::Label* label = countdown.Get()) label->SetText(std::to_string(static_cast<int>(std::ceil(remaining))));
}

void SandboxAdverts::Finish() {
    // Closed before the events, so that a handler already finds IsShowing false and can show the
    // next advert. Format and unit are copied because that Show would overwrite them.
    Close();
    const AdFormat format = showingFormat;
    const std::string unit = showingUnit;
    AdImpression impression{settings.revenueDollars, std::string(NetworkName), unit, {}};
    Fire(EventsOf(format).revenuePaid, unit, impression);
    if (format == AdFormat::Rewarded) Fire(EventsOf(format).rewardReceived, unit);
    Fire(EventsOf(format).hidden, unit);
}

void SandboxAdverts::Skip() {
    if (!IsShowing()) return;
    Close();
    Fire(EventsOf(showingFormat).hidden, showingUnit);
}

void SandboxAdverts::Close() {
    ticker.Cancel();
    if (Engine::Node* node = overlay.Get()) node->Destroy();
    // Cleared here so that IsShowing turns false immediately, without depending on when the node
    // is really removed.
    overlay.Reset();
    countdown.Reset();
}

void SandboxAdverts::ShowDebugger() {
    // Logs whether a key is set, not the key itself.
    Log::Info("sandbox adverts: key set {0}, loaded units {1}, loads asked {2}", !sdkKey.empty(), loaded.size(),
              loadRequests);
}

} // namespace Game
