/*
 * Steps a sprite sequence by accumulated clock time and writes the current sprite id to the first
 * live ISpriteTarget on the same node. Play rewinds the time, OnAnimate turns it into a frame
 * index, and ShowFrame writes the sprite only when that index differs from the last one shown. An
 * index of -1 means nothing has been shown yet, which forces the next write.
 */
#include "engine/render/FramePlayer.h"

#include "engine/app/Context.h"
#include "engine/io/Assets.h"
#include "engine/platform/Clock.h"
#include "engine/render/Drawable.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace Engine {

FramePlayer::FramePlayer() {
    SetAnimates(true);
}

bool FramePlayer::SetFrames(std::string_view name) {
    framesName = std::string(name);
    int id = name.empty() ? -1 : Ctx().assets->FindFrames(name);
    if (id < 0 && !name.empty()) Log::Error("FramePlayer {}: unknown frames \"{}\"", Describe(), name);
    SetFramesId(id);
    return id >= 0 || name.empty();
}

void FramePlayer::SetFramesId(int id) {
    const FramesAsset* f = Ctx().assets->Frames(id);
    framesId = f ? id : -1;
    if (f) framesName = f->name;
    // The playing flag is left alone, so a running player carries on with the new sequence from
    // its first frame.
    frame = -1;
    time = 0;
}

const FramesAsset* FramePlayer::Frames() const {
    return Ctx().assets->Frames(framesId);
}

int FramePlayer::FrameCount() const {
    const FramesAsset* f = Frames();
    return f ? static_cast<int>(f->sprites.size()) : 0;
}

ISpriteTarget* FramePlayer::Target() const {
    Node* n = GetNode();
    if (!n) return nullptr;
    for (auto& c : n->Components()) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<ISpriteTarget*>(c.get())) return t;
    }
    return nullptr;
}

void FramePlayer::OnFieldsLoaded() {
    if (framesName.empty()) {
        SetFramesId(-1);
    } else {
        // Passes a copy, because SetFrames assigns framesName and still reads its argument
        // afterwards.
        SetFrames(std::string(framesName));
    }
}

void FramePlayer::OnEnabled() {
    if (playOnEnable) Play();
}

void FramePlayer::Play() {
    time = 0;
    playing = FrameCount() > 0;
    frame = -1;
    if (playing) ShowFrame(0);
}

void FramePlayer::ShowFrame(int index) {
    const FramesAsset* f = Frames();
    if (!f || f->sprites.empty()) return;
    index = Clamp(index, 0, static_cast<int>(f->sprites.size()) - 1);
    if (index == frame) return;
    frame = index;
    if (ISpriteTarget* t = Target()) t->SetSpriteId(f->sprites[static_cast<std::size_t>(index)]);
}

void FramePlayer::OnAnimate() {
    if (!playing) return;
    int count = FrameCount();
    if (count == 0 || fps <= 0) return;
    time += Ctx().clock->Delta();
    // A tiny bias so that k frames of exactly 1/fps land on frame k despite float sums.
    auto step = static_cast<long long>(std::floor(time * fps + 1e-6));
    if (loop) {
        // With 5 frames at 12 fps, 0.5 s gives step 6 and shows frame 1.
        ShowFrame(static_cast<int>(step % count));
        return;
    }
    if (step < count) {
        ShowFrame(static_cast<int>(step));
        return;
    }
    // A long delta can skip past the end, so the last frame is shown explicitly. Playing is
    // cleared before the signal so that a handler can call Play again.
    ShowFrame(count - 1);
    playing = false;
    onFinished.Emit();
}

} // namespace Engine
