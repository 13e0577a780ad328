#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmora {

namespace detail {
template <class T>
struct IsNullable : std::bool_constant<std::is_pointer_v<T> || std::is_member_pointer_v<T>> {};
template <class Sig> struct IsNullable<std::function<Sig>> : std::true_type {};

template <class F, class Tuple, std::size_t N> constexpr bool invocableWithPrefix() {
    return []<std::size_t... I>(std::index_sequence<I...>) {
        return std::is_invocable_v<F&, std::tuple_element_t<I, Tuple>&...>;
    }
    (std::make_index_sequence<N>{});
}

// The declared parameters of a callable, where its type tells them (not for generic lambdas).
template <class T, class = void> struct Signature : std::false_type {};
template <class R, class... P> struct Signature<R (*)(P...), void> : std::true_type {
    using Params = std::tuple<P...>;
};
template <class R, class C, class... P> struct Signature<R (C::*)(P...), void> : std::true_type {
    using Params = std::tuple<P...>;
};
template <class R, class C, class... P> struct Signature<R (C::*)(P...) const, void> : std::true_type {
    using Params = std::tuple<P...>;
};
template <class R, class C, class... P> struct Signature<R (C::*)(P...) noexcept, void> : std::true_type {
    using Params = std::tuple<P...>;
};
template <class R, class C, class... P>
struct Signature<R (C::*)(P...) const noexcept, void> : std::true_type {
    using Params = std::tuple<P...>;
};
template <class T>
struct Signature<T, std::enable_if_t<std::is_class_v<T>, std::void_t<decltype(&T::operator())>>>
    : Signature<decltype(&T::operator())> {};

// Calls f with exactly its declared parameters: the first of args, then null (value-initialised)
// for the missing ones, never the parameters' defaults.
template <class F, class Tuple> void callWithDeclared(F& f, Tuple& args) {
    using Params = typename Signature<std::decay_t<F>>::Params;
    constexpr std::size_t n = std::tuple_size_v<Params>;
    constexpr std::size_t given = std::tuple_size_v<Tuple> < n ? std::tuple_size_v<Tuple> : n;
    [&]<std::size_t... I, std::size_t... J>(std::index_sequence<I...>, std::index_sequence<J...>) {
        std::tuple<std::decay_t<std::tuple_element_t<given + J, Params>>...> missing{};
        std::invoke(f, std::get<I>(args)...,
                    static_cast<std::tuple_element_t<given + J, Params>>(std::get<J>(missing))...);
    }
    (std::make_index_sequence<given>{}, std::make_index_sequence<n - given>{});
}

// Calls f with the longest prefix of args it accepts.
template <std::size_t N, class F, class Tuple> void callWithPrefix(F& f, Tuple& args) {
    if constexpr (invocableWithPrefix<F, Tuple, N>()) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            std::invoke(f, std::get<I>(args)...);
        }
        (std::make_index_sequence<N>{});
    } else {
        static_assert(N > 0, "callback accepts none of the given arguments");
        if constexpr (N > 0) callWithPrefix<N - 1>(f, args);
    }
}
} // namespace detail

class Utility {
  public:
    // Calls a callback with exactly the parameters it declares: surplus arguments are dropped,
    // missing ones are null (not the defaults); a null callback is skipped.
    static void execute(const std::function<void()>& toCall) {
        if (toCall) toCall();
    }
    template <class F, class... Args> static void execute(F&& toCall, Args&&... args) {
        using D = std::decay_t<F>;
        if constexpr (std::is_same_v<D, std::nullptr_t>) {
            return;
        } else {
            if constexpr (detail::IsNullable<D>::value) {
                if (!toCall) return;
            }
            std::tuple<Args&...> tuple(args...);
            if constexpr (detail::Signature<D>::value)
                detail::callWithDeclared(toCall, tuple);
            else
                detail::callWithPrefix<sizeof...(Args)>(toCall, tuple);
        }
    }

    // The empty text does nothing; a refused link is logged and the game goes on.
    static void openLink(const std::string& url);

    // A shuffled copy: for each i in order, swaps i with i + int((n - i) * generator()). Exactly n draws.
    template <class T>
    static std::vector<T> shuffle(const std::vector<T>& array,
                                  const std::function<double()>& generator = {}) {
        std::vector<T> out(array);
        const std::size_t n = out.size();
        for (std::size_t i = 0; i < n; ++i) {
            const double g = generator ? generator() : random();
            const std::size_t j = shuffleTarget(i, n, g);
            if (j != i) std::swap(out[i], out[j]);
        }
        return out;
    }
    // i + int((n - i) * g), kept inside [i, n - 1] whatever the generator answers.
    static std::size_t shuffleTarget(std::size_t i, std::size_t n, double g);

    // Unseeded uniform random number in [0, 1).
    static double random();

    // Collection hint: nothing to collect in this runtime.
    static void runGC() {}

    // A text that reads as a number: optional sign, digits, fraction and exponent, or 0x hexadecimal;
    // the empty text reads as 0. None otherwise.
    static std::optional<double> parseNumber(const std::string& text);
    // A number written out as text: integers without a fraction, others in the shortest exact form.
    static std::string numberToText(double value);
};

} // namespace velmora
