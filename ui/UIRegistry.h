#pragma once
// The fixed table of every screen: its layer, its sorting order, whether it is shrunk to the safe area,
// darkens what lies behind it and goes on the back stack, and its template. A screen that is not in the
// table cannot be opened.
#include "gen/ResName.h"
#include "ui/UIId.h"

#include <cstdint>
#include <span>

namespace Game {

struct UIConfig {
    UIConfig(UIId id, std::int32_t layer, std::int32_t sort, bool hasSafeArea, bool hasBg, bool goBack,
             PrefabName resName)
        : id(id), layer(layer), sort(sort), hasSafeArea(hasSafeArea), hasBg(hasBg), goBack(goBack), resName(resName) {}

    UIId id;
    // 1 to 11: the sorting layer ("UI1".."UI10", "Overlay"), the parent canvas and the render layer of the
    // view, and whether it takes input of its own (layers above 6).
    std::int32_t layer;
    // The sorting order within the layer; views on even layers are shown with order 0.
    std::int32_t sort;
    bool hasSafeArea;
    bool hasBg;
    bool goBack;
    PrefabName resName;
};

class UIRegistry {
public:
    // The record of the screen; null for None, Map and any value outside the table, and for the testers'
    // screens (Debug, DebugInfo) unless the build has the development tools.
    static const UIConfig* Get(UIId uiid);
    // The same for a build with (devTools) or without the development tools.
    static const UIConfig* Get(UIId uiid, bool devTools);
    // Screens that only a build with the development tools has.
    static bool IsDevToolsScreen(UIId uiid) { return uiid == UIId::Debug || uiid == UIId::DebugInfo; }
    // The same under the name other screens use.
    static const UIConfig* GetConfig(UIId uiid) { return Get(uiid); }
    // Every record, in the order of the table (the testers' screens included).
    static std::span<const UIConfig> All();
};

} // namespace Game
