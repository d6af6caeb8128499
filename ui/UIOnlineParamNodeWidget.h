#pragma once
// One row of the testers' screen's online parameter tab: a parameter document's name, its remote text and its
// local test override (the input the tester types into).
#include "engine/base/Signal.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string>
#include <string_view>

namespace Engine {
class ScrollView;
class TextInput;
} // namespace Engine

namespace Game {

struct OnlineParamNodePaths {
    static constexpr std::string_view Name = "name_txt";
    static constexpr std::string_view Raw = "raw_input";
    static constexpr std::string_view Test = "test_input";
};

class UIOnlineParamNodeWidget : public Engine::Component {
public:
    // The list scrolls when a drag starts on the test input.
    void Init(Engine::ScrollView* scroll);
    // onEdit (may be empty) runs with the text at each end of an edit of the test input; it replaces the one
    // given before.
    void Set(std::string_view name, std::string_view raw, std::string_view test,
             std::function<void(const std::string&)> onEdit);
    Engine::TextInput* TestInput();
    Engine::TextInput* RawInput();

    template <class V> void Fields(V&) {}

private:
    Engine::Subscription editSub;
};

} // namespace Game
