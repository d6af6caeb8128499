#pragma once
// The get coins dialog: a title, a picture with a line on how coins are earned, a close button and a play
// button that takes the player to the main board (which closes this dialog with the other screens). A tap
// outside the window closes it too. While it is shown the board takes no touches.
#include "engine/anim/Routine.h"
#include "engine/base/Signal.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <span>
#include <string_view>

namespace Engine {
class Button;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

struct GetCoinsPaths {
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Title = "main_rect/tittle_txt";
    static constexpr std::string_view Close = "main_rect/close_btn";
    static constexpr std::string_view Desc = "main_rect/RawImage/desc_txt";
    static constexpr std::string_view Play = "main_rect/play_btn";
    static constexpr std::string_view PlayText = "main_rect/play_btn/play_txt";
};

class UIGetCoinsViewBinding : public UIViewBase {
public:
    Engine::Node* Backdrop();
    Engine::UiRect* MainRect();
    Engine::Label* TitleTxt();
    Engine::Button* CloseBtn();
    Engine::Label* DescTxt();
    Engine::Button* PlayBtn();
    Engine::Label* PlayTxt();

    void Bind() override;
    void Unbind() override;

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::Node> backdrop;
    Engine::Ref<Engine::UiRect> mainRect;
    Engine::Ref<Engine::Label> titleTxt, descTxt, playTxt;
    Engine::Ref<Engine::Button> closeBtn, playBtn;
};

class UIGetCoinsView : public UIGetCoinsViewBinding {
public:
    static constexpr const char* TitleKey = "GetCoinsTittle";
    static constexpr const char* DescKey = "GetCoinsDesc";
    static constexpr const char* PlayKey = "Play";

    static std::span<const UIBoundTemplate> BoundTemplates();

    // Closes without a sound.
    void OnBackgroundClick();
    // Click sound, then closes.
    void OnCloseClick();
    // Click sound, then the main board.
    void OnPlayClick();

    void OnCreate() override;
    void RefreshTexts() override;
    void OnShow() override;
    void OnHide() override;
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;

private:
    Engine::Subscription closeSub, playSub;
};

using UIGetCoinsController = UIController<UIGetCoinsView>;

} // namespace Game
