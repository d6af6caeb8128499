/*
 * Fills one row from strings and reports edits of its test text. Child nodes are found by path at
 * each call, so no pointers to them are kept.
 */
#include "ui/UIOnlineParamNodeWidget.h"

#include "engine/canvas/Label.h"
#include "engine/canvas/TextInput.h"
#include "engine/scene/Node.h"
#include "ui/UIBindings.h"
#include "ui/ZEventListener.h"

namespace Game {

Engine::TextInput* UIOnlineParamNodeWidget::TestInput() {
    return UIBindings::FindAs<Engine::TextInput>(GetNode(), OnlineParamNodePaths::Test);
}

Engine::TextInput* UIOnlineParamNodeWidget::RawInput() {
    return UIBindings::FindAs<Engine::TextInput>(GetNode(), OnlineParamNodePaths::Raw);
}

void UIOnlineParamNodeWidget::Init(Engine::ScrollView* scroll) {
    Engine::Node* test = UIBindings::Find(GetNode(), OnlineParamNodePaths::Test);
    // Only the test input is wired here; the raw input gets no forwarding.
    ForwardDragToScroll(ZEventListener::Get(test), scroll);
}

void UIOnlineParamNodeWidget::Set(std::string_view name, std::string_view raw, std::string_view test,
                                  std::function<void(const std::string&)> onEdit) {
    if (auto* label = UIBindings::FindAs<Engine::Label>(GetNode(), OnlineParamNodePaths::Name)) label->SetText(name);
    if (Engine::TextInput* input = RawInput()) input->SetText(raw);
    Engine::TextInput* input = TestInput();
    if (!input) return;
    input->SetText(test);
    // Dropped even when the new onEdit is empty, so a row filled again no longer reports to its
    // former callback. The new connection is tied to this component's lifetime.
    editSub.Disconnect();
    if (onEdit) editSub = input->onEditEnd.Connect(Life().Token(), std::move(onEdit));
}

} // namespace Game
