/*
 * Holds the non-template helpers of Utility: opening links, random picks for shuffle, and
 * conversion between numbers and text. The conversions do not depend on each other, but both treat
 * special values by hand, because the standard routines they call accept or print other forms.
 */
#include "util/Utility.h"

#include "runtime/Links.h"
#include "runtime/Trace.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace velmora {

void Utility::openLink(const std::string& url) {
    if (url.empty()) return;
    if (!rt::Links::openLink(url)) rt::Trace::warning("links", "Error occurred! Utility::openLink");
}

// For i = 2, n = 10 and g = 0.5 the offset is floor(8 * 0.5) = 4, so the result is 6. An i at or
// past n comes back unchanged.
std::size_t Utility::shuffleTarget(std::size_t i, std::size_t n, double g) {
    if (i >= n) return i;
    const double offset = std::floor(static_cast<double>(n - i) * g);
    // A generator outside [0, 1) (or NaN) must not index past the copy.
    if (!(offset > 0)) return i;
    // Compared as doubles before the cast, since converting a double too large for size_t is
    // undefined.
    if (offset >= static_cast<double>(n - 1 - i)) return n - 1;
    return i + static_cast<std::size_t>(offset);
}

double Utility::random() {
    // One engine for the whole run, seeded on the first call.
    static std::mt19937_64 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

std::optional<double> Utility::parseNumber(const std::string& text) {
    if (text.empty()) return 0.0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        i += 2;
        if (i == n) return std::nullopt;
        double v = 0;
        for (; i < n; ++i) {
            const char c = text[i];
            int d;
            if (isDigit(c))
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return std::nullopt;
            v = v * 16 + d;
        }
        return negative ? -v : v;
    }
    // The grammar is checked by hand first, because from_chars would also take "inf" and "nan".
    // "5." and ".5" pass, while "." has no digit and fails.
    const std::size_t start = i;
    std::size_t digits = 0;
    while (i < n && isDigit(text[i]))
        ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exp = 0;
        while (i < n && isDigit(text[i]))
            ++i, ++exp;
        if (exp == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data() + start, text.data() + n, v);
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves v untouched when out of range, so the exponent's sign picks the
        // result: "1e-999" gives 0 and "1e999" infinity.
        const auto e = text.find_first_of("eE", start);
        v = (e != std::string::npos && e + 1 < n && text[e + 1] == '-') ? 0.0 : HUGE_VAL;
    } else if (ec != std::errc() || end != text.data() + n) {
        return std::nullopt;
    }
    return negative ? -v : v;
}

std::string Utility::numberToText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Also catches negative zero, which would otherwise print as "-0".
    if (value == 0) return "0";
    char buf[40];
    if (std::trunc(value) == value && std::fabs(value) < 1e21) {
        std::snprintf(buf, sizeof buf, "%.0f", value);
        return buf;
    }
    // Tries ever more digits until the text reads back as the same double: 0.5 stops at one digit.
    // Seventeen are enough for any double.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    return buf;
}

} // namespace velmora
