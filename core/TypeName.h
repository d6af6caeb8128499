#pragma once
// Readable type names for log lines.
#include <string>
#include <typeinfo>

namespace Game {

// The demangled name of a type ("Game::FrameTicker").
std::string DemangledName(const std::type_info& type);

template <class T> std::string TypeName() {
    return DemangledName(typeid(T));
}

} // namespace Game
