/*
 * Turns calls into lines of text, so that a test can compare a whole sequence of them with one
 * vector equality. RecordingFlowCalls fills a table of callbacks that append to a vector the test
 * owns, while CallLineRecorder is a native class that appends to a vector of its own. The two
 * lists are separate, so the order between a flow call and a native call cannot be read from them.
 */
#pragma once
// Records every call the advert component and the native listener make into the analytics side, one line each.
#include "systems/services/AdFlowCalls.h"
#include "systems/services/NativeBridges.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace Game::Testing {

// The callbacks keep a pointer to out, so the vector must outlive each copy of the returned table.
inline AdFlowCalls RecordingFlowCalls(std::vector<std::string>& out) {
    AdFlowCalls c;
    auto* o = &out;
    c.paySuccess = [o](PurchaseProductId id, std::string_view order) {
        // The id is written as its number: id 1 with order GPA.1 gives "paySuccess 1 GPA.1", and
        // an empty order leaves a trailing space.
        o->push_back(fmt::format("paySuccess {0} {1}", static_cast<int>(id), order));
    };
    c.restoreSuccess = [o](PurchaseProductId id, std::string_view order) {
        o->push_back(fmt::format("restoreSuccess {0} {1}", static_cast<int>(id), order));
    };
    c.payCancel = [o](std::string_view code) { o->push_back(fmt::format("payCancel {0}", code)); };
    c.payError = [o](std::string_view code) { o->push_back(fmt::format("payError {0}", code)); };
    c.payFailed = [o](std::string_view code) { o->push_back(fmt::format("payFailed {0}", code)); };
    c.iapJson = [o](const std::string& json) { o->push_back("iapJson " + json); };
    c.videoStarted = [o](std::string_view network) { o->push_back(fmt::format("videoStarted {0}", network)); };
    c.videoRewarded = [o] { o->push_back("videoRewarded"); };
    c.videoClosed = [o] { o->push_back("videoClosed"); };
    c.videoClicked = [o] { o->push_back("videoClicked"); };
    c.interstitialShown = [o] { o->push_back("interstitialShown"); };
    c.interstitialShowFailed = [o] { o->push_back("interstitialShowFailed"); };
    c.interstitialHidden = [o] { o->push_back("interstitialHidden"); };
    c.interstitialClicked = [o] { o->push_back("interstitialClicked"); };
    c.adImpression = [o](const std::string& platform, const std::string& source, const std::string& format,
                         const std::string& unitName, const std::string& currency, double value) {
        o->push_back(
            fmt::format("adImpression {0} {1} {2} {3} {4} {5}", platform, source, format, unitName, currency, value));
    };
    return c;
}

// A native class that records its calls: "<method> <args separated by |>".
class CallLineRecorder : public NativeClass {
public:
    std::vector<std::string> calls;
    void Call(std::string_view method, const NativeArgs& args) override { calls.push_back(Line(method, args)); }
    // Records the call and answers with empty text, as CallInt answers 0, so a caller that reads
    // the result gets a fixed value.
    std::string CallText(std::string_view method, const NativeArgs& args) override {
        calls.push_back(Line(method, args));
        return {};
    }
    std::int32_t CallInt(std::string_view method, const NativeArgs& args) override {
        calls.push_back(Line(method, args));
        return 0;
    }

private:
    static std::string Line(std::string_view method, const NativeArgs& args) {
        std::string line(method);
        for (std::size_t i = 0; i < args.size(); ++i) {
            // A space goes before the first argument and a bar before each later one, so 0.25,
            // NetA, unit-x and an empty placement end in "0.25|NetA|unit-x|". Without arguments
            // the line is the bare method name.
            line += i == 0 ? " " : "|";
            std::visit([&line](const auto& v) { line += fmt::format("{0}", v); }, args[i]);
        }
        return line;
    }
};

} // namespace Game::Testing
