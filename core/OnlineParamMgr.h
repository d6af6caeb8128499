#pragma once
// The online parameters: the reader of the "player_layer_policy" document. It sorts the player into a
// layer by paying and playing behaviour and keeps, for that layer, the limits of interstitial adverts,
// the daily maxima of rewarded adverts and the bubble, parachute, shop-hint and energy-gift switches.
// Every value reads 0 or false until the first forced update. Main thread only; all members are static.
#include "core/EnumNames.h"
#include "core/Types.h"

#include <cstdint>
#include <map>

namespace Game {

class ParamDocumentStore;

enum class PlayerLayer : std::int32_t { free = 0, pre_pay = 1, less_pay = 2, mid_pay = 3, more_pay = 4 };

enum class InterstitialPlace : std::int32_t { shop = 0, main = 1, merge = 2, order = 3, building = 4 };

template <> struct EnumNames<PlayerLayer> {
    static constexpr EnumEntry<PlayerLayer> entries[] = {{PlayerLayer::free, "free"},
                                                         {PlayerLayer::pre_pay, "pre_pay"},
                                                         {PlayerLayer::less_pay, "less_pay"},
                                                         {PlayerLayer::mid_pay, "mid_pay"},
                                                         {PlayerLayer::more_pay, "more_pay"}};
};

template <> struct EnumNames<InterstitialPlace> {
    static constexpr EnumEntry<InterstitialPlace> entries[] = {{InterstitialPlace::shop, "shop"},
                                                               {InterstitialPlace::main, "main"},
                                                               {InterstitialPlace::merge, "merge"},
                                                               {InterstitialPlace::order, "order"},
                                                               {InterstitialPlace::building, "building"}};
};

template <> struct EnumNames<AdPlacement> {
    static constexpr EnumEntry<AdPlacement> entries[] = {{AdPlacement::None, "None"},
                                                         {AdPlacement::energy, "energy"},
                                                         {AdPlacement::blast, "blast"},
                                                         {AdPlacement::lesscd, "lesscd"},
                                                         {AdPlacement::openbox, "openbox"},
                                                         {AdPlacement::getwebbox, "getwebbox"},
                                                         {AdPlacement::getdiamond, "getdiamond"},
                                                         {AdPlacement::getentitybox, "getentitybox"},
                                                         {AdPlacement::replace, "replace"},
                                                         {AdPlacement::flashshop1, "flashshop1"},
                                                         {AdPlacement::flashshop2, "flashshop2"},
                                                         {AdPlacement::parachute, "parachute"},
                                                         {AdPlacement::energygift, "energygift"}};
};

class OnlineParamMgr {
public:
    // playerLayer = the stored CurPlayerLayer when it names a layer, else free. Does not read the policy.
    static void RestoreLayer();
    // Recomputes the layer; when it changed or force is set, stores its name and rereads the policy.
    static void UpdateLayer(bool force);
    static PlayerLayer ComputeLayer();

    static const std::map<InterstitialPlace, int>& InterstitialMax();
    static bool InterstitialEnabled();
    static int InterstitialLevel();
    static int InterstitialCd();
    static int ProtectAfterVideo();
    static int ProtectAfterPay();
    static const std::map<AdPlacement, int>& VideoMax();
    static int BubbleCalMax();
    static int BubbleRate();
    static int ParachuteRequestOrderTime();
    static int ParachuteAfterFirstEnter();
    static int ParachuteCd();
    static int ParachuteMaxTimes();
    static bool ShopHint();
    static bool PopEnergyGift();
    static PlayerLayer GetPlayerLayer();

    // Debug use.
    static void SetInterstitialEnabled(bool value);
    static void SetInterstitialLevel(int value);
    static void SetPlayerLayer(PlayerLayer value);

    // The store the policy is read from; nullptr (the default) is the game's store. The store must outlive its
    // use here (tests pass a store of their own and reset afterwards).
    static void UseDocumentStore(const ParamDocumentStore* store) { documentStore = store; }

    // Back to the state of a fresh process: free, every value 0 or false, empty maps, the game's store (tests).
    static void Reset();

private:
    static void ReadPolicy();

    static inline std::map<InterstitialPlace, int> interstitialMax;
    static inline bool interstitialEnabled = false;
    static inline int interstitialLevel = 0;
    static inline int interstitialCd = 0;
    static inline int protectAfterVideo = 0;
    static inline int protectAfterPay = 0;
    static inline std::map<AdPlacement, int> videoMax;
    static inline int bubbleCalMax = 0;
    static inline int bubbleRate = 0;
    static inline int parachuteRequestOrderTime = 0;
    static inline int parachuteAfterFirstEnter = 0;
    static inline int parachuteCd = 0;
    static inline int parachuteMaxTimes = 0;
    static inline bool shopHint = false;
    static inline bool popEnergyGift = false;
    static inline PlayerLayer playerLayer = PlayerLayer::free;
    static inline const ParamDocumentStore* documentStore = nullptr;
};

} // namespace Game
