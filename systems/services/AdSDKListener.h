#pragma once
// The component the native layer calls back, by its node's name and a method name with one text argument: the
// purchase flow's payments and restores, the native advert stages and the store's product information. It
// decodes each message and forwards it to the analytics side (AdFlowCalls: AnalyticsMgr); it keeps no state.
// Messages arrive through Ctx().messages, on the main thread between frames.
#include "core/Singleton.h"
#include "engine/platform/NativeReceiver.h"

#include <string>
#include <string_view>
#include <vector>

namespace Game {

// A purchase's success ("SkuName", "OrderID").
struct PayOverMsg {
    std::string skuName;
    std::string orderId;
    // A JSON object with a text "SkuName". An unreadable message counts as a failed payment, never a success.
    bool readable = false;
    // Members missing, of another type, or a text that is no JSON object: empty texts.
    static PayOverMsg Decode(std::string_view text);
};

// A purchase's failure ("Msg", "FailCode").
struct PayFailMsg {
    std::string msg;
    std::string failCode;
    static PayFailMsg Decode(std::string_view text);
};

class AdSDKListener : public ComponentSingleton<AdSDKListener, Engine::NativeReceiver> {
public:
    static constexpr std::string_view kNodeName = "AdSDKListener";
    // The localisation key of the notice shown for a failed payment or restore.
    static constexpr std::string_view PayErrorNotice = "PayErrorDesc";
    // The fail code of a success message that could not be read.
    static constexpr std::string_view UnreadableFailCode = "unreadable_message";

    // Every method name the listener answers, in the order of its table.
    static const std::vector<std::string>& Methods();

protected:
    void OnCreated() override;

private:
    void OnPayOver(const std::string& payload);
    void OnPayFailure(const std::string& payload, bool error);
    void OnRestoreOver(const std::string& payload);
    // False (after logging and reporting the failure) when the success message is unreadable.
    bool CheckReadable(const PayOverMsg& msg, std::string_view method, const std::string& payload);
};

} // namespace Game
