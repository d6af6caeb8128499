/*
 * Runs the opening of a box as a three-state machine, Closed to Opening to Ready, with the
 * remaining seconds in cd. A tap checks the rest of the board before the opening starts, and from
 * then on Tick and SpeedUp both lower cd and switch to Ready when it reaches 0. No step here leads
 * back from Ready to Closed except Dispose. Save and Init carry state and cd through the board
 * record, so an opening resumes where it stopped.
 */
#include "board/components/MergeBoxComponent.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"

#include <algorithm>
#include <cmath>

namespace Game {

void MergeBoxComponent::Init(const MergeProto::MergeBoxComponentConfig* config_, const MergeBoxComponentData* record) {
    config = config_;
    if (record != nullptr) {
        cd = record->Cd;
        // A saved number outside the enum range becomes Closed, so the cast cannot yield a state
        // that no branch handles.
        state = record->State >= 0 && record->State <= static_cast<int>(BoxState::Ready)
                    ? static_cast<BoxState>(record->State)
                    : BoxState::Closed;
    } else {
        cd = 0;
        state = BoxState::Closed;
    }
}

void MergeBoxComponent::Save(MergeEntityData& out) const {
    out.MergeBox = TakeRecord<MergeBoxComponentData>();
    out.MergeBox->Cd = cd;
    out.MergeBox->State = static_cast<int>(state);
}

void MergeBoxComponent::Dispose() {
    config = nullptr;
    cd = 0;
    state = BoxState::Closed;
}

std::pair<float, float> MergeBoxComponent::GetCountdown() const {
    if (state == BoxState::Opening && config != nullptr && config->time() != 0)
        return {cd, static_cast<float>(config->time())};
    // The full time given here is 1, not 0, so a caller can divide by it.
    return {0.0f, 1.0f};
}

bool MergeBoxComponent::OnTap(MergeEntity* item) {
    MergeGameMgr& mgr = MergeGameMgr::Instance();
    MergeCell* cell = item != nullptr ? item->Cell() : nullptr;
    if (state != BoxState::Closed) {
        if (cell != nullptr)
            mgr.ShowTip(cell, state == BoxState::Ready ? MergeTipReason::Success : MergeTipReason::BoxLocked);
        // An Opening box consumes the tap after its tip.
        return state == BoxState::Opening;
    }
    MergeGrid* grid = cell != nullptr ? cell->Grid() : mgr.Grid();
    bool anotherOpening = false;
    if (grid != nullptr) {
        grid->ForEachUsableEntity(
            [this, &anotherOpening](MergeEntity* other) {
                const MergeBoxComponent* box = other != nullptr ? other->BoxComp() : nullptr;
                if (box != nullptr && box != this && box->State() == BoxState::Opening) anotherOpening = true;
            },
            true, false);
    }
    if (anotherOpening) {
        if (cell != nullptr) mgr.ShowTip(cell, MergeTipReason::AnotherBoxUnlocking);
    } else {
        StartOpening();
    }
    return true;
}

bool MergeBoxComponent::StartOpening() {
    if (state != BoxState::Closed) return false;
    state = BoxState::Opening;
    // Without a configuration the time is 0, and the next Tick makes the box Ready.
    cd = config != nullptr ? static_cast<float>(config->time()) : 0.0f;
    MergeGameMgr::Instance().MarkDirty();
    return true;
}

void MergeBoxComponent::Tick(float dt) {
    if (state != BoxState::Opening) return;
    cd = std::max(0.0f, cd - dt);
    if (cd <= 0) state = BoxState::Ready;
}

bool MergeBoxComponent::CanSpeedUp(int max, int& used) const {
    used = 0;
    if (state != BoxState::Opening || cd <= 0) return false;
    // Part of a second is charged as a whole one: with cd 12.3, a max of 60 uses 13 and a max of 5
    // uses 5.
    used = std::min(max, static_cast<int>(std::ceil(cd)));
    // Nothing to buy with no seconds offered.
    if (used <= 0) {
        used = 0;
        return false;
    }
    return true;
}

bool MergeBoxComponent::SpeedUp(int max, int& used) {
    if (!CanSpeedUp(max, used)) return false;
    // Rounding up can take more than is left, so 12.3 minus 13 is held at 0, which also means
    // Ready.
    cd = std::max(0.0f, cd - static_cast<float>(used));
    if (cd <= 0) state = BoxState::Ready;
    return true;
}

} // namespace Game
