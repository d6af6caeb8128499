#include "systems/services/desktop/SandboxStore.h"

#include "core/Log.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/platform/NativeMessages.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "systems/services/desktop/SandboxOverlay.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace Game {

namespace {

struct State {
    SandboxStore::TextOf name;
    SandboxStore::TextOf price;
    std::optional<bool> autoAnswer;
    int orders = 0;
    std::string product;
    Engine::Ref<Engine::Node> overlay;
    std::unique_ptr<Engine::Lifetime> life = std::make_unique<Engine::Lifetime>(); // the buttons; renewed by Reset
};

State& St() {
    static State state;
    return state;
}

void Post(std::string_view method, const nlohmann::json& payload) {
    Engine::Ctx().messages->Post(std::string(SandboxStore::ListenerName), std::string(method), payload.dump());
}

std::string TextFor(const SandboxStore::TextOf& hook, const std::string& id, std::string fallback) {
    std::string text;
    if (hook && Engine::SafeCall("SandboxStore", [&] { text = hook(id); })) return text;
    return fallback;
}

void CloseOverlay() {
    if (Engine::Node* node = St().overlay.Get()) node->Destroy();
    St().overlay.Reset();
    St().product.clear();
}

void Answer(const std::string& id, bool buy) {
    if (buy) {
        const std::string orderId = fmt::format("sandbox-{0}", ++St().orders);
        Log::Info("sandbox store: bought {0}, order {1}", id, orderId);
        Post("OnPayOver", {{"SkuName", id}, {"OrderID", orderId}});
    } else {
        Log::Info("sandbox store: purchase of {0} cancelled", id);
        Post("OnPayCancel", {{"Msg", "cancelled"}, {"FailCode", "user_cancel"}});
    }
}

void Decide(bool buy) {
    if (!St().overlay.Get()) return;
    const std::string id = St().product;
    CloseOverlay();
    Answer(id, buy);
}

} // namespace

void SandboxStore::StartPurchase(const std::string& storeProductId) {
    State& s = St();
    if (s.autoAnswer) {
        Answer(storeProductId, *s.autoAnswer);
        return;
    }
    if (IsShowing()) {
        Log::Warn("sandbox store: {0} refused, the purchase of {1} is still open", storeProductId, s.product);
        Post("OnPayError", {{"Msg", "another purchase is open"}, {"FailCode", "purchase_pending"}});
        return;
    }
    s.product = storeProductId;
    Engine::Node* root = SandboxOverlay::Create(std::string(OverlayName), *s.life, nullptr);
    s.overlay = root;
    SandboxOverlay::AddPanel(root, "Panel", {0, 0}, {560, 440});
    SandboxOverlay::AddLabel(root, "Title", "test purchase", {0, 160}, {520, 60}, 40);
    SandboxOverlay::AddLabel(root, "Product", TextFor(s.name, storeProductId, storeProductId), {0, 80}, {520, 60}, 32);
    SandboxOverlay::AddLabel(root, "Price", TextFor(s.price, storeProductId, {}), {0, 20}, {520, 50}, 32);
    SandboxOverlay::AddButton(root, "Buy", "Buy", {-130, -120}, {200, 80}, *s.life, [] { Decide(true); });
    SandboxOverlay::AddButton(root, "Cancel", "Cancel", {130, -120}, {200, 80}, *s.life, [] { Decide(false); });
}

void SandboxStore::SetProductText(TextOf name, TextOf price) {
    St().name = std::move(name);
    St().price = std::move(price);
}

const SandboxStore::TextOf& SandboxStore::GetProductName() {
    return St().name;
}

const SandboxStore::TextOf& SandboxStore::GetProductPrice() {
    return St().price;
}

void SandboxStore::SetAutoAnswer(std::optional<bool> answer) {
    St().autoAnswer = answer;
}

bool SandboxStore::IsShowing() {
    return St().overlay.Get() != nullptr;
}

const std::string& SandboxStore::ShowingProduct() {
    return St().product;
}

void SandboxStore::Reset() {
    if (Engine::HasContext()) CloseOverlay();
    State& s = St();
    s.name = nullptr;
    s.price = nullptr;
    s.autoAnswer.reset();
    s.orders = 0;
    s.product.clear();
    s.life = std::make_unique<Engine::Lifetime>();
}

} // namespace Game
