#pragma once
// A dynamically typed value: the arguments of events and screens travel as arrays of these.
//
//   ZEventSystem::Dispatch(ZEventType::OnPropChange, Args(ResourceType::Money, 10, 25));
//   auto type = args.at(0).Get<ResourceType>();   // exact type, or a number converted
//   int amount = ArgAt<int>(args, 2, -1);         // -1 when missing or not a number
//
// Numbers (bool, integers, floats) and enumerations convert to one another through Get; any other
// type is answered only as itself.
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Game {

class Variant {
public:
    Variant() = default;
    Variant(const char* text) : value(std::string(text)) {} // NOLINT: implicit by design
    template <class T>
    requires(!std::is_same_v<std::decay_t<T>, Variant> && !std::is_array_v<std::remove_reference_t<T>>)
        Variant(T&& v) { // NOLINT: implicit by design
        using D = std::decay_t<T>;
        if constexpr (std::is_enum_v<D>) {
            value = Enum{static_cast<std::int64_t>(v), std::type_index(typeid(D))};
        } else {
            value = std::forward<T>(v);
        }
    }

    bool HasValue() const { return value.has_value(); }

    template <class T> bool Is() const {
        if constexpr (std::is_enum_v<T>) {
            const Enum* e = std::any_cast<Enum>(&value);
            return e != nullptr && e->type == std::type_index(typeid(T));
        } else {
            return value.type() == typeid(T);
        }
    }
    // A pointer to the value when it is exactly a T (not for enumerations: use Get).
    template <class T> const T* TryGet() const { return std::any_cast<T>(&value); }

    template <class T> T Get(T fallback = T{}) const {
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
            if (auto n = Number()) return static_cast<T>(*n);
            return fallback;
        } else {
            if (const T* p = TryGet<T>()) return *p;
            return fallback;
        }
    }
    // The value as a number when it is a number or an enumeration.
    std::optional<double> Number() const;

private:
    struct Enum {
        std::int64_t value;
        std::type_index type;
    };
    std::any value;
};

using EventArgs = std::vector<Variant>;

template <class... A> EventArgs Args(A&&... a) {
    EventArgs args;
    args.reserve(sizeof...(A));
    (args.emplace_back(std::forward<A>(a)), ...);
    return args;
}

// The argument at index as a T; fallback when it is missing or of another type.
template <class T> T ArgAt(const EventArgs& args, std::size_t index, T fallback = T{}) {
    if (index >= args.size()) return fallback;
    return args[index].Get<T>(std::move(fallback));
}

} // namespace Game
