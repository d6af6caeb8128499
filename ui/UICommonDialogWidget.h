#pragma once
// A scripted conversation in a speech box: the speaker's animated portrait on the left or the right (the line's
// Dir), the speaker's name plate, and the line typed out letter by letter. A tap on the box finishes the typing or
// goes on to the next line; the skip button ends the conversation. The guide screen plays the dialogue of a
// guide step through it.
//
//   widget->InitDialog(root->SafeTopInset(), root->SafeBottomInset());   // once, after it was made
//   widget->ShowDialog(ConfigMgr::Instance().GetDialogs(group), [] { ... });
//
// After the last line every tap that finds no further line calls the finished callback again; a new ShowDialog
// starts over at its first line.
#include "engine/anim/Tween.h"
#include "engine/base/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Label;
class Node;
class SkeletonImage;
class UiRect;
} // namespace Engine

namespace MergeProto {
class DialogConfig;
}

namespace Game {

struct CommonDialogPaths {
    static constexpr std::string_view Box = "dialog_rect";
    static constexpr std::string_view RoleLeft = "dialog_rect/role_left_pos_rect";
    static constexpr std::string_view RoleRight = "dialog_rect/role_right_pos_rect";
    static constexpr std::string_view Content = "dialog_rect/content_tmpu";
    static constexpr std::string_view More = "dialog_rect/triangle_effect_rect";
    static constexpr std::string_view NameLeft = "dialog_rect/role_name_left_pos_rect";
    static constexpr std::string_view NameRight = "dialog_rect/role_name_right_pos_rect";
    static constexpr std::string_view Click = "click_go";
    static constexpr std::string_view Skip = "skip_rect";
    static constexpr std::string_view SkipText = "skip_rect/skip_tmpu";
};

struct CommonDialogRolePaths {
    static constexpr std::string_view Skeleton = "role_rect/mask/role_sg";
};

struct CommonDialogRoleNamePaths {
    static constexpr std::string_view Name = "role_name_tmpu";
};

// A speaker's animated portrait: the skeleton named after the role, playing "idle1".
class UICommonDialogRole : public Engine::Component {
public:
    static constexpr std::string_view Template = "UI_COMMON_DIALOG_ROLE";
    static constexpr const char* IdleAnimation = "idle1";

    void SetMirrored(bool mirrored);
    // The skeleton of the role's name (Chef ... Ella); none for a role without one.
    void SetRole(int role);
    int Role() const { return role; }
    Engine::SkeletonImage* Skeleton();

private:
    Engine::Ref<Engine::SkeletonImage> skeleton;
    int role = 0;
};

// A speaker's name plate.
class UICommonDialogRoleName : public Engine::Component {
public:
    static constexpr std::string_view Template = "UI_COMMON_DIALOG_ROLE_NAME";

    // Keeps the plate's anchored x on its side (as laid out) or mirrors it.
    void SetSide(bool asLaidOut);
    void SetRole(int role);
    int Role() const { return role; }
    Engine::Label* NameTxt();

private:
    Engine::Ref<Engine::Label> name;
    int role = 0;
};

class UICommonDialogWidget : public Engine::Component {
public:
    static constexpr std::string_view Template = "UI_COMMON_DIALOG_WIDGET";
    static constexpr float CharactersPerSecond = 30;
    static constexpr float MoreBob = 5;
    static constexpr float MoreBobSeconds = 1;
    // The skip label: the word, then the symbol after it ("Skip" " >>").
    static constexpr const char* SkipKey = "DialogSkip";
    static constexpr const char* SkipSymbolKey = "DialogSkipSymbol";

    static std::span<const UIBoundTemplate> BoundTemplates();

    // Once, after the widget was made: the box rises by the bottom inset and the skip button drops by the top one;
    // the portraits and name plates are made; taps are connected.
    void InitDialog(float topInset, float bottomInset);
    // Starts the conversation at its first line; finished runs when it ends.
    void ShowDialog(const std::vector<MergeProto::DialogConfig>* lines, std::function<void()> finished);
    // The tap on the box: the whole line at once while it types, else the next line.
    void NextLine();
    // The skip button: the line completes and the conversation ends.
    void SkipDialog();
    // The skip label in the player's language (the template's text where the key has none).
    void LocaliseSkip();

    int LineIndex() const { return index; }
    bool IsTyping() const { return typing.IsActive(); }
    bool SpeakerOnLeft() const;
    UICommonDialogRole* Role(bool left) const;
    UICommonDialogRoleName* RoleName(bool left) const;
    Engine::UiRect* Box();
    Engine::Label* ContentTxt();
    Engine::UiRect* MoreRect();
    Engine::Node* ClickArea();
    Engine::UiRect* SkipRect();

protected:
    void OnDestroyed() override;

private:
    void ShowLine();
    void Finish();
    template <class T> T* Make(std::string_view templateName, std::string_view holder);

    const std::vector<MergeProto::DialogConfig>* lines = nullptr;
    std::function<void()> finished;
    int index = 0;
    std::string text;
    int shownChars = 0;
    Engine::Tween typing;
    Engine::Tween bob;
    std::array<Engine::Ref<UICommonDialogRole>, 2> roles;        // left, right
    std::array<Engine::Ref<UICommonDialogRoleName>, 2> names;    // left, right
    Engine::Ref<Engine::UiRect> box, more, skip;
    Engine::Ref<Engine::Label> content, skipText;
    Engine::Ref<Engine::Node> click;
    bool initialised = false;
};

} // namespace Game
