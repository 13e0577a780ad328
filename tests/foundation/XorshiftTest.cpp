/*
 * Pins the number streams of Xorshift for fixed seeds and the orders that Utility::shuffle makes
 * from them. The seed alone decides the stream, so two generators can be compared draw by draw and
 * a seeded shuffle has one known result. Where the order is not fixed, the result is sorted first,
 * which shows that no element was lost or repeated.
 */
#include "util/Xorshift.h"
#include "util/Utility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace velmora;

namespace {

struct StreamCase {
    double seed;
    std::uint32_t current;
    std::uint32_t integers[3];
    double percents[3];
};

TEST(Xorshift, CheckValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each percent is the integer of the same draw modulo 10000, divided by 10000: 798384800 gives
    // 4800 and so 0.48. A NaN seed gives the stream of 0.
    const StreamCase cases[] = {
        {nan, 392440020u, {798384800u, 1591163764u, 323644182u}, {0.48, 0.3764, 0.4182}},
        {0, 392440020u, {798384800u, 1591163764u, 323644182u}, {0.48, 0.3764, 0.4182}},
        {3, 392442063u, {798390971u, 1591157615u, 323646221u}, {0.0971, 0.7615, 0.6221}},
        {-1, 392441644u, {798385496u, 1591164044u, 323644654u}, {0.5496, 0.4044, 0.4654}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        Xorshift ints(c.seed);
        EXPECT_EQ(ints.lastInteger(), c.current);
        for (auto expected : c.integers)
            EXPECT_EQ(ints.generateInteger(), expected);
        // Reading the last value does not draw a new one.
        EXPECT_EQ(ints.lastInteger(), c.integers[2]);
        Xorshift percents(c.seed);
        for (auto expected : c.percents)
            EXPECT_DOUBLE_EQ(percents.generatePercent(), expected);
        EXPECT_DOUBLE_EQ(percents.lastPercent(), c.percents[2]);
    }
}

TEST(Xorshift, SeedsAreTakenModulo32BitsAfterTruncation) {
    // All three come down to 3: 4294967299 less 2^32, 3.9 cut to 3, and the negative seed after
    // adding 2^32 five times.
    for (double seed : {4294967296.0 + 3, 3.9, 3.0 - 4294967296.0 * 5}) {
        Xorshift a(seed), b(3);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(a.generateInteger(), b.generateInteger()) << seed;
    }
    // Seeds that cannot be converted act as 0, defined rather than undefined.
    for (double seed :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 1e300}) {
        Xorshift a(seed), b(0);
        EXPECT_EQ(a.generateInteger(), b.generateInteger()) << seed;
    }
}

TEST(UtilityShuffle, CheckValuesWithSeededGenerator) {
    Xorshift three(3);
    // The order follows from swapping element i with the one at i plus the draw times the elements
    // left, rounded down. Draws 0.0971, 0.7615 and 0.6221 pick 0, 3 and 3: abcd, adcb, adbc.
    EXPECT_EQ(Utility::shuffle<std::string>({"a", "b", "c", "d"}, [&] { return three.generatePercent(); }),
              (std::vector<std::string>{"a", "d", "b", "c"}));
    Xorshift zero(0);
    EXPECT_EQ(
        Utility::shuffle<std::string>({"a", "b", "c", "d", "e"}, [&] { return zero.generatePercent(); }),
        (std::vector<std::string>{"c", "a", "d", "e", "b"}));
}

TEST(UtilityShuffle, DrawsOncePerElementAndLeavesInputAlone) {
    int draws = 0;
    const std::vector<int> empty;
    EXPECT_TRUE(Utility::shuffle(empty, [&] { return ++draws, 0.5; }).empty());
    EXPECT_EQ(draws, 0);

    const std::vector<int> five{1, 2, 3, 4, 5};
    auto out = Utility::shuffle(five, [&] { return ++draws, 0.0; });
    // The last element costs a draw too, though it has no choice left; skipping it would shift the
    // later values of a shared generator.
    EXPECT_EQ(draws, 5);
    EXPECT_EQ(out, five); // a generator of 0 keeps the order
    EXPECT_EQ(five, (std::vector<int>{1, 2, 3, 4, 5}));

    auto unseeded = Utility::shuffle(five);
    std::sort(unseeded.begin(), unseeded.end());
    EXPECT_EQ(unseeded, five);
}

TEST(UtilityShuffle, GeneratorOutsideUnitRangeStaysInsideTheList) {
    const std::vector<int> five{1, 2, 3, 4, 5};
    // Scaled to an index, 1.0 would point one past the end and -0.5 before the first element.
    for (double g : {1.0, 7.5, -0.5, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()}) {
        auto out = Utility::shuffle(five, [&] { return g; });
        std::sort(out.begin(), out.end());
        EXPECT_EQ(out, five) << g;
    }
}

} // namespace
