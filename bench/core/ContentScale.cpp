// bench_content: writes a content set N times larger than the compiled tables of the build, for the benchmarks.
//
//   bench_content SOURCE_DIR OUTPUT_DIR FACTOR
//
// Every list of the item, text, category, level and order tables is repeated FACTOR times: copy 0 is the table as
// shipped, copy k has fresh ids (item group and order ids + k * IdStride, player levels after the previous copy's,
// category keys with "_k") and its references (spawn entries, formulas, order demands, rewards and conditions,
// translations, categories) point at copy k, so each copy has the shape of the shipped content. The board list and
// the boards keep their size; a table the tool does not know is copied as it is. The output is the same for the
// same input.
#include "core/config/MergeProtoUtils.h"
#include "proto/merge_config.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/reflection.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

constexpr int IdStride = 10000;

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// What copy k renames.
struct Copy {
    int k = 0;
    const std::set<int>* groupIds = nullptr; // item group ids of the shipped table
    int topLevel = 0;                        // highest player level of the shipped table

    int Item(int id) const { return groupIds->count(id) ? id + k * IdStride : id; }
    int Level(int level) const { return level + k * topLevel; }
    int Order(int id) const { return id + k * IdStride; }
    // An order condition's parameter (OrderConditionType: 1 level, 2 finished order, 3 and 5 an item).
    int Condition(int type, int param) const {
        switch (type) {
        case 1:
            return Level(param);
        case 2:
            return Order(param);
        case 3:
        case 5:
            return Item(param);
        default:
            return param;
        }
    }
    std::string Key(const std::string& key) const {
        return k == 0 || key.empty() ? key : key + "_" + std::to_string(k);
    }
};

// Points every item reference inside `message` (at any depth) at the items of the copy.
void RemapItems(Message& message, const Copy& copy) {
    if (copy.k == 0) return;
    if (auto* info = dynamic_cast<MergeProto::MergeSpawnInfoConfig*>(&message)) {
        info->set_id(copy.Item(info->id()));
    } else if (auto* formula = dynamic_cast<MergeProto::MergeFormulaConfig*>(&message)) {
        formula->set_id(copy.Item(formula->id()));
    } else if (auto* entity = dynamic_cast<MergeProto::MergeOrderEntity*>(&message)) {
        entity->set_id(copy.Item(entity->id()));
    } else if (auto* prop = dynamic_cast<MergeProto::MergePropConfig*>(&message)) {
        if (!prop->isprop()) prop->set_entityid(copy.Item(prop->entityid()));
    }
    const Reflection* reflection = message.GetReflection();
    std::vector<const FieldDescriptor*> fields;
    reflection->ListFields(message, &fields);
    for (const FieldDescriptor* field : fields) {
        if (field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) continue;
        if (field->is_repeated()) {
            for (int i = 0; i < reflection->FieldSize(message, field); ++i)
                RemapItems(*reflection->MutableRepeatedMessage(&message, field, i), copy);
        } else {
            RemapItems(*reflection->MutableMessage(&message, field), copy);
        }
    }
}

// Repeats the list `factor` times; `fresh` renames copy k of one element.
template <class T, class Fresh>
void Repeat(google::protobuf::RepeatedPtrField<T>& list, int factor, const Copy& base, Fresh fresh) {
    const google::protobuf::RepeatedPtrField<T> shipped = list;
    for (int k = 1; k < factor; ++k) {
        Copy copy = base;
        copy.k = k;
        for (const T& element : shipped) {
            T* added = list.Add();
            *added = element;
            RemapItems(*added, copy);
            fresh(*added, copy);
        }
    }
}

template <class T> std::optional<T> Parse(const std::string& bytes, const fs::path& path) {
    std::string error;
    auto table = Game::MergeProtoUtils::DeSerialize<T>(bytes, &error);
    if (!table) std::fprintf(stderr, "bench_content: %s does not decode (%s)\n", path.c_str(), error.c_str());
    return table;
}

// The scaled bytes of one table; none when it does not decode.
std::optional<std::string> Scale(const std::string& stem, const std::string& bytes, const fs::path& path, int factor,
                                 const Copy& base) {
    using namespace MergeProto;
    if (stem == "entity") {
        auto table = Parse<MergeEntityConfigGroupList>(bytes, path);
        if (!table) return std::nullopt;
        Repeat(*table->mutable_list(), factor, base, [](MergeEntityConfigGroup& group, const Copy& copy) {
            group.set_id(copy.Item(group.id()));
            group.set_category(copy.Key(group.category()));
            group.set_name(group.name() + " " + std::to_string(copy.k));
        });
        int next = table->serial();
        for (const auto& group : table->list())
            next = std::max(next, group.id() + 1);
        table->set_serial(next);
        return Game::MergeProtoUtils::Serialize(*table);
    }
    if (stem == "entity_lan") {
        auto table = Parse<MergeEntityLanguage>(bytes, path);
        if (!table) return std::nullopt;
        Repeat(*table->mutable_lans(), factor, base,
               [](MergeEntityLanguageNode& node, const Copy& copy) { node.set_entityid(copy.Item(node.entityid())); });
        return Game::MergeProtoUtils::Serialize(*table);
    }
    if (stem == "group_lan") {
        auto table = Parse<MergeGroupLanguage>(bytes, path);
        if (!table) return std::nullopt;
        Repeat(*table->mutable_groups(), factor, base,
               [](MergeGroupLanguageNode& node, const Copy& copy) { node.set_groupid(copy.Item(node.groupid())); });
        return Game::MergeProtoUtils::Serialize(*table);
    }
    if (stem == "category") {
        auto table = Parse<MergeGroupCategoryConfigList>(bytes, path);
        if (!table) return std::nullopt;
        Repeat(*table->mutable_list(), factor, base, [](MergeGroupCategoryConfig& category, const Copy& copy) {
            category.set_key(copy.Key(category.key()));
        });
        return Game::MergeProtoUtils::Serialize(*table);
    }
    if (stem == "category_lan") {
        auto table = Parse<MergeCategoryLanguage>(bytes, path);
        if (!table) return std::nullopt;
        Repeat(*table->mutable_lans(), factor, base,
               [](MergeCategoryLanguageNode& node, const Copy& copy) { node.set_key(copy.Key(node.key())); });
        return Game::MergeProtoUtils::Serialize(*table);
    }
    if (stem == "level") {
        auto table = Parse<MergeLevelsConfig>(bytes, path);
        if (!table) return std::nullopt;
        Repeat(*table->mutable_levels(), factor, base,
               [](MergeLevelConfig& level, const Copy& copy) { level.set_lv(copy.Level(level.lv())); });
        return Game::MergeProtoUtils::Serialize(*table);
    }
    if (stem.ends_with(".order")) {
        auto table = Parse<MergeOrderListConfig>(bytes, path);
        if (!table) return std::nullopt;
        Repeat(*table->mutable_orders(), factor, base, [](MergeOrderConfig& order, const Copy& copy) {
            order.set_id(copy.Order(order.id()));
            order.set_unlockparam(copy.Condition(order.unlocktype(), order.unlockparam()));
            order.set_activateparam(copy.Condition(order.activatetype(), order.activateparam()));
        });
        return Game::MergeProtoUtils::Serialize(*table);
    }
    return bytes; // boards, the board list and tables without lists to repeat
}

} // namespace

int main(int argc, char** argv) {
    int factor = 0;
    if (argc == 4) std::from_chars(argv[3], argv[3] + std::char_traits<char>::length(argv[3]), factor);
    if (argc != 4 || factor < 1) {
        std::fprintf(stderr, "usage: bench_content SOURCE_DIR OUTPUT_DIR FACTOR\n");
        return 2;
    }
    const fs::path source = argv[1];
    const fs::path output = argv[2];
    std::error_code ec;
    fs::create_directories(output, ec);

    std::set<int> groupIds;
    if (auto bytes = ReadFile(source / "entity.bytes")) {
        if (auto items = Parse<MergeProto::MergeEntityConfigGroupList>(*bytes, source / "entity.bytes"))
            for (const auto& group : items->list())
                groupIds.insert(group.id());
    }
    if (groupIds.empty() || *groupIds.rbegin() >= IdStride) {
        std::fprintf(stderr, "bench_content: no item table in %s, or ids past %d\n", source.c_str(), IdStride);
        return 1;
    }

    Copy base{0, &groupIds, 0};
    if (auto bytes = ReadFile(source / "level.bytes")) {
        if (auto levels = Parse<MergeProto::MergeLevelsConfig>(*bytes, source / "level.bytes"))
            for (const auto& level : levels->levels())
                base.topLevel = std::max(base.topLevel, level.lv());
    }

    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(source, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".bytes") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const auto bytes = ReadFile(path);
        const std::string stem = path.stem().string();
        const auto scaled = bytes ? Scale(stem, *bytes, path, factor, base) : std::nullopt;
        if (!scaled || !WriteFile(output / path.filename(), *scaled)) {
            std::fprintf(stderr, "bench_content: cannot scale %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
