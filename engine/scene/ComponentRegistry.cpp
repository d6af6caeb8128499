#include "engine/scene/ComponentRegistry.h"

#include "engine/base/Fail.h"
#include "engine/scene/ComponentRunner.h"
#include "engine/scene/Node.h"

#include <set>

namespace Engine {

const FieldInfo* ComponentType::Field(std::string_view fieldName) const {
    for (auto& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

ComponentType& ComponentType::EnumNames(std::string_view field, std::initializer_list<std::string_view> names) {
    for (auto& f : fields) {
        if (f.name != field) continue;
        if (f.kind != FieldKind::Enum) {
            Log::Error("ComponentRegistry: {}.{} is a {} field, not an enum; its names are ignored", name, field,
                       FieldKindName(f.kind));
            return *this;
        }
        f.enumNames.assign(names.begin(), names.end());
        return *this;
    }
    Log::Error("ComponentRegistry: {} has no field \"{}\" to name enum values for", name, field);
    return *this;
}

ComponentRegistry::ComponentRegistry() = default;
ComponentRegistry::~ComponentRegistry() = default;

ComponentType& ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    if (auto it = byName.find(type->name); it != byName.end()) {
        Log::Error("ComponentRegistry: type \"{}\" is registered twice; the first registration is kept", type->name);
        return *it->second;
    }
    if (auto it = byType.find(type->cppType); it != byType.end()) {
        Log::Error("ComponentRegistry: \"{}\" is the same C++ type as \"{}\"; the first registration is kept",
                   type->name, it->second->name);
        return *it->second;
    }
    std::set<std::string, std::less<>> seen;
    for (auto& f : type->fields) {
        if (f.name == "type" || f.name == "enabled") {
            Log::Error("ComponentRegistry: {} declares a field \"{}\", a name the template format keeps for itself",
                       type->name, f.name);
        }
        if (!seen.insert(f.name).second)
            Log::Error("ComponentRegistry: {} declares field \"{}\" twice", type->name, f.name);
    }
    ComponentType* raw = type.get();
    types.push_back(std::move(type));
    byName.emplace(raw->name, raw);
    byType.emplace(raw->cppType, raw);
    return *raw;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::TypeOf(const Component* c) const {
    if (!c) return nullptr;
    auto it = byType.find(std::type_index(typeid(*c)));
    return it == byType.end() ? nullptr : it->second;
}

std::string_view ComponentRegistry::TypeName(const Component* c) const {
    const ComponentType* t = TypeOf(c);
    return t ? std::string_view(t->name) : std::string_view();
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> out;
    for (auto& [n, t] : byName)
        out.push_back(n);
    return out;
}

Component* ComponentRegistry::Create(std::string_view name, Node* node) const {
    ENG_FAIL_IF_V(!node, nullptr, "ComponentRegistry.Create failed, no node for \"{}\"", name);
    const ComponentType* t = Find(name);
    ENG_FAIL_IF_V(!t, nullptr, "ComponentRegistry.Create failed, unknown component type \"{}\"", name);
    return node->AddComponent(t->make());
}

bool ComponentRegistry::Load(Component* c, const nlohmann::json& json, std::vector<std::string>& problems,
                             bool notify) const {
    ENG_FAIL_IF_V(!c, false, "ComponentRegistry.Load failed, no component");
    const ComponentType* t = TypeOf(c);
    if (!t) {
        problems.push_back(fmt::format("{}: not a registered component type", c->Describe()));
        return false;
    }
    std::size_t before = problems.size();
    FieldReader reader(t->name, t->fields, json, problems);
    if (json.is_object()) {
        t->read(*c, reader);
        if (auto it = json.find("enabled"); it != json.end()) {
            bool enabled = true;
            std::string error;
            if (FieldReader::Decode(*it, enabled, error)) {
                c->SetEnabled(enabled);
            } else {
                problems.push_back(fmt::format("{}.enabled: {}", t->name, error));
            }
        }
    }
    bool ok = reader.Finish() && problems.size() == before;
    if (notify) ComponentRunner::Call(c, &Component::OnFieldsLoaded);
    return ok;
}

nlohmann::json ComponentRegistry::Save(const Component* c, const FieldWriter::PathMapper* mapper) const {
    const ComponentType* t = TypeOf(c);
    if (!t) return nullptr;
    nlohmann::json out = nlohmann::json::object();
    FieldWriter writer(out, mapper);
    // Fields(v) is one list for loading and saving, so it takes a non-const object; the writer
    // only reads through it.
    t->write(const_cast<Component&>(*c), writer);
    out["type"] = t->name;
    if (!c->IsEnabled()) out["enabled"] = false;
    return out;
}

std::vector<NodePathField> ComponentRegistry::NodePaths(Component* c) const {
    const ComponentType* t = TypeOf(c);
    if (!t) return {};
    NodePathCollector collector;
    t->paths(*c, collector);
    return std::move(collector.paths);
}

} // namespace Engine
