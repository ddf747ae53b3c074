#include "data/TextNumber.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Plain digits take a short way; everything else must still read as the
// leading number strtol finds, clamped to int.
TEST(TextNumber, LeadingIntReadsTheLeadingDecimalNumberClampedToInt)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"0", 0},
        {"12", 12},
        {"007", 7},
        {"123456789", 123456789},
        {"1234567890", 1234567890},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"-2147483649", INT_MIN},
        {"-5", -5},
        {"+3", 3},
        {" 7", 7},
        {"\t\n42", 42},
        {"12abc", 12},
        {"3.9", 3},
        {"1|2", 1},
        {"", 0},
        {"abc", 0},
        {"-", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(leadingInt(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(leadingInt(std::string(c.text)), c.value) << '"' << c.text << '"';
    }
}

} // namespace
