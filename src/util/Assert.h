#pragma once
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace velmora {

// Raised by Assert: marks a setup or programming error, never caught by the game.
class AssertionError : public std::runtime_error {
  public:
    explicit AssertionError(const std::string& message) : std::runtime_error(message) {}
};

namespace detail {
[[noreturn]] void assertionFailed(const std::string& message);

template <class T> bool truthy(const T& value) {
    if constexpr (std::is_same_v<T, bool>)
        return value;
    else if constexpr (std::is_floating_point_v<T>)
        return value != 0 && !std::isnan(value);
    else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
        return value != T{};
    else if constexpr (std::is_same_v<T, std::nullptr_t>)
        return false;
    else if constexpr (std::is_pointer_v<T>) {
        if constexpr (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>)
            return value && *value;
        else
            return value != nullptr;
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>)
        return !std::string_view(value).empty();
    else
        return static_cast<bool>(value); // smart pointers, optionals, callables
}
} // namespace detail

// Fails with `message` when value is false, 0, NaN, null or the empty text.
template <class T> void Assert(const T& value, const std::string& message = "") {
    if (!detail::truthy(value)) detail::assertionFailed(message);
}

} // namespace velmora
