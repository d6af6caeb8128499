#pragma once
// Designer fields. A component declares its fields once:
//
//   template <class V> void Fields(V& v) { v("IngoreClickIfDragged", ingoreClickIfDragged); v("sprite", sprite); }
//
// and the template system uses that one list to load, save and validate. Field types: bool, int,
// unsigned, float, std::string, enums (stored as their integer; a registration may also give value
// names), Color ("#RRGGBB[AA]"), Vec2 ([x, y]), Vec3 ([x, y, z]), Rect ([x, y, w, h]), Curve (a list
// of [time, value, inTangent, outTangent]), the references below (stored by name, resolved when
// loaded), and std::vector of any of these (a JSON list). "type" and "enabled" are not field names.
// Runtime caches are not fields. After the fields of a component are loaded, OnFieldsLoaded() runs.
#include "engine/base/Math.h"
#include "engine/scene/Ref.h"

#include <string>

namespace Engine {

class Node;

struct SpriteRef {
    std::string name;
    int id = -1; // AssetLists sprite id
    bool operator==(const SpriteRef& o) const { return name == o.name; }
};
struct TextureRef {
    std::string name;
    int id = -1;
    bool operator==(const TextureRef& o) const { return name == o.name; }
};
struct ClipRef {
    std::string name;
    int id = -1;
    bool operator==(const ClipRef& o) const { return name == o.name; }
};
struct FontRef {
    std::string name;
    int id = -1;
    bool operator==(const FontRef& o) const { return name == o.name; }
};
struct MaterialRef {
    std::string name;
    int id = -1;
    bool operator==(const MaterialRef& o) const { return name == o.name; }
};
// A path inside the same template, relative to the template's root; resolved at spawn.
struct NodePath {
    std::string path;
    Ref<Node> node;
    bool operator==(const NodePath& o) const { return path == o.path; }
};

} // namespace Engine
