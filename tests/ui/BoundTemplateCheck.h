#pragma once
// The check that a template has every element its view binds: each bound path is there, with the component the
// binding names.
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "ui/UIBindings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace Game::Testing {

inline void ExpectBoundPaths(Engine::Templates& templates, const UIBoundTemplate& bound) {
    SCOPED_TRACE(std::string(bound.templateName));
    Engine::Node* root = templates.Prototype(bound.templateName);
    ASSERT_NE(root, nullptr);
    for (const UIBinding& b : bound.bindings) {
        SCOPED_TRACE(std::string(b.path));
        Engine::Node* node = root->Find(b.path);
        ASSERT_NE(node, nullptr);
        if (b.component.empty()) continue;
        bool found = false;
        const nlohmann::json data = templates.Serialize(node);
        for (const auto& c : data["components"])
            found = found || c.value("type", std::string()) == b.component;
        EXPECT_TRUE(found) << "no " << b.component;
    }
}

} // namespace Game::Testing
