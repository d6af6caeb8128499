/*
 * Plays a list of dialogue lines, one at a time. ShowLine activates the speaker's side, fills its
 * portrait and name plate, and starts a tween that reveals the text. InitDialog has to run before
 * ShowDialog, because it spawns those portraits and plates and connects the taps. NextLine looks
 * at the typing tween to choose between completing the current line and advancing index. Running
 * past the last line and skipping both end in Finish, which calls the stored callback.
 */
#include "ui/UICommonDialogWidget.h"

#include "core/config/ConfigMgr.h"
#include "engine/anim/Ease.h"
#include "engine/app/Context.h"
#include "engine/base/Utf8.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/SkeletonImage.h"
#include "engine/canvas/UiRect.h"
#include "engine/canvas/UiTweens.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "proto/merge_config.pb.h"
#include "ui/GameUtil.h"
#include "ui/UIText.h"
#include "ui/ZEventListener.h"

#include <array>
#include <cmath>

namespace Game {

namespace {

// The names of the order portraits, which name their skeletons too.
constexpr std::array<std::string_view, 8> kRoleNames = {"", "Chef", "Modle", "Carlo", "Chloe", "Leon", "Anne", "Ella"};

// Role 0 and numbers outside the table give an empty name, which SetRole takes as no portrait.
// Role 1 gives "Chef" and 7 gives "Ella", while 8 is already out of range.
std::string_view RoleSkeleton(int role) {
    return role > 0 && role < static_cast<int>(kRoleNames.size()) ? kRoleNames[static_cast<std::size_t>(role)]
                                                                  : std::string_view();
}

constexpr std::array kWidgetBindings = {
    UIBinding{CommonDialogPaths::Box, "Image"},       UIBinding{CommonDialogPaths::RoleLeft, ""},
    UIBinding{CommonDialogPaths::RoleRight, ""},      UIBinding{CommonDialogPaths::Content, "Label"},
    UIBinding{CommonDialogPaths::More, "Image"},      UIBinding{CommonDialogPaths::NameLeft, ""},
    UIBinding{CommonDialogPaths::NameRight, ""},      UIBinding{CommonDialogPaths::Click, "ZEventListener"},
    UIBinding{CommonDialogPaths::Skip, "ZEventListener"}, UIBinding{CommonDialogPaths::SkipText, "Label"},
};

constexpr std::array kRoleBindings = {
    UIBinding{CommonDialogRolePaths::Skeleton, "SkeletonImage"},
};

constexpr std::array kRoleNameBindings = {
    UIBinding{CommonDialogRoleNamePaths::Name, "Label"},
};

const std::array kTemplates = {
    UIBoundTemplate{UICommonDialogWidget::Template, kWidgetBindings},
    UIBoundTemplate{UICommonDialogRole::Template, kRoleBindings},
    UIBoundTemplate{UICommonDialogRoleName::Template, kRoleNameBindings},
};

} // namespace

// --- portrait ---

Engine::SkeletonImage* UICommonDialogRole::Skeleton() {
    return UIBindings::Element(GetNode(), skeleton, CommonDialogRolePaths::Skeleton);
}

void UICommonDialogRole::SetMirrored(bool mirrored) {
    if (Engine::SkeletonImage* graphic = Skeleton()) graphic->SetMirror(mirrored);
}

void UICommonDialogRole::SetRole(int value) {
    role = value;
    Engine::SkeletonImage* graphic = Skeleton();
    if (!graphic) return;
    const std::string_view name = RoleSkeleton(value);
    // A line without a speaker shows no portrait.
    graphic->SetEnabled(!name.empty());
    // When the skeleton data cannot be set, the role number is still stored but no animation is
    // started.
    if (name.empty() || !graphic->SetData(name)) return;
    graphic->Reinit();
    // Queued after Reinit, so that the idle animation starts on the skeleton just set and not on
    // the previous speaker's.
    graphic->Queue(IdleAnimation, true, 0);
}

// --- name plate ---

Engine::Label* UICommonDialogRoleName::NameTxt() {
    return UIBindings::Element(GetNode(), name, CommonDialogRoleNamePaths::Name);
}

// Works on the current x, not on a remembered one: false turns 120 into -120, and a second false
// turns it back. True leaves x as it is.
void UICommonDialogRoleName::SetSide(bool asLaidOut) {
    Engine::UiRect* rect = GetNode() ? GetNode()->Get<Engine::UiRect>() : nullptr;
    if (rect) rect->SetAnchorPosX(rect->AnchorPos().x * (asLaidOut ? 1.0f : -1.0f));
}

void UICommonDialogRoleName::SetRole(int value) {
    role = value;
    if (Engine::Label* label = NameTxt()) label->SetText(GameUtil::GetRoleName(value));
}

// --- the conversation ---

std::span<const UIBoundTemplate> UICommonDialogWidget::BoundTemplates() {
    return kTemplates;
}

Engine::UiRect* UICommonDialogWidget::Box() {
    return UIBindings::Element(GetNode(), box, CommonDialogPaths::Box);
}
Engine::Label* UICommonDialogWidget::ContentTxt() {
    return UIBindings::Element(GetNode(), content, CommonDialogPaths::Content);
}
Engine::UiRect* UICommonDialogWidget::MoreRect() {
    return UIBindings::Element(GetNode(), more, CommonDialogPaths::More);
}
// A failed lookup is not remembered, so the next call searches again.
Engine::Node* UICommonDialogWidget::ClickArea() {
    if (!click) click = UIBindings::Find(GetNode(), CommonDialogPaths::Click);
    return click.Get();
}
Engine::UiRect* UICommonDialogWidget::SkipRect() {
    return UIBindings::Element(GetNode(), skip, CommonDialogPaths::Skip);
}

UICommonDialogRole* UICommonDialogWidget::Role(bool left) const {
    return roles[left ? 0 : 1].Get();
}

UICommonDialogRoleName* UICommonDialogWidget::RoleName(bool left) const {
    return names[left ? 0 : 1].Get();
}

// Spawns a template under the holder node and returns its T component, adding one if the template
// has none. The result is null when the holder is not found or the spawn fails, so users of roles
// and names test each ref first. The new node takes the holder's layer, children included.
template <class T> T* UICommonDialogWidget::Make(std::string_view templateName, std::string_view holder) {
    Engine::Node* parent = UIBindings::Find(GetNode(), holder);
    Engine::Node* made = parent ? Engine::Ctx().templates->Spawn(templateName, parent) : nullptr;
    if (!made) return nullptr;
    made->SetLayerRecursive(parent->Layer());
    return made->GetOrAdd<T>();
}

void UICommonDialogWidget::InitDialog(float topInset, float bottomInset) {
    // The insets below are added to the current positions, so a second run would shift the box and
    // the skip button again. With a bottom inset of 34, a box at y 40 moves to 74; with a top
    // inset of 50, a button at y -20 moves to -70.
    if (initialised) return;
    initialised = true;
    if (Engine::UiRect* speech = Box()) speech->SetAnchorPos({0, speech->AnchorPos().y + bottomInset});
    if (Engine::UiRect* button = SkipRect()) button->SetAnchorPos({0, button->AnchorPos().y - topInset});

    // Index 0 is the left side and 1 the right one. Role, RoleName, SpeakerOnLeft and ShowLine all
    // rely on this order.
    roles[0] = Make<UICommonDialogRole>(UICommonDialogRole::Template, CommonDialogPaths::RoleLeft);
    names[0] = Make<UICommonDialogRoleName>(UICommonDialogRoleName::Template, CommonDialogPaths::NameLeft);
    roles[1] = Make<UICommonDialogRole>(UICommonDialogRole::Template, CommonDialogPaths::RoleRight);
    names[1] = Make<UICommonDialogRoleName>(UICommonDialogRoleName::Template, CommonDialogPaths::NameRight);
    if (UICommonDialogRole* left = roles[0].Get()) left->SetMirrored(true);
    if (UICommonDialogRole* right = roles[1].Get()) right->SetMirrored(false);
    for (const auto& plate : names)
        if (UICommonDialogRoleName* name = plate.Get()) name->SetSide(true);

    // Swings the indicator between its laid-out y and 5 units below it, without end. OnDestroyed
    // stops it.
    if (Engine::UiRect* indicator = MoreRect()) {
        bob = Engine::UiTweens::AnchorMoveY(indicator, indicator->AnchorPos().y - MoreBob, MoreBobSeconds)
                  .Ease(Engine::Ease::OutCubic)
                  .Repeat(-1, Engine::LoopMode::PingPong);
    }
    if (ZEventListener* listener = ZEventListener::Get(SkipRect() ? SkipRect()->GetNode() : nullptr))
        listener->OnClick = [this] { SkipDialog(); };
    if (ZEventListener* listener = ZEventListener::Get(ClickArea())) listener->OnClick = [this] { NextLine(); };
    LocaliseSkip();
}

void UICommonDialogWidget::LocaliseSkip() {
    Engine::Label* label = UIBindings::Element(GetNode(), skipText, CommonDialogPaths::SkipText);
    const std::string text = UIText::Localise(SkipKey);
    // A result that is empty or equal to the key counts as no translation, and then the template's
    // own text stays.
    if (label && !text.empty() && text != SkipKey) label->SetText(text + UIText::Localise(SkipSymbolKey));
}

// The typing callback uses this widget and the bob moves one of its rects, so both tweens are
// killed with it. Kill is used here, where the other methods use Complete to show the full text.
void UICommonDialogWidget::OnDestroyed() {
    bob.Kill();
    typing.Kill();
}

// Reads the active state that ShowLine last gave the left portrait. It is false while no left
// portrait exists.
bool UICommonDialogWidget::SpeakerOnLeft() const {
    const UICommonDialogRole* left = roles[0].Get();
    return left && left->GetNode()->IsActiveSelf();
}

void UICommonDialogWidget::ShowDialog(const std::vector<MergeProto::DialogConfig>* list,
                                      std::function<void()> onFinished) {
    // Only the pointer is kept, so the vector has to stay alive and unchanged in place while the
    // conversation runs. A null or empty list calls the callback at once, from within ShowDialog.
    lines = list;
    finished = std::move(onFinished);
    index = 0;
    ShowLine();
}

void UICommonDialogWidget::Finish() {
    if (finished) Engine::SafeCall("UICommonDialogWidget.finished", finished);
}

void UICommonDialogWidget::ShowLine() {
    if (!lines || index >= static_cast<int>(lines->size())) {
        Finish();
        return;
    }
    const MergeProto::DialogConfig& line = (*lines)[static_cast<std::size_t>(index)];
    const bool left = line.dir();
    for (int side = 0; side < 2; ++side) {
        // Exactly one side is active per line: with dir true, side 0 matches and side 1 does not;
        // with dir false it is the other way round.
        const bool active = (side == 0) == left;
        if (UICommonDialogRole* role = roles[static_cast<std::size_t>(side)].Get()) role->GetNode()->SetActive(active);
        if (UICommonDialogRoleName* name = names[static_cast<std::size_t>(side)].Get())
            name->GetNode()->SetActive(active);
    }
    if (UICommonDialogRole* role = Role(left)) role->SetRole(line.role());
    if (UICommonDialogRoleName* name = RoleName(left)) name->SetRole(line.role());

    // A new ShowDialog can arrive while a line is still typing. The old tween has to complete
    // before text changes, because its callback reads text and would otherwise write part of the
    // new line with the old count.
    typing.Complete();
    typing = {};
    text = ConfigMgr::Instance().GetGuideText(line.textid(), ConfigMgr::Instance().CurrentLanguage());
    // Counts characters, not bytes, so that a multi-byte letter is never cut in half. The count
    // also sets the duration: 60 characters at 30 per second take 2 seconds.
    const int n = static_cast<int>(Engine::Utf8::Count(text));
    // An empty line leaves the box as it was and waits for a tap.
    if (n == 0) return;
    shownChars = 0;
    if (Engine::Label* label = ContentTxt()) label->SetText("");
    typing = Engine::Tweens::Value(Life().Token(), 0.0f, 1.0f, static_cast<float>(n) / CharactersPerSecond,
                                   [this, n](float value) {
                                       // Rounding up shows the first character as soon as the
                                       // value leaves 0, and the value 1 gives exactly n. With n =
                                       // 10, a value of 0.25 gives 2.5 and shows 3 characters.
                                       const int k = static_cast<int>(std::ceil(value * static_cast<float>(n)));
                                       // Several updates can fall on the same character; the label
                                       // is rewritten only when the count grows.
                                       if (k <= shownChars) return;
                                       shownChars = k;
                                       if (Engine::Label* label = ContentTxt())
                                           label->SetText(Engine::Utf8::Prefix(text, static_cast<std::size_t>(k)));
                                   })
                 .Ease(Engine::Ease::Linear);
    // Empties the handle when the line ends by itself, so the next tap moves on instead of
    // completing.
    typing.AtComplete([this] { typing = {}; });
}

void UICommonDialogWidget::NextLine() {
    if (typing.IsActive()) {
        typing.Complete();
        typing = {};
        return;
    }
    // Taps after the end keep raising index: a list of 3 lines gives 3, then 4, then 5. ShowLine
    // therefore tests with >= and not for equality.
    ++index;
    ShowLine();
}

// Leaves index at the skipped line; ShowDialog is what sets it back to 0.
void UICommonDialogWidget::SkipDialog() {
    if (typing.IsActive()) {
        typing.Complete();
        typing = {};
    }
    Finish();
}

} // namespace Game
