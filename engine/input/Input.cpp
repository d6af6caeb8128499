/*
 * Turns one frame of raw pointer, key, wheel and text input into the state that callers poll and
 * the event list the pointer router reads. BeginFrame ages the previous frame's touches and clears
 * the flags, then the raw frame is filled, then Process applies it, and this order must be kept.
 * The downs list holds the pointers that are down right now, while touches also keeps ended ones
 * until a later BeginFrame. Pointer events dropped by the filters change neither list and are not
 * passed on.
 */
#include "engine/input/Input.h"

#include "engine/base/Fail.h"

#include <algorithm>

namespace Engine {

void Input::BeginFrame() {
    raw.Clear();
    raw.mouse = true;
    events.clear();
    pressed.reset();
    released.reset();
    text.clear();
    wheel = 0;
    pointerPressed = false;
    pointerReleased = false;
    // Ended touches have had their one frame and go. Those with upPending stay, because their Up
    // has yet to be shown; the loop below turns it into the phase.
    std::erase_if(touches, [](const TouchRecord& r) {
        return !r.upPending && (r.touch.phase == TouchPhase::Up || r.touch.phase == TouchPhase::Cancel);
    });
    for (auto& r : touches) {
        r.touch.delta = {};
        r.startPos = r.touch.pos;
        if (r.upPending) {
            r.upPending = false;
            r.touch.phase = TouchPhase::Up;
        } else {
            r.touch.phase = TouchPhase::Hold;
        }
    }
}

void Input::Process() {
    if (!raw.pointers.empty()) mouseFrame = raw.mouse; // frames without pointer events keep the last device
    ProcessKeys();
    // Copied once per frame, so a text field that stops editing on this Escape does not turn the
    // same key into a back press.
    escapeIsBack = !textEditing;
    wheel = raw.wheel;
    text = raw.text;

    // Switching multi-touch off ends every finger but the primary one.
    if (!multiTouch) {
        for (std::size_t i = 0; i < downs.size();) {
            if (primaryDown && downs[i].id == primaryId) {
                ++i;
                continue;
            }
            CancelPointer(downs[i].id); // removes downs[i]
        }
    }
    for (const RawPointer& p : raw.pointers)
        ProcessPointer(p);
    if (raw.cancel) CancelEverything();

    for (auto& r : touches) {
        if (r.mirror) continue;
        // Measured from the start of the frame, so several moves in one frame add up to one delta.
        r.touch.delta = r.touch.pos - r.startPos;
    }
    UpdateMirror();
}

void Input::ProcessKeys() {
    // The first loop changes held, so the state before this frame is kept to tell a tap from a
    // second press.
    std::bitset<KeyCount> before = held;
    for (Key k : raw.keysDown) {
        if (!Valid(k)) continue;
        pressed.set(Index(k));
        held.set(Index(k));
    }
    for (Key k : raw.keysUp) {
        if (!Valid(k)) continue;
        released.set(Index(k));
        // Down and up in one frame: a key already held went up, then down again; otherwise it
        // was tapped within the frame.
        if (!(pressed.test(Index(k)) && before.test(Index(k)))) held.reset(Index(k));
    }
}

Input::Down* Input::FindDown(int id) {
    for (auto& d : downs) {
        if (d.id == id) return &d;
    }
    return nullptr;
}

Input::TouchRecord* Input::ActiveTouch(int id, bool mirror) {
    for (auto& r : touches) {
        if (r.touch.id == id && r.mirror == mirror && !Ended(r)) return &r;
    }
    return nullptr;
}

void Input::ProcessPointer(const RawPointer& p) {
    const bool mouse = mouseFrame;
    const int id = mouse ? 0 : p.id;
    bool primary = (primaryDown || mouse) && id == primaryId;
    switch (p.kind) {
    case RawPointer::Kind::Down: {
        if (FindDown(id)) {
            Log::Debug("Input: pointer {} went down twice, the second press is ignored", id);
            return;
        }
        if (mouse || !primaryDown) {
            primaryId = id;
            primaryDown = true;
            primary = true;
        }
        // The refused finger is not added to downs, so its later moves and its up are dropped by
        // FindDown as well.
        if (!multiTouch && !primary) return;
        downs.push_back({id, p.pos});
        TouchRecord r;
        r.touch = Touch{id, p.pos, {}, TouchPhase::Down};
        r.startPos = p.pos;
        r.fromMouse = mouse;
        touches.push_back(r);
        if (primary) {
            pointerPressed = true;
            pointerHeld = true;
            pointerPos = p.pos;
        }
        break;
    }
    case RawPointer::Kind::Move: {
        Down* d = FindDown(id);
        if (!d && !mouse) return; // a finger that is not down (or was filtered out)
        if (d) d->pos = p.pos;
        if (TouchRecord* r = ActiveTouch(id, false)) {
            r->touch.pos = p.pos;
            // Down outlasts moves in the same frame, so a reader polling once per frame still sees
            // the touch begin.
            if (r->touch.phase != TouchPhase::Down) r->touch.phase = TouchPhase::Move;
        }
        if (primary || mouse) pointerPos = p.pos;
        break;
    }
    case RawPointer::Kind::Up: {
        if (!FindDown(id)) return;
        std::erase_if(downs, [&](const Down& d) { return d.id == id; });
        if (TouchRecord* r = ActiveTouch(id, false)) {
            r->touch.pos = p.pos;
            if (r->touch.phase == TouchPhase::Down) {
                r->upPending = true;
            } else {
                r->touch.phase = TouchPhase::Up;
            }
        }
        // Other fingers still down are not promoted; the next one to go down becomes primary.
        if (primary) {
            pointerReleased = true;
            pointerHeld = false;
            pointerPos = p.pos;
            primaryDown = false;
        }
        break;
    }
    case RawPointer::Kind::Cancel:
        if (!FindDown(id)) return;
        CancelPointer(id);
        return; // CancelPointer records the event
    }
    RawPointer accepted = p;
    accepted.id = id;
    events.push_back(accepted);
}

// Ends the pointer without setting pointerReleased, so polling code sees no release. The event
// carries the last known position. The entry in downs is gone afterwards, which the callers' loops
// rely on to finish.
void Input::CancelPointer(int id) {
    Vec2 pos = pointerPos;
    if (Down* d = FindDown(id)) pos = d->pos;
    std::erase_if(downs, [&](const Down& d) { return d.id == id; });
    if (TouchRecord* r = ActiveTouch(id, false)) r->touch.phase = TouchPhase::Cancel;
    for (auto& r : touches) {
        if (r.touch.id == id && !r.mirror && r.upPending) {
            r.upPending = false;
            r.touch.phase = TouchPhase::Cancel;
        }
    }
    if (primaryDown && id == primaryId) {
        primaryDown = false;
        pointerHeld = false;
    }
    events.push_back(RawPointer{RawPointer::Kind::Cancel, id, pos});
}

void Input::CancelEverything() {
    while (!downs.empty())
        CancelPointer(downs.front().id);
    // Mirrors have no entry in downs, so the loop above does not reach them.
    for (auto& r : touches) {
        if (r.mirror && !Ended(r)) r.touch.phase = TouchPhase::Cancel;
    }
    held.reset();
}

void Input::UpdateMirror() {
    TouchRecord* source = nullptr;
    for (auto& r : touches) {
        if (r.fromMouse && !r.mirror) source = &r; // the latest one
    }
    TouchRecord* mirror = ActiveTouch(1, true);
    const bool pinch = multiTouch && KeyHeld(Key::LeftAlt);
    // On a 720 by 1280 screen, the mouse at (100, 200) puts the mirror at (620, 1080).
    auto mirrored = [&](Vec2 p) { return screen - p; };

    if (mirror) {
        // The mirror ends with its source or when the pinch stops, taking Cancel from a cancelled
        // source and Up otherwise.
        if (!source || !pinch || source->touch.phase == TouchPhase::Cancel) {
            mirror->touch.phase =
                (source && source->touch.phase == TouchPhase::Cancel) ? TouchPhase::Cancel : TouchPhase::Up;
        } else {
            mirror->touch.pos = mirrored(source->touch.pos);
            if (source->upPending) {
                mirror->upPending = true;
            } else if (source->touch.phase == TouchPhase::Up) {
                mirror->touch.phase = TouchPhase::Up;
            } else if (mirror->touch.phase != TouchPhase::Down) {
                mirror->touch.phase = mirror->touch.pos == mirror->startPos ? TouchPhase::Hold : TouchPhase::Move;
            }
        }
        mirror->touch.delta = mirror->touch.pos - mirror->startPos;
        return;
    }
    if (pinch && source && !Ended(*source)) {
        TouchRecord r;
        r.touch = Touch{1, mirrored(source->touch.pos), {}, TouchPhase::Down};
        r.startPos = r.touch.pos;
        r.mirror = true;
        touches.push_back(r);
    }
}

Touch Input::TouchAt(int index) const {
    ENG_FAIL_IF_V(index < 0 || index >= TouchCount(), Touch{}, "Input.TouchAt: index {} is out of range (0..{})", index,
                  TouchCount() - 1);
    return touches[static_cast<std::size_t>(index)].touch;
}

} // namespace Engine
