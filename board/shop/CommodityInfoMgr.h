#pragma once
// The prices of the store's real-money products as the buy buttons show them. They start from the built-in text
// resource "DefaultCommodityInfo" and are replaced by the store's live product information when the native
// purchase layer reports it.
//
//   CommodityInfoMgr::Instance().UpdateFromStore(json);          // the store's product list
//   button->SetText(CommodityInfoMgr::Instance().GetDisplayPrice(PurchaseProductId::BuyDiamond1));   // "$ 1.99"
//
// Price information text: a JSON array of objects with the texts "productId", "price_currency_code" and "price".
// Prices are read the same way whatever the system's number format is. Main thread only.
#include "core/Singleton.h"
#include "ui/GameUtil.h"

#include <map>
#include <string>
#include <string_view>

namespace Game {

using CommodityID = PurchaseProductId;

struct CommodityInfo {
    std::string productId;
    std::string price_currency_code;
    std::string price;
    float priceFloat = 0;
    std::string priceStr;
};

class CommodityInfoMgr : public Singleton<CommodityInfoMgr> {
    friend class Singleton<CommodityInfoMgr>;

public:
    static constexpr std::string_view DefaultResource = "DefaultCommodityInfo";

    // Replaces the prices by the text's. A text that is not a JSON array of objects changes nothing (false).
    bool UpdateFromStore(std::string_view json);
    // "0" for a commodity without information.
    std::string GetPrice(CommodityID id) const;
    // Empty for a commodity without information.
    std::string GetCurrency(CommodityID id) const;
    // The currency text, a space and the amount: "$ 0.99", "EUR 1.99"; the amount alone without a currency.
    std::string GetDisplayPrice(CommodityID id) const;
    const CommodityInfo* Find(CommodityID id) const;
    std::size_t Count() const { return infos.size(); }
    // Loads the built-in default again (a restarted game, tests); nothing when the resource is missing.
    void LoadDefault();

    // "0.99" -> 0.99 regardless of the system's number locale; false for anything but a whole decimal number.
    static bool ParsePrice(std::string_view text, float& out);

private:
    CommodityInfoMgr();
    bool LoadInfo(std::string_view json);

    std::map<CommodityID, CommodityInfo> infos;
};

} // namespace Game
