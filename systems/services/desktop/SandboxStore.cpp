/*
 * Stands in for a shop: a purchase opens a confirmation, and the player's choice is posted as a
 * message to the listener. StartPurchase leads through Show to a button, then through Decide to
 * Answer; a restore goes to AnswerRestore. Everything lives in one static State. Load must run
 * before the state is used, and Save follows each change to orders, owned products or the open
 * confirmation, so that a purchase cut off by the end of a run can be asked again.
 */
#include "systems/services/desktop/SandboxStore.h"

#include "core/Log.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/io/Files.h"
#include "engine/platform/NativeMessages.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "systems/services/desktop/SandboxOverlay.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace Game {

namespace {

struct State {
    SandboxStore::TextOf name;
    SandboxStore::TextOf price;
    std::optional<bool> autoAnswer;
    // Whether the state file has been read in this run.
    bool loaded = false;
    // The number last given out; the first order is sandbox-1.
    int orders = 0;
    // The order id of each product's last purchase, for its restore.
    std::map<std::string, std::string> owned;
    // The product the confirmation shows; empty when none.
    std::string product;
    // A confirmation still open when the last run ended, not yet shown again.
    std::string leftOpen;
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
    // An empty text returned by the hook is kept; the fallback serves only a missing hook or a
    // failed call.
    if (hook && Engine::SafeCall("SandboxStore", [&] { text = hook(id); })) return text;
    return fallback;
}

std::string StatePath() {
    // An empty path means there is nowhere to keep the state: Load and Save then do nothing, and
    // the store works from memory.
    if (!Engine::HasContext() || !Engine::Ctx().files || Engine::Ctx().files->Persistent().empty()) return {};
    return Engine::Ctx().files->Persistent() + std::string(SandboxStore::StateFileName);
}

// The order count and the open confirmation of the last run, once per run.
void Load() {
    State& s = St();
    if (s.loaded) return;
    // Set before reading, so a missing or broken file is not tried again and cannot overwrite
    // orders made since.
    s.loaded = true;
    const std::string path = StatePath();
    if (path.empty() || !Engine::Files::Exists(path)) return;
    const std::optional<std::string> text = Engine::Files::ReadText(path);
    // Parsing without exceptions: broken text gives a discarded value, which fails the object test
    // below just as an unreadable file does.
    const nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    auto orders = doc.is_object() ? doc.find("orders") : doc.end();
    if (!doc.is_object() || orders == doc.end() || !orders->is_number_integer()) {
        Log::Warn("sandbox store: {0} cannot be read; order numbers start again at 1", path);
        // Copied aside because the next Save writes over the original.
        if (text && Engine::Files::WriteText(path + ".bad", *text)) Log::Info("sandbox store: kept as {0}.bad", path);
        return;
    }
    s.orders = orders->get<int>();
    // Unlike the order count, the owned products and the open one may be missing; entries of the
    // wrong type are skipped.
    if (auto owned = doc.find("owned"); owned != doc.end() && owned->is_object())
        for (const auto& [sku, order] : owned->items())
            if (order.is_string()) s.owned[sku] = order.get<std::string>();
    if (auto open = doc.find("open"); open != doc.end() && open->is_string()) s.leftOpen = open->get<std::string>();
}

void Save() {
    const std::string path = StatePath();
    if (path.empty()) return;
    const State& s = St();
    // After one purchase of a product "a" the file holds
    // {"open":null,"orders":1,"owned":{"a":"sandbox-1"}}.
    nlohmann::json doc{{"orders", s.orders}, {"open", nullptr}, {"owned", s.owned}};
    // The product on screen comes first. One left open by the last run is written back until it is
    // asked again, so that a Save in between does not lose it.
    if (!s.product.empty())
        doc["open"] = s.product;
    else if (!s.leftOpen.empty())
        doc["open"] = s.leftOpen;
    Engine::Files::WriteText(path, doc.dump());
}

void CloseOverlay() {
    if (Engine::Node* node = St().overlay.Get()) node->Destroy();
    St().overlay.Reset();
    // Clearing the product here makes the next Save record that no confirmation is open.
    St().product.clear();
}

void Answer(const std::string& id, bool buy) {
    if (buy) {
        // With 4 orders so far this gives sandbox-5. Count and owner entry are saved before the
        // message goes out, so the game never hears of an order the store has not tried to record.
        const std::string orderId = fmt::format("sandbox-{0}", ++St().orders);
        St().owned[id] = orderId;
        Save();
        Log::Info("sandbox store: bought {0}, order {1}", id, orderId);
        Post("OnPayOver", {{"SkuName", id}, {"OrderID", orderId}});
    } else {
        // No order number is used up, but the file must still be written to drop the open
        // confirmation.
        Save();
        Log::Info("sandbox store: purchase of {0} cancelled", id);
        Post("OnPayCancel", {{"Msg", "cancelled"}, {"FailCode", "user_cancel"}});
    }
}

void AnswerRestore(const std::string& id) {
    State& s = St();
    auto it = s.owned.find(id);
    // An owned product gets its old order id back. An unknown one takes a new number and is owned
    // from then on: after 2 orders it is answered with sandbox-3, and with sandbox-3 again the
    // next time.
    const std::string orderId = it != s.owned.end() ? it->second : fmt::format("sandbox-{0}", ++s.orders);
    s.owned[id] = orderId;
    Save();
    Log::Info("sandbox store: {0} restored, order {1}", id, orderId);
    Post("OnRestoreOver", {{"SkuName", id}, {"OrderID", orderId}});
}

void Decide(bool buy) {
    // A second tap after the first has closed the overlay does nothing, so one confirmation gives
    // one answer.
    if (!St().overlay.Get()) return;
    // Copied before CloseOverlay, which clears it.
    const std::string id = St().product;
    CloseOverlay();
    Answer(id, buy);
}

void Show(const std::string& storeProductId) {
    State& s = St();
    s.product = storeProductId;
    // No backdrop handler: a tap beside the panel neither buys nor cancels.
    Engine::Node* root = SandboxOverlay::Create(std::string(SandboxStore::OverlayName), *s.life, nullptr);
    s.overlay = root;
    SandboxOverlay::AddPanel(root, "Panel", {0, 0}, {560, 540});
    SandboxOverlay::AddLabel(root, "Title", "test purchase", {0, 160}, {520, 60}, 40);
    SandboxOverlay::AddLabel(root, "Product", TextFor(s.name, storeProductId, storeProductId), {0, 80}, {520, 60}, 32);
    SandboxOverlay::AddLabel(root, "Price", TextFor(s.price, storeProductId, {}), {0, 20}, {520, 50}, 32);
    SandboxOverlay::AddButton(root, "Buy", "Buy", {-130, -120}, {200, 80}, *s.life, [] { Decide(true); });
    SandboxOverlay::AddButton(root, "Cancel", "Cancel", {130, -120}, {200, 80}, *s.life, [] { Decide(false); });
    // Ends the open purchase with the restore message alone; neither a payment nor a cancellation
    // is posted.
    SandboxOverlay::AddButton(root, "Restore", "Restore", {0, -215}, {460, 70}, *s.life, [] {
        if (!St().overlay.Get()) return;
        const std::string id = St().product;
        CloseOverlay();
        AnswerRestore(id);
    });
    // Written before the player can answer: a restart now asks again in the next run.
    Save();
}

} // namespace

void SandboxStore::StartPurchase(const std::string& storeProductId) {
    Load();
    State& s = St();
    // The older purchase goes first. If its confirmation opens, the new request is refused below
    // as pending; with an automatic answer both are answered, the older one before the new.
    if (!s.leftOpen.empty()) ResumeOpenPurchase();
    if (s.autoAnswer) {
        Answer(storeProductId, *s.autoAnswer);
        return;
    }
    if (IsShowing()) {
        Log::Warn("sandbox store: {0} refused, the purchase of {1} is still open", storeProductId, s.product);
        Post("OnPayError", {{"Msg", "another purchase is open"}, {"FailCode", "purchase_pending"}});
        return;
    }
    Show(storeProductId);
}

void SandboxStore::Restore(const std::string& storeProductId) {
    Load();
    // Only a confirmation for this very product is closed; one for another product stays open.
    if (St().product == storeProductId) CloseOverlay();
    AnswerRestore(storeProductId);
}

void SandboxStore::ResumeOpenPurchase() {
    Load();
    State& s = St();
    if (s.leftOpen.empty() || IsShowing()) return;
    // Taken out before it is answered, so it is asked once. Show makes it the current product, and
    // so Save goes on recording it as open.
    const std::string id = std::exchange(s.leftOpen, {});
    Log::Info("sandbox store: the purchase of {0} was still open when the game ended; it is asked again", id);
    if (s.autoAnswer)
        Answer(id, *s.autoAnswer);
    else
        Show(id);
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
    // Takes effect from the next purchase or resume; a confirmation already on screen still waits
    // for the player. Without a value the player is asked.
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
    // The state file is left alone, so the next Load reads it again as a new run would.
    s.loaded = false;
    s.orders = 0;
    s.owned.clear();
    s.product.clear();
    s.leftOpen.clear();
    // Replacing the lifetime ends the old one, and with it the tap handlers bound to it.
    s.life = std::make_unique<Engine::Lifetime>();
}

} // namespace Game
