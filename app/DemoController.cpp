/*
 * Counts taps on a button, shows the count in a label and animates the button and an item.
 * OnStarted connects OnTap and starts the bobbing; OnDisabled ends the subscription and both
 * tweens.
 */
#include "app/DemoController.h"

#include "engine/anim/Ease.h"
#include "engine/audio/Audio.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"

#include <fmt/format.h>

namespace Game {

using namespace Engine;

void DemoController::OnStarted() {
    if (Node* b = button.node.Get()) {
        if (auto* btn = b->Get<Button>()) tapSub = btn->onTap.Connect(Life(), [this] { OnTap(); });
    }
    if (!tapSub.Connected()) Log::Error("DemoController: no button at \"{}\"", button.path);
    if (Node* it = item.node.Get()) {
        float y = it->LocalPosition().y;
        // Swings between y and y + 0.35, 0.9 s each way, so a full cycle takes 1.8 s; -1 repeats
        // it without end.
        bob = Tweens::MoveY(it, y + 0.35f, 0.9f).Ease(Ease::InOutSine).Repeat(-1, LoopMode::PingPong);
    }
}

void DemoController::OnDisabled() {
    tapSub.Disconnect();
    bob.Kill();
    punch.Kill();
}

void DemoController::OnTap() {
    ++taps;
    if (Node* c = counter.node.Get()) {
        if (auto* label = c->Get<Label>()) label->SetText(fmt::format("Taps: {}  点击: {}", taps, taps));
    }
    if (Node* b = button.node.Get()) {
        punch.Kill(true);
        // A tap within the 0.24 s punch starts again from scale 1, not from a half-grown button.
        b->SetLocalScale(1.f);
        punch = Tweens::Sequence(b)
                    .Then(Tweens::Scale(b, 1.15f, 0.08f).Ease(Ease::OutQuad))
                    .Then(Tweens::Scale(b, 1.f, 0.16f).Ease(Ease::OutBack));
    }
}

} // namespace Game
