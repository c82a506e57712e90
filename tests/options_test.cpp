/*
 * Checks hxm's command line parser through the global options it fills and the text it writes to
 * standard error. Each test hands its arguments to parse, which builds an argv, runs the parser
 * with standard error captured and returns both outcomes. The options point into that argv's
 * strings, so a test must look at them before it parses again. The last test compares the whole
 * usage text.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capturedstderr.h"
#include "scene/pens.h"
#include "state/options.h"

namespace {

struct ParseResult {
	int ok;
	std::string messages;
};

// Keeps the argument strings alive: Options refers into them.
std::vector<std::string> argumentStore;
// Pointers into argumentStore, closed by a null as in main's argv; valid until the next parse
// replaces the strings.
std::vector<char *> argumentVector;

// Puts the program name hxm in front of args, so callers list only what a user would type after
// it.
ParseResult parse(const std::vector<std::string> &args)
{
	argumentStore = { "hxm" };
	argumentStore.insert(argumentStore.end(), args.begin(), args.end());
	argumentVector.clear();
	// Pointers are taken only once the store is complete, since a later insertion could move the
	// strings. For an empty argument, &arg[0] is its terminating null, so it arrives as an empty
	// string.
	for (std::string &arg : argumentStore)
		argumentVector.push_back(&arg[0]);
	argumentVector.push_back(nullptr);
	CapturedStderr captured;
	// The count comes from the store and so leaves out the closing null.
	int ok = parseCommandLine(argumentStore.size(), argumentVector.data());
	return { ok, captured.text() };
}

// Makes an unset field printable and keeps it distinct from one set to the empty string.
std::string text(const char *field) { return field ? field : "(none)"; }

struct FailureCase {
	std::vector<std::string> args;
	std::string message;
};

// The first two cases lack a data file and fail silently. The others show that options are neither
// abbreviated (-dis, -b) nor extended when they take no value (-bwx, -px), and that parsing stops
// at the first error: a.dat -x b.dat reports -x, not the second file.
TEST(CommandLine, FailuresWriteAtMostOneMessage)
{
	const FailureCase cases[] = {
		{ {}, "" },
		{ { "-p", "-bw" }, "" },
		{ { "-dis", "host:0", "map.dat" }, "hxm: Unrecognized flag '-dis'\n" },
		{ { "-bwx", "map.dat" }, "hxm: Unrecognized flag '-bwx'\n" },
		{ { "-px", "map.dat" }, "hxm: Unrecognized flag '-px'\n" },
		{ { "-b", "map.dat" }, "hxm: Unrecognized flag '-b'\n" },
		{ { "-f", "map.dat" }, "hxm: Unrecognized flag '-f'\n" },
		{ { "-FG", "map.dat" }, "hxm: Unrecognized flag '-FG'\n" },
		{ { "--p", "map.dat" }, "hxm: Unrecognized flag '--p'\n" },
		{ { "-h", "map.dat" }, "hxm: Unrecognized flag '-h'\n" },
		{ { "-help", "map.dat" }, "hxm: Unrecognized flag '-help'\n" },
		{ { "-a", "map.dat" }, "hxm: Unrecognized flag '-a'\n" },
		{ { "-fx", "map.dat" }, "hxm: Unrecognized flag '-fx'\n" },
		{ { "map.dat", "-fn" }, "hxm: No parameter supplied for argument '-fn'\n" },
		{ { "map.dat", "-display" }, "hxm: No parameter supplied for argument '-display'\n" },
		{ { "a.dat", "b.dat" }, "hxm: No support for multiple data files (a.dat and b.dat)\n" },
		{ { "-", "a.dat" }, "hxm: No support for multiple data files (- and a.dat)\n" },
		{ { "a.dat", "-x", "b.dat" }, "hxm: Unrecognized flag '-x'\n" },
	};
	for (const FailureCase &c : cases) {
		ParseResult result = parse(c.args);
		EXPECT_EQ(result.ok, 0) << testing::PrintToString(c.args);
		EXPECT_EQ(result.messages, c.message) << testing::PrintToString(c.args);
	}
}

TEST(CommandLine, ValuesAttachedDetachedAndConsumed)
{
	// An option without an attached value takes the next argument whatever it looks like, so -p
	// becomes the colour here and printOnly stays 0.
	ASSERT_TRUE(parse({ "-fg", "-p", "map.dat" }).ok);
	EXPECT_EQ(text(options.colors[foreground]), "-p");
	EXPECT_EQ(options.printOnly, 0);
	EXPECT_EQ(text(options.dataPath), "map.dat");

	ASSERT_TRUE(parse({ "-fgred", "-acyellow", "map.dat" }).ok);
	EXPECT_EQ(text(options.colors[foreground]), "red");
	EXPECT_EQ(text(options.colors[amberZone]), "yellow");

	ASSERT_TRUE(parse({ "-displayhost:0", "map.dat" }).ok);
	EXPECT_EQ(text(options.displayName), "host:0");
	ASSERT_TRUE(parse({ "-display", "host:0", "map.dat" }).ok);
	EXPECT_EQ(text(options.displayName), "host:0");

	// The lone dash is consumed as the display's value; were it also taken as a data file, map.dat
	// would be refused as a second one.
	ASSERT_TRUE(parse({ "-display", "-", "map.dat" }).ok);
	EXPECT_EQ(text(options.displayName), "-");
	EXPECT_EQ(text(options.dataPath), "map.dat");

	// A repeated option is no error, and its last value wins.
	ASSERT_TRUE(parse({ "-fn", "a", "-fn", "b", "map.dat" }).ok);
	EXPECT_EQ(text(options.normalFont), "b");
}

// Each value is a different letter, and the fields are listed in the order of the arguments. A
// value stored in the wrong field therefore breaks the alphabetical string, and a missing one
// shows up as (none). The second -bw checks that repeating a switch leaves it at 1.
TEST(CommandLine, EveryOptionSetsItsOwnField)
{
	ParseResult result = parse({ "-acA", "-bcB", "-bgC", "-bw", "-displayD", "-fbE", "-fgF",
	                             "-fnG", "-fsH", "-hcI", "-icJ", "-p", "-rcK", "-xcL", "-bw",
	                             "map.dat" });
	ASSERT_TRUE(result.ok);
	EXPECT_EQ(result.messages, "");
	const char *const fields[] = {
		options.colors[amberZone], options.colors[border], options.colors[background],
		options.displayName, options.boldFont, options.colors[foreground], options.normalFont,
		options.smallFont, options.colors[hex], options.colors[icon], options.colors[redZone],
		options.colors[xboat],
	};
	std::string got;
	for (const char *field : fields)
		got += text(field);
	EXPECT_EQ(got, "ABCDEFGHIJKL");
	EXPECT_EQ(options.blackAndWhite, 1);
	EXPECT_EQ(options.printOnly, 1);
	EXPECT_EQ(text(options.programName), "hxm");
}

// The colour options are one table with hxm-print's: hxm takes those marked
// for it, each into its own slot, attached or detached, and no other.
TEST(CommandLine, ColourOptionsOfTheSharedTable)
{
	for (const ColourOption &colour : colourOptions) {
		std::string option = colour.option;
		// With x attached, an option hxm does not take must be reported as the whole word, value
		// included.
		ParseResult result = parse({ option + "x", "map.dat" });
		if (!colour.inHxm) {
			EXPECT_EQ(result.ok, 0) << option;
			EXPECT_EQ(result.messages, "hxm: Unrecognized flag '" + option + "x'\n");
			continue;
		}
		ASSERT_TRUE(result.ok) << option;
		// Looks at every slot, not just the expected one, so a stray write or a colour left over
		// from the previous option is noticed too.
		for (int slot = 0; slot < paletteSlots; slot++)
			EXPECT_EQ(text(options.colors[slot]), slot == colour.slot ? "x" : "(none)") << option << " " << slot;
		ASSERT_TRUE(parse({ option, "y", "map.dat" }).ok);
		EXPECT_EQ(text(options.colors[colour.slot]), "y") << option;
	}
}

TEST(CommandLine, DataPathForms)
{
	ASSERT_TRUE(parse({ "-" }).ok);
	EXPECT_EQ(text(options.dataPath), "-");
	// An empty argument counts as a data path, unlike no argument at all, which fails.
	ASSERT_TRUE(parse({ "" }).ok);
	EXPECT_EQ(text(options.dataPath), "");

	// A fresh parse forgets what the previous one set.
	ASSERT_TRUE(parse({ "map.dat" }).ok);
	EXPECT_EQ(options.colors[foreground], nullptr);
	EXPECT_EQ(options.blackAndWhite, 0);
}

TEST(CommandLine, UsageTextIsExact)
{
	// Fails for want of a data file but still sets the program name. Its capture has ended by the
	// time the next one starts, so nothing it writes mixes with the usage text.
	parse({});
	CapturedStderr captured;
	printUsage();
	EXPECT_EQ(captured.text(),
	          "Usage: hxm [-p] [-display X_display] [-fn normal_font] [-fb bold_font]\n"
	          "\t[-bw] [-fs small_font] [-bg color] [-fg color] [-xc color]\n"
	          "\t[-bc color] [-rc color] [-ac color] [-hc color]\n"
	          "\t[-ic color] subsector_file\n"
	          "\n\t-display X_display\tspecifies an alternate display\n"
	          "\t-fn normal_font\t\tspecifies the font for most info\n"
	          "\t-fb bold_font\t\tspecifies the font for starport/high pop\n"
	          "\t-fs small_font\t\tspecifies the font for the UPP\n"
	          "\t-p\t\t\tindicates that a print file should be generated\n"
	          "\t-bw\t\t\tindicates that black & white should be used\n"
	          "\t-fg color\t\tspecifies the foreground color\n"
	          "\t-bg color\t\tspecifies the background color\n"
	          "\t-xc color\t\tspecifies the xboat route color\n"
	          "\t-bc color\t\tspecifies the sector border color\n"
	          "\t-rc color\t\tspecifies the color for red zones\n"
	          "\t-ac color\t\tspecifies the color of amber zones\n"
	          "\t-hc color\t\tspecifies the color for the hexes\n"
	          "\t-ic color\t\tspecifies the color for icons\n"
	          "\n\tsubsector_file\t\tspecifies the subsector data file\n"
	          "\t\t(\"-\" for standard input)\n");
}

} // namespace
