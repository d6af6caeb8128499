/*
 * Gives every prop change a numeric reason and a text for it. The enum overload of
 * PropMgr::AddProp turns the number into text through EnumName, and from there on only the text
 * travels, down to the comparison in CheckAttribution. The enumeration and the table therefore
 * have to be changed together.
 */
#pragma once
// Why a prop changes. Every grant and charge carries one; it travels on as its value name.
#include "core/EnumNames.h"

#include <cstdint>

namespace Game {

// Values run from 0 to 27 without a gap. A new reason needs a number of its own here and a row in
// the table below, because the number alone carries no text.
enum class PropChangeReason : std::int32_t {
    None = 0,
    Init = 1,
    ShopEnergy = 2,
    ShopEnergyBox = 3,
    ShopEntity = 4,
    ShopVideoEnergy = 5,
    RefreshShop = 6,
    BuyEnergy = 7,
    ClearCd = 8,
    UnlockBubble = 9,
    UnlockEntity = 10,
    UndoSellEntity = 11,
    BuyInventorySlot = 12,
    DailyTask = 13,
    SellEntity = 14,
    CompleteOrder = 15,
    ResourceEntity = 16,
    BookAward = 17,
    UnlockCloth = 18,
    StartTask = 19,
    EnergyGift = 20,
    VersionUpdate = 21,
    GrowUpActivity = 22,
    PayCd = 23,
    PopEnergy = 24,
    EndlessTresure = 25,
    UpgradeBuilding = 26,
    LevelUp = 27,
};

// Some texts are compared literally: CheckAttribution looks for "BuyEnergy" and "ShopEntity".
// Changing either string still compiles, but its attribution event would no longer be logged.
template <> struct EnumNames<PropChangeReason> {
    static constexpr EnumEntry<PropChangeReason> entries[] = {
        {PropChangeReason::None, "None"},
        {PropChangeReason::Init, "Init"},
        {PropChangeReason::ShopEnergy, "ShopEnergy"},
        {PropChangeReason::ShopEnergyBox, "ShopEnergyBox"},
        {PropChangeReason::ShopEntity, "ShopEntity"},
        {PropChangeReason::ShopVideoEnergy, "ShopVideoEnergy"},
        {PropChangeReason::RefreshShop, "RefreshShop"},
        {PropChangeReason::BuyEnergy, "BuyEnergy"},
        {PropChangeReason::ClearCd, "ClearCd"},
        {PropChangeReason::UnlockBubble, "UnlockBubble"},
        {PropChangeReason::UnlockEntity, "UnlockEntity"},
        {PropChangeReason::UndoSellEntity, "UndoSellEntity"},
        {PropChangeReason::BuyInventorySlot, "BuyInventorySlot"},
        {PropChangeReason::DailyTask, "DailyTask"},
        {PropChangeReason::SellEntity, "SellEntity"},
        {PropChangeReason::CompleteOrder, "CompleteOrder"},
        {PropChangeReason::ResourceEntity, "ResourceEntity"},
        {PropChangeReason::BookAward, "BookAward"},
        {PropChangeReason::UnlockCloth, "UnlockCloth"},
        {PropChangeReason::StartTask, "StartTask"},
        {PropChangeReason::EnergyGift, "EnergyGift"},
        {PropChangeReason::VersionUpdate, "VersionUpdate"},
        {PropChangeReason::GrowUpActivity, "GrowUpActivity"},
        {PropChangeReason::PayCd, "PayCd"},
        {PropChangeReason::PopEnergy, "PopEnergy"},
        {PropChangeReason::EndlessTresure, "EndlessTresure"},
        {PropChangeReason::UpgradeBuilding, "UpgradeBuilding"},
        {PropChangeReason::LevelUp, "LevelUp"},
    };
};

} // namespace Game
