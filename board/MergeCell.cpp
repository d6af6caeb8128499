/*
 * Keeps one board square in step with its neighbours, its cover and the item on it, and draws the
 * result on a pooled view. Init stores the values; BuildView later takes the view and runs the
 * first Refresh, which asks the grid about neighbouring squares, so those must exist by then.
 * Later changes go through TryOpen, SetEntity and the dimming and shaking calls, which alter the
 * state first and redraw what depends on it. Drawing steps check that the view node still lives,
 * because the scene may drop it first. Dispose undoes everything for the next use from the pool.
 */
#include "board/MergeCell.h"

#include "board/BoardSound.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/TemplatePool.h"
#include "core/ParticleMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteVisual.h"
#include "engine/scene/Node.h"
#include "engine/text/WorldLabel.h"

#include <string>

namespace Game {

namespace {

// These values index BorderNames, BorderPictures, borders and bordersShown, so their order must
// match those tables; moving one entry alone would pair a rule with another piece's picture.
enum Piece : int {
    Lt = 0,
    Rt,
    T,
    B,
    L,
    R,
    Lb,
    Rb,
    Olt,
    Olt2,
    Ort,
    Ort2,
    Olb,
    Olb2,
    Orb,
    Orb2,
};

// The answer starts as false, so a hook that is unset or does not finish counts as a no.
bool HookSays(const std::function<bool()>& hook, std::string_view what) {
    if (!hook) return false;
    bool answer = false;
    Engine::SafeCall(what, [&] { answer = hook(); });
    return answer;
}

// Adds the sprite component when the node lacks one, so the result is null just for a null node.
Engine::SpriteVisual* SpriteOf(Engine::Node* node) {
    return node ? node->GetOrAdd<Engine::SpriteVisual>() : nullptr;
}

std::string_view BoardPrefix(const MergeGrid* grid) {
    return grid ? std::string_view(grid->Name()) : std::string_view();
}

} // namespace

void MergeCell::Init(MergeGrid* grid_, const MergeProto::MergeCellConfig* config_, int x_, int y_, int index_,
                     bool unlocked_) {
    grid = grid_;
    config = config_;
    x = x_;
    y = y_;
    index = index_;
    unlocked = unlocked_;
    // Without a configuration the cell counts as present and has no cover data; whether it is open
    // then rests on the flag passed in alone.
    blocked = config && config->block();
    hasCover = config && config->has_unlock();
    unlockLevel = hasCover ? config->unlock().unlocklv() : 0;
    coverType = hasCover ? config->unlock().covertype() : 0;
    position = grid ? grid->GetCellPosition(x, y) : Engine::Vec2{};
}

void MergeCell::BuildView() {
    if (grid == nullptr) return;
    position = grid->GetCellPosition(x, y);
    TemplatePool* pool = TemplatePool::Instance();
    view = pool ? pool->Get(PrefabName::MERGE_CELL, grid->CellsRoot()) : nullptr;
    if (view != nullptr) {
        // The token is taken together with the node: the child pointers found below are usable
        // just as long as it reports the view alive.
        viewLife = view->Life().Token();
        background = SpriteOf(view->Find("cell_bg"));
        coverNode = view->Find("cell_cover");
        if (coverNode != nullptr) {
            coverSprite = SpriteOf(coverNode->Find("cover"));
            levelBadge = SpriteOf(coverNode->Find("level_bg"));
            if (Engine::Node* text = coverNode->Find("level_bg/level_tmp"))
                levelText = text->GetOrAdd<Engine::WorldLabel>();
        }
        const ResMgr* res = ResMgr::Instance();
        for (int i = 0; i < BorderCount; ++i) {
            borders[static_cast<std::size_t>(i)] = view->Find(BorderNames[static_cast<std::size_t>(i)]);
            Engine::Node* piece = borders[static_cast<std::size_t>(i)];
            if (piece != nullptr && res != nullptr)
                SpriteOf(piece)->SetSpriteId(
                    res->GetCellSprite(BorderPictures[static_cast<std::size_t>(i)], BoardPrefix(grid)));
        }
        view->SetLocalPosition({position.x, position.y, static_cast<float>(index) * 0.01f});
    }
    // Runs even when no view was obtained, because the border flags are worked out and stored
    // without one.
    Refresh();
}

void MergeCell::Refresh() {
    RefreshBorders();
    RefreshBackground();
    RefreshCover();
}

// An outer corner needs both sides and the diagonal missing; an inner piece needs one side missing
// while the diagonal is present. A lone cell shows L, R, T, B and the four outer corners, eight
// pieces. With left and up missing but upLeft present, Lt stays off and both Olt and Olt2 show,
// since two outlines meet at that corner. With all eight neighbours present nothing shows.
std::array<bool, MergeCell::BorderCount> MergeCell::ComputeBorders(const Neighbours& n) {
    std::array<bool, BorderCount> s{};
    s[L] = !n.left;
    s[R] = !n.right;
    s[T] = !n.up;
    s[B] = !n.down;
    s[Lt] = !n.left && !n.up && !n.upLeft;
    s[Rt] = !n.right && !n.up && !n.upRight;
    s[Lb] = !n.left && !n.down && !n.downLeft;
    s[Rb] = !n.right && !n.down && !n.downRight;
    s[Olt] = !n.left && n.upLeft;
    s[Olt2] = !n.up && n.upLeft;
    s[Ort] = !n.right && n.upRight;
    s[Ort2] = !n.up && n.upRight;
    s[Olb] = !n.left && n.downLeft;
    s[Olb2] = !n.down && n.downLeft;
    s[Orb] = !n.right && n.downRight;
    s[Orb2] = !n.down && n.downRight;
    return s;
}

void MergeCell::ShowPiece(int piece, bool show) {
    // Recorded before the view check, so IsBorderShown also answers for a cell without a view.
    bordersShown[static_cast<std::size_t>(piece)] = show;
    if (!ViewAlive()) return;
    if (Engine::Node* node = borders[static_cast<std::size_t>(piece)]) node->SetActive(show);
}

void MergeCell::RefreshBorders() {
    if (blocked || grid == nullptr) {
        for (int i = 0; i < BorderCount; ++i)
            ShowPiece(i, false);
        return;
    }
    Neighbours n;
    n.left = grid->HasCell(x - 1, y);
    n.right = grid->HasCell(x + 1, y);
    n.up = grid->HasCell(x, y - 1);
    n.down = grid->HasCell(x, y + 1);
    n.upLeft = grid->HasCell(x - 1, y - 1);
    n.upRight = grid->HasCell(x + 1, y - 1);
    n.downLeft = grid->HasCell(x - 1, y + 1);
    n.downRight = grid->HasCell(x + 1, y + 1);
    const auto shown = ComputeBorders(n);
    for (int i = 0; i < BorderCount; ++i)
        ShowPiece(i, shown[static_cast<std::size_t>(i)]);
    if (!ViewAlive()) return;

    // True when no corner piece sits at that end of an edge, which means the outline runs straight
    // on into the neighbour. For the left end of T this happens when left is present and upLeft is
    // missing.
    auto open = [&](int a, int b) {
        return !shown[static_cast<std::size_t>(a)] && !shown[static_cast<std::size_t>(b)];
    };
    // Moves an edge towards its one open end. A top edge open only at the left gets (0 - 1) *
    // 0.165 = -0.165 on x and the short scale 1.5; open at both ends it stays centred and takes
    // 2.15; closed at both it is centred and short.
    auto shift = [](bool a, bool b) { return (static_cast<float>(b) - static_cast<float>(a)) * EdgeShift; };
    auto length = [](bool a, bool b) { return a && b ? EdgeScaleLong : EdgeScaleShort; };
    auto place = [&](int piece, float px, float py, bool alongX, float scale) {
        Engine::Node* node = borders[static_cast<std::size_t>(piece)];
        if (node == nullptr || !shown[static_cast<std::size_t>(piece)]) return;
        const Engine::Vec3 p = node->LocalPosition();
        node->SetLocalPosition({px, py, p.z});
        Engine::Vec3 s = node->LocalScale();
        if (alongX)
            s.x = scale;
        else
            s.y = scale;
        node->SetLocalScale(s);
    };
    {
        const bool a = open(Lt, Olt2), b = open(Rt, Ort2);
        place(T, shift(a, b), EdgeOffset, true, length(a, b));
    }
    {
        const bool a = open(Lb, Olb2), b = open(Rb, Orb2);
        place(B, shift(a, b), -EdgeOffset, true, length(a, b));
    }
    {
        // For the side edges the lower end comes first, so a positive shift moves the piece up,
        // towards the row with the smaller y.
        const bool a = open(Lb, Olb), b = open(Lt, Olt);
        place(L, -EdgeOffset, shift(a, b), false, length(a, b));
    }
    {
        const bool a = open(Rb, Orb), b = open(Rt, Ort);
        place(R, EdgeOffset, shift(a, b), false, length(a, b));
    }
}

void MergeCell::RefreshBackground() {
    if (!ViewAlive() || background == nullptr) return;
    background->GetNode()->SetActive(!blocked);
    if (blocked) return;
    if (const ResMgr* res = ResMgr::Instance())
        background->SetSpriteId(res->GetCellSprite((x + y) % 2 != 0 ? "bg_2" : "bg_1", BoardPrefix(grid)));
}

void MergeCell::RefreshCover() {
    if (!ViewAlive() || coverNode == nullptr) return;
    const auto& hooks = MergeGameMgr::GetHooks();
    const bool editor = HookSays(hooks.editorActive, "MergeCell.editorActive");
    const ResMgr* res = ResMgr::Instance();
    bool showCover;
    int coverIndex = std::max(0, coverType);
    std::string_view layer;
    if (editor) {
        showCover = hasCover && !HookSays(hooks.editorHidesCovers, "MergeCell.editorHidesCovers");
        layer = "Cover";
    } else {
        showCover = !blocked && !unlocked;
        // With no cover type set, the game picks a picture at random again on each refresh that
        // shows the cover; the editor keeps index 0, so it draws cover_0.
        if (coverIndex < 1 && showCover) coverIndex = Engine::Ctx().random->Int(1, 5);
        layer = "CellBorder";
    }
    // Keeps a configured or random index within the five cover names: 7 becomes 4.
    coverIndex = std::min(coverIndex, static_cast<int>(CoverNames.size()) - 1);
    coverNode->SetActive(showCover);
    if (!showCover) return;
    if (coverSprite != nullptr) {
        if (res != nullptr)
            coverSprite->SetSpriteId(
                res->GetCellSprite(CoverNames[static_cast<std::size_t>(coverIndex)], BoardPrefix(grid)));
        coverSprite->SetSortLayer(layer);
    }
    if (levelBadge != nullptr) {
        if (!editor && res != nullptr) levelBadge->SetSpriteId(res->GetCellSprite("cover_lv_bg", {}));
        levelBadge->SetSortLayer(layer);
    }
    // Reached only while the cover shows; otherwise the badge is hidden along with the cover node
    // above it.
    ShowLevelBadge(unlockLevel > 0);
}

void MergeCell::TryOpen(bool force) {
    if (unlocked) return;
    if (unlockLevel > 0 && !force) return;
    // Set before the item is created and the cover redrawn, so both already find an open cell;
    // RefreshCover below hides the cover because of it.
    unlocked = true;
    if (entity == nullptr && config != nullptr && config->has_item() && grid != nullptr)
        grid->CreateEntity(config->item(), this, EntityCreateReason::BreakCover);
    // Covers both an item that already lay under the cover and one just created; when neither
    // exists, the cell simply opens empty.
    if (entity != nullptr) {
        PlayerDataMgr::SetKnowState(entity->Id(), entity->Level(),
                                    entity->IsDisabled() ? KnowState::OrderKnown : KnowState::Known);
        entity->Show(true, 0);
    }
    RefreshCover();
    PlayBoardSound(AudioName::SFX_MERGE_CLOB_BROKEN);
    ParticleMgr::Instance().PlayOnceAtCell(this, PrefabName::EFFECT_SAND_BROKEN, 0);
}

void MergeCell::Shake() {
    shakeSequence.Kill();
    if (!ViewAlive() || coverNode == nullptr) return;
    // An interrupted shake leaves the cover tilted, so the angle goes back to 0 before the new 0.3
    // second swing starts.
    coverNode->SetLocalRotationZ(0);
    shakeSequence = Engine::Tweens::Sequence(coverNode);
    shakeSequence.Then(Engine::Tweens::Rotate(coverNode, ShakeAngle, ShakeShortStep).Ease(Engine::Ease::OutSine))
        .Then(Engine::Tweens::Rotate(coverNode, -ShakeAngle, ShakeLongStep).Ease(Engine::Ease::InOutSine))
        .Then(Engine::Tweens::Rotate(coverNode, ShakeAngle, ShakeLongStep).Ease(Engine::Ease::InOutSine))
        .Then(Engine::Tweens::Rotate(coverNode, 0, ShakeShortStep).Ease(Engine::Ease::InSine));
}

void MergeCell::SetDimState(DisplayState state) {
    if (state == dimState) return;
    // Stored even without a live view, so the state stays right while the colour change is
    // skipped.
    dimState = state;
    if (coverSprite != nullptr && ViewAlive())
        coverSprite->SetColor(state == DisplayState::Hide ? Engine::Color{1, 1, 1, 0.5f} : Engine::Color::White());
}

void MergeCell::ShowLevelBadge(bool show) {
    if (!ViewAlive() || levelBadge == nullptr) return;
    if (show && levelText != nullptr) levelText->SetText(std::to_string(unlockLevel));
    levelBadge->GetNode()->SetActive(show);
}

void MergeCell::FadeOutCover(Engine::Tween& sequence, float atTime) {
    // The fades leave alpha at 0, and Dispose sets the colours back to white before the view is
    // reused.
    if (!ViewAlive()) return;
    if (coverSprite != nullptr)
        sequence.At(atTime, Engine::Tweens::Fade(coverSprite, coverSprite->GetNode(), 0, 1).Ease(Engine::Ease::InSine));
    if (levelBadge != nullptr)
        sequence.At(atTime, Engine::Tweens::Fade(levelBadge, levelBadge->GetNode(), 0, 1).Ease(Engine::Ease::InSine));
    if (levelText != nullptr)
        sequence.At(atTime, Engine::Tweens::Fade(levelText, levelText->GetNode(), 0, 1).Ease(Engine::Ease::InSine));
}

void MergeCell::Dispose() {
    shakeSequence.Kill();
    shakeSequence = Engine::Tween{}; // a pooled cell may outlive the tween service of its handle
    SetDimState(DisplayState::Normal);
    MergeEntity* item = entity;
    // Unlinked on both sides before the item is released, so the item's own clean-up finds no cell
    // to clear.
    SetEntity(nullptr);
    if (item) ObjectPool::Release(item);
    // When the scene has already dropped the view, its child pointers are dead too; they are then
    // just cleared below without being touched.
    if (ViewAlive()) {
        if (coverSprite != nullptr) coverSprite->SetColor(Engine::Color::White());
        if (levelBadge != nullptr) levelBadge->SetColor(Engine::Color::White());
        if (levelText != nullptr) levelText->SetColor(Engine::Color::White());
        if (coverNode != nullptr) coverNode->SetLocalRotationZ(0);
        if (TemplatePool* pool = TemplatePool::Existing())
            pool->Release(PrefabName::MERGE_CELL, view);
        else
            view->Destroy();
    }
    grid = nullptr;
    config = nullptr;
    x = y = index = 0;
    position = {};
    blocked = hasCover = unlocked = false;
    unlockLevel = coverType = 0;
    dimState = DisplayState::Normal;
    view = nullptr;
    viewLife = {};
    background = coverSprite = levelBadge = nullptr;
    coverNode = nullptr;
    levelText = nullptr;
    borders.fill(nullptr);
    bordersShown.fill(false);
}

void MergeCell::SetEntity(MergeEntity* item) {
    if (item == entity) return;
    MergeEntity* old = entity;
    // Stored before the other side is told, which is what ends the mutual calls with
    // MergeEntity::SetCell. Moving an item from cell P to cell Q: Q stores it and calls SetCell,
    // which stores Q and tells P to clear; P sees that the item no longer points at it and stops
    // there. Each call finds one side already done.
    entity = item;
    if (old && old->Cell() == this) old->SetCell(nullptr);
    if (item && item->Cell() != this) item->SetCell(this);
}

bool MergeCell::IsBorderShown(int piece) const {
    if (piece < 0 || piece >= BorderCount) return false;
    return bordersShown[static_cast<std::size_t>(piece)];
}

} // namespace Game
