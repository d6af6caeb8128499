#pragma once
// Names of enumeration values, for texts that name them (sheets, store keys, logs). An enumeration takes
// part by specialising EnumNames:
//
//   template <> struct EnumNames<Fruit> {
//       static constexpr EnumEntry<Fruit> entries[] = {{Fruit::Apple, "Apple"}, {Fruit::Pear, "Pear"}};
//   };
#include <optional>
#include <string_view>
#include <type_traits>

namespace Game {

template <class E> struct EnumEntry {
    E value;
    std::string_view name;
};

template <class E> struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::entries;
};

// The value's name; empty when the enumeration does not define it.
template <NamedEnum E> constexpr std::string_view EnumName(E value) {
    for (const auto& entry : EnumNames<E>::entries)
        if (entry.value == value) return entry.name;
    return {};
}

// The value of that name (exact, case-sensitive).
template <NamedEnum E> constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& entry : EnumNames<E>::entries)
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

template <NamedEnum E> constexpr bool EnumDefines(E value) {
    for (const auto& entry : EnumNames<E>::entries)
        if (entry.value == value) return true;
    return false;
}

} // namespace Game
