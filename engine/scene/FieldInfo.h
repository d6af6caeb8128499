#pragma once
// What the template system knows about one designer field: its name and kind, taken from the
// component's Fields(v) list. FieldLister and NodePathCollector are the two visitors that only look
// at the list (the others are FieldReader and FieldWriter).
#include "engine/base/Math.h"
#include "engine/scene/Fields.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

enum class FieldKind {
    Bool,
    Int,
    Unsigned,
    Float,
    String,
    Enum,
    Color,
    Vec2,
    Vec3,
    Rect,
    Curve,
    Sprite,
    Texture,
    Clip,
    Font,
    Material,
    NodePath,
};

// Readable kind name for messages ("bool", "sprite", ...).
std::string_view FieldKindName(FieldKind kind);

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    bool list = false;                  // a std::vector of the kind (a JSON array)
    std::vector<std::string> enumNames; // Enum: accepted text names by value (optional)
};

template <class T> struct FieldKindOf {
    static_assert(std::is_enum_v<T>, "this field type is not supported by the template system");
    static constexpr FieldKind kind = FieldKind::Enum;
    static constexpr bool list = false;
};
#define ENG_FIELD_KIND(Type, Kind)                                                                                     \
    template <> struct FieldKindOf<Type> {                                                                             \
        static constexpr FieldKind kind = FieldKind::Kind;                                                             \
        static constexpr bool list = false;                                                                            \
    }
ENG_FIELD_KIND(bool, Bool);
ENG_FIELD_KIND(int, Int);
ENG_FIELD_KIND(unsigned, Unsigned);
ENG_FIELD_KIND(float, Float);
ENG_FIELD_KIND(std::string, String);
ENG_FIELD_KIND(Color, Color);
ENG_FIELD_KIND(Vec2, Vec2);
ENG_FIELD_KIND(Vec3, Vec3);
ENG_FIELD_KIND(Rect, Rect);
ENG_FIELD_KIND(Curve, Curve);
ENG_FIELD_KIND(SpriteRef, Sprite);
ENG_FIELD_KIND(TextureRef, Texture);
ENG_FIELD_KIND(ClipRef, Clip);
ENG_FIELD_KIND(FontRef, Font);
ENG_FIELD_KIND(MaterialRef, Material);
ENG_FIELD_KIND(NodePath, NodePath);
#undef ENG_FIELD_KIND
template <class T> struct FieldKindOf<std::vector<T>> {
    static_assert(!std::is_same_v<T, bool>, "use std::vector<int> for a list of flags");
    static constexpr FieldKind kind = FieldKindOf<T>::kind;
    static_assert(!FieldKindOf<T>::list, "lists of lists are not supported by the template system");
    static constexpr bool list = true;
};

// Runs a component's Fields(v) if it has one (a component without designer fields has none).
template <class T, class V> void VisitFields(T& component, V& visitor) {
    if constexpr (requires { component.Fields(visitor); }) component.Fields(visitor);
}

// Collects the field list.
class FieldLister {
public:
    template <class T> void operator()(std::string_view name, T&) {
        fields.push_back(FieldInfo{std::string(name), FieldKindOf<T>::kind, FieldKindOf<T>::list, {}});
    }
    std::vector<FieldInfo> fields;
};

// One NodePath of a component: the field's name ("targets[2]" for a list item) and the value.
struct NodePathField {
    std::string field;
    NodePath* path = nullptr;
};

// Collects every NodePath field (list items included) in declaration order.
class NodePathCollector {
public:
    template <class T> void operator()(std::string_view name, T& value) {
        if constexpr (std::is_same_v<T, NodePath>) {
            paths.push_back({std::string(name), &value});
        } else if constexpr (std::is_same_v<T, std::vector<NodePath>>) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                paths.push_back({std::string(name) + "[" + std::to_string(i) + "]", &value[i]});
            }
        }
    }
    std::vector<NodePathField> paths;
};

} // namespace Engine
