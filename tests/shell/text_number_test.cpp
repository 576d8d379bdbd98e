/*
 * Checks AtoiSaturating against a table of texts: leading whitespace and a single sign are
 * accepted, reading stops at the first character that is no digit, and text without a leading
 * number gives 0.
 */
#include "shell/text_number.h"

#include <gtest/gtest.h>

#include <limits>

TEST(AtoiSaturating, ReadsLikeAtoiAndSaturatesBeyondInt) {
    constexpr int highest = std::numeric_limits<int>::max();
    constexpr int lowest = std::numeric_limits<int>::min();
    // The limits themselves read exactly; one past the top, 2147483648, gives 2147483647.
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"12abc", 12},
        {" -30", -30},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"+7", 7},
        {"\t\n 42", 42},
        {"12.7", 12},
        {"- 5", 0},
        {"--5", 0},
        {"2147483647", highest},
        {"-2147483648", lowest},
        {"2147483648", highest},
        {"99999999999999999999", highest},
        {"-99999999999999999999", lowest},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AtoiSaturating(c.text), c.value) << '"' << c.text << '"';
    }
}
