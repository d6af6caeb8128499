#pragma once
// Component types by name, for templates, scenes and clones.
//
// Each library registers its types explicitly from its RegisterComponents(ComponentRegistry&),
// which the app calls at start-up (no static self-registration):
//
//   registry.Register<Image>("Image").EnumNames("imageType", {"Simple", "Sliced", "Filled"});
//
// A registered type is default-constructible and declares its designer fields once with
// template <class V> void Fields(V& v) (see Fields.h); that list is used to load, save and validate.
// A component JSON object is {"type": "Image", "enabled": false?, <field>: <value>, ...}.
#include "engine/scene/Component.h"
#include "engine/scene/FieldInfo.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/FieldWriter.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine {

class Node;

// One registered type: its name, its fields and the functions that run its Fields list.
class ComponentType {
public:
    const std::string& Name() const { return name; }
    const std::vector<FieldInfo>& Fields() const { return fields; }
    const FieldInfo* Field(std::string_view fieldName) const;
    // Text names accepted (besides the integer) for an enum field, by value from 0.
    ComponentType& EnumNames(std::string_view field, std::initializer_list<std::string_view> names);

private:
    friend class ComponentRegistry;
    std::string name;
    std::type_index cppType{typeid(void)};
    std::vector<FieldInfo> fields;
    std::unique_ptr<Component> (*make)() = nullptr;
    void (*read)(Component&, FieldReader&) = nullptr;
    void (*write)(Component&, FieldWriter&) = nullptr;
    void (*paths)(Component&, NodePathCollector&) = nullptr;
};

class ComponentRegistry {
public:
    ComponentRegistry();
    ~ComponentRegistry();
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // Registers T under name. A name or C++ type registered twice is logged and the first kept.
    // One T is constructed and destroyed here, off any node, to list its fields.
    template <class T> ComponentType& Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "a registered type derives from Component");
        static_assert(std::is_default_constructible_v<T>, "a registered type is default-constructible");
        auto type = std::make_unique<ComponentType>();
        type->name = std::move(name);
        type->cppType = std::type_index(typeid(T));
        type->make = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        type->read = [](Component& c, FieldReader& v) { VisitFields(static_cast<T&>(c), v); };
        type->write = [](Component& c, FieldWriter& v) { VisitFields(static_cast<T&>(c), v); };
        type->paths = [](Component& c, NodePathCollector& v) { VisitFields(static_cast<T&>(c), v); };
        {
            T probe;
            FieldLister lister;
            VisitFields(probe, lister);
            type->fields = std::move(lister.fields);
        }
        return Add(std::move(type));
    }

    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    const ComponentType* Find(std::string_view name) const;
    // The registered type of a live component (by its exact C++ type), or null.
    const ComponentType* TypeOf(const Component* c) const;
    // Its registered name, or "" for a type that is not registered.
    std::string_view TypeName(const Component* c) const;
    std::vector<std::string> TypeNames() const;

    // Adds a default component of that type to node (its hooks run as for Node::Add). Unknown
    // names log an error and give null.
    Component* Create(std::string_view name, Node* node) const;
    // Writes the fields found in json into c; problems ("Image.sprite: unknown sprite \"x\"",
    // "Image: unknown field \"colour\"") are appended, not logged. "type" is ignored and "enabled"
    // sets Component::SetEnabled. Calls OnFieldsLoaded after unless notify is false (the template
    // builder calls it itself once node paths are resolved). Returns false if any problem was found.
    bool Load(Component* c, const nlohmann::json& json, std::vector<std::string>& problems, bool notify = true) const;
    // {"type": <name>, "enabled": false (only when disabled), <every field>}. Null for an
    // unregistered type. mapper rewrites node paths (see FieldWriter).
    nlohmann::json Save(const Component* c, const FieldWriter::PathMapper* mapper = nullptr) const;
    // Every NodePath field of c (list items included), in declaration order.
    std::vector<NodePathField> NodePaths(Component* c) const;

private:
    ComponentType& Add(std::unique_ptr<ComponentType> type);
    std::vector<std::unique_ptr<ComponentType>> types;
    std::map<std::string, ComponentType*, std::less<>> byName;
    std::map<std::type_index, ComponentType*> byType;
};

} // namespace Engine
