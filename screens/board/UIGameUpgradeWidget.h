#pragma once
// The building-upgrade hint of the board screen's top strip: the picture of the first building step the player
// can pay now (by its kind) and how many such steps there are. Its three pictures come from its template.
#include "board/UpgradeInfo.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "screens/board/UIGameTopNodeWidget.h"

namespace Engine {
class Image;
class Label;
class UiRect;
} // namespace Engine

namespace Game {

class UIGameUpgradeWidgetBase : public Engine::Component {
public:
    Engine::UiRect* Rect();
    // "upgrade_rect", "upgrade_rect/icon_img", "upgrade_rect/countbg/count_tmpu".
    Engine::UiRect* UpgradeRect();
    Engine::Image* IconImg();
    Engine::Label* CountTmpu();

private:
    Engine::Ref<Engine::UiRect> rect;
    Engine::Ref<Engine::UiRect> upgradeRect;
    Engine::Ref<Engine::Image> iconImg;
    Engine::Ref<Engine::Label> countTmpu;
};

class UIGameUpgradeWidget : public UIGameUpgradeWidgetBase, public ITopNode {
public:
    // The picture of the kind (the common null picture when the template sets none for it), at its own size, and
    // the count in decimal.
    void SetInfo(const UpgradeInfo& info, int count);
    // The sprite id the template gives the kind; -1 when it gives none.
    int KindSprite(UpgradeKind kind) const;

    Engine::UiRect* GetRect() override { return Rect(); }
    void SetShown(bool, bool) override {}

    template <class V> void Fields(V& v) {
        v("MiniGameSp", miniGameSp);
        v("UpgradeSp", upgradeSp);
        v("UpstageSp", upstageSp);
    }

private:
    Engine::SpriteRef miniGameSp, upgradeSp, upstageSp;
};

} // namespace Game
