#pragma once
// The desktop's local store. A purchase shows a small "test purchase" confirmation with the product's name and
// price; Buy answers with the store's success ("OnPayOver" with an order id "sandbox-<n>"), Cancel with the
// store's cancellation ("OnPayCancel"), Restore with the store's report that the product is owned already
// ("OnRestoreOver" with the order id of its earlier purchase here, or a new "sandbox-<n>" when there was none),
// all as native messages to the callback listener (AdSDKListener), so they arrive in a later frame as they would
// from a phone's store. The automatic answer (tests, the
// --store-answer switch) answers the same way without the confirmation.
//
// Like a phone's store it outlives the game: the order count and the open confirmation are kept in
// "sandbox_store.json" in the data folder (with the order id of each product bought, for its restore), so that
// order ids stay unique across runs and a confirmation still open
// when the game ended is asked again when the native SDK starts in the next run (ResumeOpenPurchase).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Game {

class SandboxStore {
public:
    using TextOf = std::function<std::string(const std::string& storeProductId)>;
    static constexpr std::string_view OverlayName = "SandboxStore";
    static constexpr std::string_view ListenerName = "AdSDKListener";
    static constexpr std::string_view StateFileName = "sandbox_store.json";

    // Starts a purchase of the store's product. While one is waiting for its answer, another is refused
    // ("OnPayError", fail code "purchase_pending"); so is one while the last run's open purchase is asked again.
    static void StartPurchase(const std::string& storeProductId);
    // The store reports the product as owned (a restore), as the confirmation's Restore button does; closes an
    // open confirmation of that product.
    static void Restore(const std::string& storeProductId);
    // Shows the confirmation that was open when the last run ended (or answers it automatically); nothing when
    // there was none.
    static void ResumeOpenPurchase();
    // The product's name and price as the confirmation shows them (app/ sets them). Unset: the id, no price.
    static void SetProductText(TextOf name, TextOf price);
    static const TextOf& GetProductName();
    static const TextOf& GetProductPrice();
    // true: every purchase is bought at once, false: cancelled at once, nullopt: the confirmation asks.
    static void SetAutoAnswer(std::optional<bool> answer);
    static bool IsShowing();
    // The product the confirmation shows (empty when none).
    static const std::string& ShowingProduct();
    // Forgets hooks, switch and any confirmation, as a new run would (tests); the state file is kept and read
    // again.
    static void Reset();

    SandboxStore() = delete;
};

} // namespace Game
