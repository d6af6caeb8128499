#pragma once
// A small stand-in for the shop screens that list the group widgets: a full-screen panel on the interface's top
// layer with a vertical list, into which a test puts group widgets made from their templates, bound to shop
// groups and stacked one under the other (restacked on LayoutShopGroup). It records the lacks the widgets report.
// Runs inside the whole game (BoardScreenSession), so that taps go through the real input path.
#include "board/shop/ShopGroup.h"
#include "board/shop/ShopMgr.h"
#include "core/ResMgr.h"
#include "core/ZEventSystem.h"
#include "engine/app/Context.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "screens/shop/ShopGroupWidget.h"
#include "ui/GameUtil.h"
#include "ui/UIViewRoot.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Game::Testing {

// A group of a test's own: products added at will.
class TestShopGroup : public ShopGroup {
public:
    ShopProduct& Add(ShopProductType type, int id, int level, int count) {
        return AddProduct(MakeProduct(type, id, level, count));
    }
    void Clear() { ClearProducts(); }
    std::string title = "FlashSaleShopTittle";
    std::string GetTitleKey() const override { return title; }
};

class ShopHost : public IShopScreen {
public:
    static constexpr float Gap = 18;

    ShopHost() {
        const nlohmann::json host = nlohmann::json::parse(R"({
          "name": "ShopTestHost",
          "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeOffset": [0, 0]},
          "components": [{"type": "Image", "sprite": "UI_PANEL", "imageType": 1, "color": "#F4E9D2FF"}],
          "children": [{
            "name": "list",
            "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeOffset": [0, -120], "pos": [0, -60]},
            "components": [{"type": "ScrollView", "content": "list/viewport/content", "viewport": "list/viewport",
                            "horizontal": false, "vertical": true}],
            "children": [{
              "name": "viewport",
              "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeOffset": [0, 0]},
              "components": [{"type": "ClipRect"}, {"type": "Image", "sprite": "UI_DOT", "color": "#FFFFFF01"}],
              "children": [{
                "name": "content",
                "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "sizeOffset": [720, 3000]}
              }]
            }]
          }]
        })");
        Engine::UiRect* front = UIViewRoot::Instance() ? UIViewRoot::Instance()->FrontRoot() : nullptr;
        canvas = front;
        root = front ? Engine::Ctx().templates->SpawnJson(host, front->GetNode(), "shop test host") : nullptr;
        if (!root) return;
        list = root->Find("list")->Get<Engine::ScrollView>();
        content = root->Find("list/viewport/content")->Get<Engine::UiRect>();
        ZEventSystem::Regist(ZEventType::LayoutShopGroup, this,
                             ZeventHandler::For(this, [this](const EventArgs&) {
                                 ++layouts;
                                 Stack();
                             }));
    }
    ~ShopHost() override {
        ZEventSystem::Unregist(ZEventType::LayoutShopGroup, this);
        if (root) root->Destroy();
    }
    ShopHost(const ShopHost&) = delete;
    ShopHost& operator=(const ShopHost&) = delete;

    bool Ready() const { return root && list && content; }

    // A widget from its template, initialised and bound to the group, stacked under the others.
    template <class W = IShopGroupWidget> W* Add(PrefabName name, ShopGroup* group) {
        Engine::Node* node = ResMgr::Instance()->Spawn(name, content->GetNode());
        IShopGroupWidget* widget = ShopWidgets::Of(node);
        if (!widget) return nullptr;
        widget->InitGroupWidget(list, canvas, this);
        widget->SetShopGroup(group);
        widgets.push_back(widget);
        Stack();
        return dynamic_cast<W*>(widget);
    }
    // The widgets one under the other, from the top of the list.
    void Stack() {
        float y = 0;
        for (IShopGroupWidget* widget : widgets) {
            if (!widget->IsShown()) continue;
            widget->SetGroupPosition({0, -y});
            y += widget->GetGroupHeight() + Gap;
        }
    }
    // Scrolls the list so that the widget's top is at the top of the view.
    void ScrollTo(IShopGroupWidget* widget) {
        if (content && widget) content->SetAnchorPos({0, -widget->GetGroupPosition().y});
    }

    void OnLackOfProp(PropType prop, int amount) override { lacks.emplace_back(prop, amount); }

    std::vector<std::pair<PropType, int>> lacks;
    int layouts = 0;
    Engine::Node* root = nullptr;
    Engine::ScrollView* list = nullptr;
    Engine::UiRect* content = nullptr;
    Engine::UiRect* canvas = nullptr;
    std::vector<IShopGroupWidget*> widgets;
};

// The middle of a node's rect on the screen (pixels, y up).
inline bool MiddleOf(Engine::Node* node, Engine::Vec2& at) {
    Engine::UiRect* rect = node ? node->Get<Engine::UiRect>() : nullptr;
    if (!rect || !GameUtil::ScreenPointOf(rect, at)) return false;
    at += (Engine::Vec2{0.5f, 0.5f} - rect->Pivot()) * rect->Size();
    return true;
}

} // namespace Game::Testing
