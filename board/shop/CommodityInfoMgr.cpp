/*
 * Turns a JSON product list into a map from commodity id to price texts and answers price lookups
 * from that map. The constructor loads the built-in text, and UpdateFromStore feeds the store's
 * text through the same LoadInfo, so both obey the same rules. LoadInfo checks the shape of the
 * whole array before it clears the map; after that, single entries can still be dropped. The
 * getters go through Find and fall back to fixed texts for an id without an entry.
 */
#include "board/shop/CommodityInfoMgr.h"

#include "core/Log.h"
#include "engine/app/Context.h"
#include "engine/io/Assets.h"
#include "engine/io/BuiltinText.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <vector>

namespace Game {

namespace {

// A price given as a JSON number fails here, because all three members must be strings. LoadInfo's
// get<std::string>() calls rely on this check; they throw on another type.
bool IsPriceEntry(const nlohmann::json& entry) {
    if (!entry.is_object()) return false;
    for (const char* member : {"productId", "price_currency_code", "price"}) {
        auto it = entry.find(member);
        if (it == entry.end() || !it->is_string()) return false;
    }
    return true;
}

} // namespace

CommodityInfoMgr::CommodityInfoMgr() {
    LoadDefault();
}

void CommodityInfoMgr::LoadDefault() {
    // Without a context or assets the map simply stays as it is, so a manager constructed that
    // early starts empty.
    if (!Engine::HasContext() || !Engine::Ctx().assets) return;
    if (Engine::Ctx().assets->FindText(DefaultResource) < 0) return;
    auto bytes = Engine::BuiltinText::Load(DefaultResource);
    if (!bytes) return;
    LoadInfo(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

bool CommodityInfoMgr::UpdateFromStore(std::string_view json) {
    return LoadInfo(json);
}

// Writes out only on success. " 0.99 " is trimmed and gives 0.99; "1,99" is refused because
// reading stops at the comma, before the end of the text.
bool CommodityInfoMgr::ParsePrice(std::string_view text, float& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (text.empty()) return false;
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    // from_chars also accepts "inf" and "nan", hence the test for a finite value.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool CommodityInfoMgr::LoadInfo(std::string_view json) {
    // With exceptions switched off, malformed text gives a discarded value, which is not an array
    // and so ends in the branch below.
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (!parsed.is_array()) {
        Log::Error("CommodityInfoMgr._loadInfo, the price information is not a JSON array; the prices stay");
        return false;
    }
    for (const nlohmann::json& entry : parsed) {
        if (!IsPriceEntry(entry)) {
            Log::Error("CommodityInfoMgr._loadInfo, an entry is not a product with texts productId, "
                       "price_currency_code and price; the prices stay");
            return false;
        }
    }
    // The old prices are gone from here on. An empty array therefore leaves no prices and still
    // returns true.
    infos.clear();
    for (const nlohmann::json& entry : parsed) {
        CommodityInfo info;
        info.productId = entry["productId"].get<std::string>();
        info.price_currency_code = entry["price_currency_code"].get<std::string>();
        info.price = entry["price"].get<std::string>();
        if (!ParsePrice(info.price, info.priceFloat)) {
            // One bad price costs only its own entry; the store's other prices still load.
            Log::Error("CommodityInfoMgr._loadInfo, invalid price {0} of productId {1}", info.price, info.productId);
            continue;
        }
        info.priceStr = info.price;
        const CommodityID id = GameUtil::GetProductByStoreId(info.productId);
        if (id == CommodityID::None) {
            Log::Warn("CommodityInfoMgr._loadInfo, invalid productId {0}", info.productId);
            continue;
        }
        // The first entry for an id wins; a later one is logged and skipped.
        if (infos.contains(id)) {
            Log::Warn("CommodityInfoMgr._loadInfo, dumplicate productid {0}", info.productId);
            continue;
        }
        infos.emplace(id, std::move(info));
    }
    return true;
}

// The pointer leads into the map, so it must not be kept across a load, which clears the map.
const CommodityInfo* CommodityInfoMgr::Find(CommodityID id) const {
    auto it = infos.find(id);
    return it == infos.end() ? nullptr : &it->second;
}

std::string CommodityInfoMgr::GetPrice(CommodityID id) const {
    const CommodityInfo* info = Find(id);
    return info ? info->priceStr : std::string("0");
}

std::string CommodityInfoMgr::GetCurrency(CommodityID id) const {
    const CommodityInfo* info = Find(id);
    return info ? info->price_currency_code : std::string();
}

std::string CommodityInfoMgr::GetDisplayPrice(CommodityID id) const {
    const CommodityInfo* info = Find(id);
    if (!info) return {};
    // Every currency shows its amount: "$ 0.99", "EUR 1.99".
    if (info->price_currency_code.empty()) return info->priceStr;
    return fmt::format("{0} {1}", info->price_currency_code, info->priceStr);
}

} // namespace Game
