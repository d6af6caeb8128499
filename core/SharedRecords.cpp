/*
 * Fills and resets the shared reward, order and fly records, makes unique ids and caches shader
 * property ids. Records are obtained with Get, and their Dispose methods put the fields back to
 * neutral values. An OrderSnapshot owns its demands, giving them back through Release when emptied
 * and deleting those it still holds when destroyed.
 */
#include "core/SharedRecords.h"

#include "engine/canvas/UiRect.h"
#include "engine/render/Material.h"

#include <array>
#include <random>

namespace Game {

// Sets only the fields of its own kind, as do the two makers below; the rest rely on the values
// that Dispose leaves.
RewardItem* RewardItem::MakeProp(ResourceType res, int amount) {
    RewardItem* item = Get();
    item->kind = ShopProductType::Prop;
    item->resource = res;
    item->count = amount;
    return item;
}

RewardItem* RewardItem::MakeEntity(int id, int lv, int amount) {
    RewardItem* item = Get();
    item->kind = ShopProductType::Entity;
    item->entityId = id;
    item->level = lv;
    item->count = amount;
    return item;
}

RewardItem* RewardItem::MakePrivilege(Privilege* p, int amount) {
    RewardItem* item = Get();
    item->kind = ShopProductType::Privilege;
    item->privilege = p;
    item->count = amount;
    return item;
}

void RewardItem::Dispose() {
    // The pointer is dropped without a delete: the item does not own the privilege.
    privilege = nullptr;
    kind = ShopProductType::None;
    resource = ResourceType::None;
    entityId = level = count = 0;
}

OrderSnapshot::~OrderSnapshot() {
    for (OrderDemand* d : demands)
        delete d;
}

void OrderSnapshot::ReleaseDemands() {
    for (OrderDemand* d : demands)
        OrderDemand::Release(d);
    // Without this the destructor would delete demands that were already released.
    demands.clear();
}

// With a null order only the state changes, and the id and demands of the earlier fill stay.
void OrderSnapshot::Fill(const OrderSnapshotSource* order, OrderState orderState) {
    if (order != nullptr) {
        ReleaseDemands();
        orderId = order->id;
        for (const auto& source : order->demands) {
            OrderDemand* d = OrderDemand::Get();
            d->id = source.id;
            d->level = source.level;
            d->count = source.count;
            demands.push_back(d);
        }
    }
    state = orderState;
}

void OrderSnapshot::Dispose() {
    ReleaseDemands();
    orderId = 0;
    state = OrderState::UnFinish;
}

void DemandSlot::Dispose() {
    entityId = level = count = 0;
    rect.Reset();
}

void FlyItem::Dispose() {
    entityId = level = 0;
    position = Engine::Vec2{};
}

std::string NewUniqueText() {
    // Seeded from the device, never from the game's seeded random: ids stay unique across runs.
    static std::mt19937_64 engine = [] {
        std::random_device device;
        // Eight device values are mixed, as a single 32-bit seed would allow only about four
        // billion different sequences.
        std::seed_seq seq{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seq);
    }();
    std::array<unsigned char, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        // Two 64-bit draws fill the sixteen bytes, lowest byte first.
        const std::uint64_t v = engine();
        for (std::size_t k = 0; k < 8; ++k)
            bytes[i + k] = static_cast<unsigned char>(v >> (8 * k));
    }
    // The low half stays random: 0xAB becomes 0x4B.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before these bytes group the digits 8-4-4-4-12, giving 36 characters.
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(kHex[bytes[i] >> 4]);
        text.push_back(kHex[bytes[i] & 0x0F]);
    }
    return text;
}

namespace {
// The slot is the caller's static, passed by reference, so the name is looked up on first use and
// the id reused afterwards.
int Lookup(int& slot, const char* name) {
    if (slot == ShaderIds::kNotLookedUp) slot = Engine::Material::Property(name);
    return slot;
}
} // namespace

int ShaderIds::Color() {
    static int id = kNotLookedUp;
    return Lookup(id, "_Color");
}
int ShaderIds::FillAmount() {
    static int id = kNotLookedUp;
    return Lookup(id, "_FillAmount");
}
int ShaderIds::ShowColor() {
    static int id = kNotLookedUp;
    return Lookup(id, "_ShowColor");
}

} // namespace Game
