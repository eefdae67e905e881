/*
 * Pins down how a list of argument words turns into either options to run with or a text and an
 * exit status to end with. The tests send their words through one helper and look at the side of
 * the result that applies: options are present for a run, and absent for a refusal (status 2) and
 * for help or version (status 0). Tables of words cover the refusals. The usage text serves as
 * input too, so an option listed there with a value must be known to the parser. The tests share
 * no state and can run in any order.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {

// The words come without the program's name in front, so parse({}) is a run with no arguments at
// all. Taking the vector by value lets a test pass a braced list.
app::ParseResult parse(std::vector<std::string> arguments) { return app::parseCommandLine(arguments); }

TEST(CommandLine, DefaultsPlayTheCurrentFolderFullScreen) {
    const app::ParseResult result = parse({});
    // ASSERT rather than EXPECT: the lines below dereference options, which is empty when the
    // words are refused.
    ASSERT_TRUE(result.options);
    EXPECT_EQ(result.options->showDir, "");
    EXPECT_FALSE(result.options->windowed);
    EXPECT_FALSE(result.options->headless);
    EXPECT_EQ(result.options->width, 640);
    EXPECT_EQ(result.options->height, 480);
    // Zero can only be the default here, since the bad command lines below include "--frames 0".
    EXPECT_EQ(result.options->frameLimit, 0);
    EXPECT_EQ(result.options->samples, 8);
}

TEST(CommandLine, SamplesTakeNoneTwoFourOrEight) {
    for (int samples : {0, 2, 4, 8}) {
        // The element type is deduced from the first entry, which is why that one is spelled out
        // and the second can be a bare list. For 2 the entries are {"--samples", "2"} and
        // {"--samples=2"}.
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"--samples", std::to_string(samples)}, {"--samples=" + std::to_string(samples)}}) {
            const app::ParseResult result = parse(arguments);
            ASSERT_TRUE(result.options) << arguments[0];
            EXPECT_EQ(result.options->samples, samples);
        }
    }
}

TEST(CommandLine, EveryOptionIsRead) {
    // The values have to agree with each other as well: first frame 5 lies within the limit of 12,
    // whereas 10 with a limit of 9 is refused below. The capital letters of film.MKV check that
    // the extension is accepted in either case and the name kept as typed.
    const app::ParseResult result = parse({"--windowed", "--headless", "--mute", "--size", "800x600", "--frames",
                                           "12", "--fps", "29.97", "--capture", "out", "--from-frame", "5", "--overwrite", "--record",
                                           "film.MKV", "show"});
    ASSERT_TRUE(result.options);
    const app::Options& o = *result.options;
    EXPECT_TRUE(o.windowed && o.headless && o.mute);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.frameLimit, 12);
    EXPECT_DOUBLE_EQ(o.framesPerSecond, 29.97);
    EXPECT_EQ(o.captureDir, "out");
    EXPECT_EQ(o.firstFrame, 5);
    EXPECT_TRUE(o.overwrite);
    EXPECT_EQ(o.recordFile, "film.MKV");
    EXPECT_EQ(o.showDir, "show");
}

TEST(CommandLine, WatchIsReadAndListedInTheUsage) {
    EXPECT_FALSE(parse({"show"}).options->watch);
    const app::ParseResult result = parse({"--watch", "--windowed", "--fps", "30", "show"});
    ASSERT_TRUE(result.options);
    EXPECT_TRUE(result.options->watch);
    EXPECT_EQ(result.options->showDir, "show");
    // The two blanks in front are the indent of an option's own line, so a mention after a single
    // blank inside another option's text is not enough.
    EXPECT_NE(std::string(app::usageText()).find("  --watch "), std::string::npos);
}

// Recordings keep the rate in thousandths: the lowest rate they can hold and the highest taken.
TEST(CommandLine, FpsTakesTheRatesARecordingCanHold) {
    // 0.001 is exactly one thousandth and accepted, while 0.0009 falls below it. At the top 999999
    // passes and 1e6, the bound itself, does not.
    for (const char* rate : {"0.001", "999999"}) {
        const app::ParseResult result = parse({"--fps", rate});
        ASSERT_TRUE(result.options) << rate << ": " << result.output;
        EXPECT_DOUBLE_EQ(result.options->framesPerSecond, std::stod(rate));
    }
    for (const char* rate : {"1e-5", "0.0009", "1e6"})
        EXPECT_NE(parse({"--fps", rate}).output.find("--fps needs a number of frames per second from 0.001 to below 1000000"),
                  std::string::npos)
            << rate;
}

TEST(CommandLine, ValuesAlsoComeAfterAnEqualsSign) {
    // Only the first equals sign divides name from value: "--capture=a=b" gives the folder "a=b".
    const app::ParseResult joined =
        parse({"--size=800x600", "--frames=12", "--fps=29.97", "--capture=a=b", "--from-frame=3", "--record=a.webm", "show"});
    ASSERT_TRUE(joined.options);
    const app::Options& o = *joined.options;
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.frameLimit, 12);
    EXPECT_DOUBLE_EQ(o.framesPerSecond, 29.97);
    EXPECT_EQ(o.captureDir, "a=b");
    EXPECT_EQ(o.firstFrame, 3);
    EXPECT_EQ(o.recordFile, "a.webm");
    EXPECT_EQ(o.showDir, "show");
}

// Every option the usage shows with a value, as "  --name VALUE  text", is
// known in the --name=VALUE form too (its value may still be refused).
TEST(CommandLine, EveryOptionWithAValueTakesTheEqualsForm) {
    // A flag's line, such as "  --name  text", does not match: after the name and one blank the
    // pattern wants a capital letter, and finds a second blank.
    const std::regex withValue("^  (--[a-z-]+) [A-Z][A-Za-z]* .*");
    std::istringstream usage(app::usageText());
    int options = 0;
    for (std::string line; std::getline(usage, line);) {
        std::smatch match;
        if (!std::regex_match(line, match, withValue)) continue;
        ++options;
        const app::ParseResult result = parse({match[1].str() + "=1"});
        // Only this complaint counts as a failure, because "1" suits some options and not others:
        // as a size it lacks the height.
        EXPECT_EQ(result.output.find("unknown option"), std::string::npos) << match[1] << ": " << result.output;
    }
    // Guards against a test that checks nothing: if the layout of the usage changed and no line
    // matched, the loop would pass without parsing a single option.
    EXPECT_GE(options, 5);
}

TEST(CommandLine, BadCommandLinesExitWithTwoTheComplaintAndWhereTheOptionsAre) {
    // Some rows are close to valid ones: "a.mkv/b" has its extension on a folder and not on the
    // file, "04" is a permitted number with a leading zero, {"a", "b"} names two shows, and
    // "--mute=1" gives a value to a flag.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"}, {"--size"}, {"--size", "800"}, {"--size", "0x600"}, {"--size", "800x600x"},
        {"--frames", "0"}, {"--frames", "x"}, {"--fps", "-1"}, {"--fps", "1e-5"}, {"--fps", "0.0009"}, {"--fps", "1e6"}, {"--capture"}, {"a", "b"},
        {"--from-frame", "0"}, {"--from-frame", "x"}, {"--from-frame"}, {"--from-frame", "10", "--frames", "9"},
        {"--size="}, {"--size=800"}, {"--capture="}, {"--mute=1"}, {"--windowed=yes"}, {"-x"},
        {"--record"}, {"--record", "film.avi"}, {"--record", "film"}, {"--record", "audio.wav"}, {"--record", "a.mkv/b"},
        {"--overwrite=yes"},
        {"--samples"}, {"--samples", "1"}, {"--samples", "3"}, {"--samples", "16"}, {"--samples", "-2"},
        {"--samples", "04"}, {"--samples", "x"}, {"--samples="},
        {"--watch=1"}, {"--watch", "--capture", "out"}, {"--watch", "--record", "a.mkv"}};
    for (const auto& arguments : bad) {
        const app::ParseResult result = parse(arguments);
        EXPECT_FALSE(result.options) << arguments[0];
        EXPECT_EQ(result.exitStatus, 2) << arguments[0];
        // One line of complaint, then the pointer to the usage, not the usage itself.
        const std::size_t firstEnd = result.output.find('\n');
        // Without a line end firstEnd would be npos, and firstEnd + 1 would wrap to 0, comparing
        // the whole output below.
        ASSERT_NE(firstEnd, std::string::npos) << arguments[0];
        // rfind with position 0 can only match at the start, so this is a test for the prefix.
        EXPECT_EQ(result.output.rfind("vkplayer: ", 0), 0u) << result.output;
        EXPECT_EQ(result.output.substr(firstEnd + 1), "Try 'vkplayer --help' for the options.\n") << arguments[0];
    }
}

// Motion blur averages frames of the show clock into files: without a file,
// without the clock, or with a shutter of nothing it is refused by name.
TEST(CommandLine, BlurNeedsAFileTheShowClockAndAShutterThatOpens) {
    // Each complaint is a fragment looked up in the output. The row with --watch breaks two rules,
    // as --watch with --record is refused on its own too, and pins that the message about --blur
    // is the one given. 0 and 1001 lie just outside the accepted 1 to 1000.
    const struct {
        std::vector<std::string> arguments;
        const char* complaint;
    } bad[] = {
        {{"--blur", "4"}, "--blur needs --record or --capture"},
        {{"--blur", "4", "--record", "a.mkv", "--watch"}, "--blur cannot be used with --watch"},
        {{"--blur", "4", "--capture", "out"}, "--blur needs the show clock: give --fps with --capture"},
        {{"--blur", "0", "--record", "a.mkv"}, "--blur needs a whole number of frames from 1 to 1000"},
        {{"--blur", "1001", "--record", "a.mkv"}, "--blur needs a whole number of frames from 1 to 1000"},
        {{"--blur", "2.5", "--record", "a.mkv"}, "--blur needs a whole number"},
        {{"--shutter", "0.5", "--record", "a.mkv"}, "--shutter needs --blur N above 1"},
        {{"--blur", "4", "--shutter", "0", "--record", "a.mkv"}, "--shutter needs a fraction above 0 and at most 1"},
        {{"--blur", "4", "--shutter", "1.5", "--record", "a.mkv"}, "--shutter needs a fraction above 0 and at most 1"},
    };
    for (const auto& c : bad) {
        const app::ParseResult result = parse(c.arguments);
        EXPECT_FALSE(result.options) << c.complaint;
        EXPECT_EQ(result.exitStatus, 2) << c.complaint;
        EXPECT_NE(result.output.find(c.complaint), std::string::npos) << result.output;
    }
    // No --fps here: a recording satisfies the need for the show clock by itself, while the
    // capture below has to give a rate.
    const app::ParseResult good = parse({"--record", "a.mkv", "--blur=8", "--shutter", "0.5"});
    ASSERT_TRUE(good.options) << good.output;
    EXPECT_EQ(good.options->blur, 8);
    EXPECT_EQ(good.options->shutter, 0.5);
    const app::ParseResult capture = parse({"--capture", "out", "--fps", "30", "--blur", "2"});
    ASSERT_TRUE(capture.options) << capture.output;
    EXPECT_EQ(capture.options->blur, 2);
    // The shutter was not given, so this is its default: open for the whole frame.
    EXPECT_EQ(capture.options->shutter, 1);
}

TEST(CommandLine, HelpAndVersionPrintAndExitWithZero) {
    // Help and version win over the other words, whether those come before them or name a show.
    // VK_VERSION is a string literal, joined to its neighbours when compiled.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--headless", "--help"}, app::usageText()},
        {{"-h"}, app::usageText()},
        {{"show", "--version"}, "vkplayer " VK_VERSION "\n"},
    };
    for (const auto& [arguments, output] : cases) {
        const app::ParseResult result = parse(arguments);
        // Options are absent here just as after a bad command line, so a caller tells the two
        // apart by the exit status.
        EXPECT_FALSE(result.options) << arguments.back();
        EXPECT_EQ(result.exitStatus, 0) << arguments.back();
        EXPECT_EQ(result.output, output);
    }
}

}  // namespace
