/*
 * Checks the helpers for callbacks, number conversion and assertions. Utility::execute fits an
 * argument list to what the callback takes, dropping the surplus and filling gaps with empty
 * values. The number and Assert tests pin down edge cases, some of which plain C++ conversions
 * would leave undefined or answer differently.
 */
#include "util/Utility.h"
#include "util/Assert.h"
#include "util/MathUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

using namespace velmora;

namespace {

TEST(UtilityExecute, CallsWithAsManyArgumentsAsTheCallbackTakes) {
    // Calling an empty std::function directly would throw std::bad_function_call; execute just
    // returns.
    std::function<void(int)> none;
    Utility::execute(none, 1, 2, 3); // skipped
    Utility::execute(std::function<void()>{});
    Utility::execute(nullptr, 1);

    int calls = 0;
    Utility::execute([&] { ++calls; }, 1, "two", 3.0);
    EXPECT_EQ(calls, 1);

    int got = 0;
    Utility::execute([&](int v) { got = v; }, 7, "surplus");
    EXPECT_EQ(got, 7);

    std::string a, b;
    Utility::execute([&](const std::string& x, const std::string& y) { a = x, b = y; }, std::string("x"),
                     std::string("y"), 9);
    EXPECT_EQ(a + b, "xy");

    std::function<void(int)> held = [&](int v) { got = v * 2; };
    Utility::execute(held, 21);
    EXPECT_EQ(got, 42);
}

TEST(UtilityExecute, MissingArgumentsAreNullNotTheDefaults) {
    int first = 0;
    std::string second = "unset";
    Utility::execute([&](int a, std::string b) { first = a, second = b; }, 5);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, "");

    // A default argument belongs to the lambda's declaration, not to its type, so execute passes
    // false for the missing flag. received starts as true to make that visible.
    bool received = true;
    Utility::execute([&](bool flag = true) { received = flag; });
    EXPECT_FALSE(received);

    std::shared_ptr<int> pointer = std::make_shared<int>(1);
    std::function<void(const std::string&, std::shared_ptr<int>)> held = [&](const std::string& a,
                                                                             std::shared_ptr<int> p) {
        second = a;
        pointer = p;
    };
    Utility::execute(held, std::string("given"));
    EXPECT_EQ(second, "given");
    EXPECT_EQ(pointer, nullptr);

    int generic = 0;
    // A generic lambda has no fixed parameter type to inspect; it still gets one argument, and the
    // 4 is dropped.
    Utility::execute([&](auto v) { generic = v; }, 3, 4);
    EXPECT_EQ(generic, 3);
}

TEST(MathUtility, ClampAndIntegerConversion) {
    EXPECT_TRUE(std::isnan(MathUtility::clamp(std::nan(""), 0, 1)));
    // The bounds are in reverse order here: 5 lies under the first bound, 10, and that bound wins
    // over 0.
    EXPECT_EQ(MathUtility::clamp(5, 10, 0), 10);
    EXPECT_EQ(MathUtility::clamp(-1, 0, 1), 0);
    EXPECT_EQ(MathUtility::clamp(2, 0, 1), 1);

    EXPECT_EQ(MathUtility::toInt32(90.7), 90);
    EXPECT_EQ(MathUtility::toInt32(-90.7), -90);
    // Whole numbers wrap modulo 2^32: 4294967301 leaves 5, and 2147483648 lands on the lowest int,
    // written as a subtraction because the literal 2147483648 does not fit a 32-bit int.
    EXPECT_EQ(MathUtility::toInt32(4294967296.0 + 5), 5);
    EXPECT_EQ(MathUtility::toInt32(2147483648.0), -2147483647 - 1);
    EXPECT_EQ(MathUtility::toUint32(-1), 4294967295u);
    EXPECT_EQ(MathUtility::toInt32(std::nan("")), 0);
    EXPECT_EQ(MathUtility::toInt32(std::numeric_limits<double>::infinity()), 0);
}

TEST(UtilityNumbers, ParseAndWrite) {
    struct Case {
        const char* text;
        std::optional<double> number;
    };
    // An empty optional means the text is not a number. Empty text counts as 0 but a leading space
    // is refused, leading zeros stay decimal, and 1e400 overflows to infinity instead of failing.
    const Case cases[] = {
        {"", 0.0},   {"12", 12.0},   {"-3.5", -3.5}, {"+2", 2.0},         {"1e3", 1000.0}, {".5", 0.5},
        {"5.", 5.0}, {"0x1F", 31.0}, {"007", 7.0},   {"1e400", HUGE_VAL}, {"abc", {}},     {"1e", {}},
        {"0x", {}},  {"1.2.3", {}},  {"-", {}},      {" 1", {}},          {"NaN", {}},     {"Infinity", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utility::parseNumber(c.text), c.number) << c.text;

    EXPECT_EQ(Utility::numberToText(7), "7");
    EXPECT_EQ(Utility::numberToText(-12), "-12");
    EXPECT_EQ(Utility::numberToText(0.1), "0.1");
    EXPECT_EQ(Utility::numberToText(1.5e-7), "1.5e-07");
}

TEST(Assert, FailsOnFalsyValues) {
    EXPECT_THROW(Assert(false, "m"), AssertionError);
    EXPECT_THROW(Assert(0), AssertionError);
    // NaN converts to true in C++, so it needs a check of its own.
    EXPECT_THROW(Assert(std::nan("")), AssertionError);
    EXPECT_THROW(Assert(std::string()), AssertionError);
    EXPECT_THROW(Assert(static_cast<int*>(nullptr)), AssertionError);
    EXPECT_NO_THROW(Assert(1));
    EXPECT_NO_THROW(Assert(std::string("x")));
    try {
        Assert(false, "Platform is not correct.");
    } catch (const AssertionError& e) {
        EXPECT_STREQ(e.what(), "Platform is not correct.");
    }
}

} // namespace
