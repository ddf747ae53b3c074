/*
 * These tests feed argument lists to HostOptions::parse and check the options it fills in, the
 * error text it gives and the usage text. Parsing returns true on success; on refusal it returns
 * false and describes the first problem in the error string. Programs can add their own options
 * through ExtraOption entries, which point at variables that parsing writes to.
 */
#include "engine/host/HostOptions.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(HostOptions, ParsesEveryOptionInBothSpellings)
{
    for (const std::vector<std::string>& args : {
             std::vector<std::string>{"--headless", "--frames", "120", "--seed", "42", "--script", "-", "--resources",
                                      "/r", "--writable", "/w"},
             std::vector<std::string>{"--headless", "--frames=120", "--seed=42", "--script=-", "--resources=/r",
                                      "--writable=/w"},
             // Unique abbreviations, as getopt allows.
             std::vector<std::string>{"--head", "--fr=120", "--see", "42", "--scr", "-", "--res=/r", "--wr", "/w"},
         }) {
        // Fresh options for each spelling, so a value left from the previous round cannot hide one
        // that was not parsed.
        HostOptions o;
        std::string error;
        ASSERT_TRUE(HostOptions::parse(args, o, error)) << error;
        EXPECT_TRUE(o.headless);
        EXPECT_EQ(o.frames, 120);
        EXPECT_TRUE(o.seedGiven);
        EXPECT_EQ(o.seed, 42);
        EXPECT_EQ(o.scriptPath, "-");
        EXPECT_EQ(o.resourcesDir, "/r");
        EXPECT_EQ(o.writableDir, "/w");
    }

    HostOptions o;
    std::string error;
    ASSERT_TRUE(HostOptions::parse({}, o, error));
    EXPECT_FALSE(o.headless);
    // -1 stands for no frame count given. It cannot clash with user input, because the parser
    // refuses negative counts.
    EXPECT_EQ(o.frames, -1);
    EXPECT_FALSE(o.seedGiven);
    EXPECT_EQ(o.logLevel(), LogLevel::Info);
}

TEST(HostOptions, ShortOptionsVersionAndLogLevels)
{
    // Each -v raises the level one step from Info and each -q lowers it, within limits: three -v
    // still give Debug, "-qq" with "--quiet" makes three steps but stops at Error, and one of each
    // cancels out to Info.
    const struct {
        std::vector<std::string> args;
        LogLevel level;
    } cases[] = {
        {{"-v"}, LogLevel::Debug},
        {{"-vvv"}, LogLevel::Debug},
        {{"-q"}, LogLevel::Warning},
        {{"-qq", "--quiet"}, LogLevel::Error},
        {{"--verbose", "-q"}, LogLevel::Info},
    };
    for (const auto& c : cases) {
        HostOptions o;
        std::string error;
        ASSERT_TRUE(HostOptions::parse(c.args, o, error)) << error;
        EXPECT_EQ(o.logLevel(), c.level) << c.args.front();
    }
    HostOptions o;
    std::string error;
    ASSERT_TRUE(HostOptions::parse({"-h", "--version"}, o, error)) << error;
    EXPECT_TRUE(o.help);
    EXPECT_TRUE(o.version);
    // A second parse starts from scratch (getopt keeps state between calls).
    ASSERT_TRUE(HostOptions::parse({"--frames", "5"}, o, error)) << error;
    EXPECT_FALSE(o.help);
    EXPECT_EQ(o.frames, 5);
}

TEST(HostOptions, RejectsUnknownOptionsAndBadValues)
{
    // Messages are compared in full. "-3" is taken as the value of --frames and then refused, not
    // read as an option of its own. After "--" everything is a plain argument, so even
    // "--headless" is unexpected there. "--s" fits both --seed and --script, and the message lists
    // the candidates.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--fast"}, "unknown option '--fast'"},
        {{"--fast=1"}, "unknown option '--fast'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames="}, "--frames needs a value"},
        {{"--frames", "-3"}, "--frames needs a non-negative whole number, not '-3'"},
        {{"--frames", "12s"}, "--frames needs a non-negative whole number, not '12s'"},
        {{"--seed=x"}, "--seed needs a whole number, not 'x'"},
        {{"--headless", "--script"}, "--script needs a value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--headless", "play.txt"}, "unexpected argument 'play.txt'"},
        {{"--", "--headless"}, "unexpected argument '--headless'"},
        {{"--s", "1"}, "ambiguous option '--s' (--seed, --script)"},
    };
    for (const auto& c : cases) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(HostOptions::parse(c.args, o, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(HostOptions, ExtraOptionsAreParsedAndListedWithTheSaveFolder)
{
    std::string shot;
    bool bot = false;
    // An entry that takes a value sets valueName and value; a switch sets flag instead. The
    // pointers refer to the locals above, which must outlive the parse calls.
    std::vector<ExtraOption> extras(2);
    extras[0].name = "screenshot";
    extras[0].valueName = "FILE";
    extras[0].help = "write a picture";
    extras[0].value = &shot;
    extras[1].name = "bot";
    extras[1].help = "let the bot play";
    extras[1].flag = &bot;

    HostOptions o;
    std::string error;
    // A refused command line leaves the extras alone.
    EXPECT_FALSE(HostOptions::parse({"--screenshot=a.png", "--bot", "--nope"}, o, error, extras));
    EXPECT_EQ(shot, "");
    EXPECT_FALSE(bot);
    ASSERT_TRUE(HostOptions::parse({"--headless", "--screenshot=a.png", "--bot"}, o, error, extras)) << error;
    EXPECT_EQ(shot, "a.png");
    EXPECT_TRUE(bot);
    EXPECT_TRUE(o.headless);

    // The folder passed in appears as the default of --writable, and the extras are listed beside
    // the built-in options.
    const std::string usage = HostOptions::usage("/home/p/.local/share/ravelhold/", extras);
    for (const char* expected : {"--screenshot FILE", "write a picture", "--bot", "--writable DIR",
                                 "(default: /home/p/.local/share/ravelhold/)", "-v, --verbose", "--version"}) {
        EXPECT_NE(usage.find(expected), std::string::npos) << expected << "\n" << usage;
    }
}
