#include "engine/host/HostOptions.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(HostOptions, ParsesEveryOption)
{
    HostOptions o;
    std::string error;
    ASSERT_TRUE(HostOptions::parse({"--headless", "--frames", "120", "--seed", "42", "--script", "-", "--resources",
                                    "/r", "--writable", "/w"},
                                   o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.seed, 42);
    EXPECT_EQ(o.scriptPath, "-");
    EXPECT_EQ(o.resourcesDir, "/r");
    EXPECT_EQ(o.writableDir, "/w");

    ASSERT_TRUE(HostOptions::parse({}, o, error));
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.frames, -1);
    EXPECT_FALSE(o.seedGiven);
}

TEST(HostOptions, RejectsUnknownOptionsAndBadValues)
{
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--fast"}, "unknown option '--fast'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-3"}, "--frames needs a non-negative whole number, not '-3'"},
        {{"--frames", "12s"}, "--frames needs a non-negative whole number, not '12s'"},
        {{"--seed", "x"}, "--seed needs a whole number, not 'x'"},
        {{"--headless", "--script"}, "--script needs a value"},
    };
    for (const auto& c : cases) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(HostOptions::parse(c.args, o, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}
