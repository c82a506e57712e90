/*
 * Turns the arguments into a PrintOptions and prints the usage, both from the one list of rows
 * that allOptions builds. parsePrintCommandLine hands each argument to takeArgument, which stores
 * it as the data path or looks up its row with findOption and writes through the member pointer
 * that the row holds. Values are kept as the text given, without a check of what they say.
 * writeUsage walks the same rows twice, for the synopsis and for the help lines, so an added row
 * shows up in both.
 */
#include "print/commandline.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "scene/pens.h"
#include "sector/text.h"

namespace {
// A switch sets `flag`; a value option fills `value`, or the colour slot
// `colour` when that is not noSlot.
struct OptionRow {
	const char *name;
	const char *argument;   // how the usage calls its value; none for a switch
	// Null in a row that has an argument. A row without one must set it, as takeArgument follows
	// it untested.
	bool PrintOptions::*flag;
	std::optional<std::string> PrintOptions::*value;
	// An index into PrintOptions::colours. Such a row has a null `value`, so this must be looked
	// at first, as valueOf does.
	int colour;
	const char *help;
};
}  // namespace

enum { noSlot = -1 };

// The colour options are scene/pens.h's, after -bw.
static const OptionRow optionTable[] = {
	{ "-o",  "output",          nullptr, &PrintOptions::output,     noSlot,     "specifies the output file, .pdf, .svg or .png" },
	{ "-r",  "dpi",             nullptr, &PrintOptions::resolution, noSlot,     "specifies the resolution of a PNG (96)" },
	{ "-P",  "page",            nullptr, &PrintOptions::page,       noSlot,     "a5-a0, letter, legal, tabloid, WxHmm or fit (a4)" },
	{ "-L",  nullptr,           &PrintOptions::landscape, nullptr,  noSlot,     "sets every page of a PDF in landscape" },
	{ "-s",  "letter",          nullptr, &PrintOptions::subsector,  noSlot,     "draws one subsector of a sector file, A to P" },
	{ "-q",  "quadrant",        nullptr, &PrintOptions::quadrant,   noSlot,     "draws a quadrant: alpha, beta, gamma or delta" },
	{ "-a",  nullptr,           &PrintOptions::atlas, nullptr,      noSlot,     "writes an atlas PDF: the sector, then A to P" },
	{ "-nL", nullptr,           &PrintOptions::noListings, nullptr, noSlot,     "leaves the listings of the worlds out of an atlas" },
	{ "-m",  "metadata",        nullptr, &PrintOptions::metadata,   noSlot,     "specifies a sector file's XML metadata" },
	{ "-t",  "name",            nullptr, &PrintOptions::sectorName, noSlot,     "names the sector (a folder's: its own name)" },
	{ "-S",  "style",           nullptr, &PrintOptions::style,      noSlot,     nullptr },
	{ "-n",  "numbering",       nullptr, &PrintOptions::numbering,  noSlot,     nullptr },
	{ "-bw", nullptr,           &PrintOptions::blackAndWhite, nullptr, noSlot, "indicates that black & white should be used" },
	{ "-A",  nullptr,           &PrintOptions::hideAllegiance, nullptr, noSlot, "hides the allegiances" },
	{ "-T",  nullptr,           &PrintOptions::hideTradeCodes, nullptr, noSlot, "hides the trade codes" },
	{ "-U",  nullptr,           &PrintOptions::hideUwp,        nullptr, noSlot, "hides the UWPs" },
	{ "-N",  nullptr,           &PrintOptions::hexNumbers,     nullptr, noSlot, "numbers every hex, also those without a world" },
	{ "-F",  nullptr,           &PrintOptions::fill,           nullptr, noSlot, "fills each polity's region with a tint of its colour" },
};

static const char dataArgument[] = "file";


std::string styleList(const char *last)
{
	char list[256];
	listStyles(last, list, sizeof list);
	return list;
}

std::string numberingList()
{
	std::string list;
	// The list is empty just before the first name, so " or " lands between names and not in
	// front.
	for (const NumberingName &row : numberingNames)
		list += (list.empty() ? "" : " or ") + std::string(row.name);
	return list;
}

// The help of the options whose values are names of a table.
static const char *helpOf(const OptionRow &row)
{
	// Static because the rows keep bare pointers into these strings, which must therefore live as
	// long as the rows and stay unchanged.
	static const std::string style = "draws in a style: " + styleList(" or ") + " (" + styles[0].name + ")",
	                         numbering = "numbers the hexes by " + numberingList() + ", not as the file does";
	return row.value == &PrintOptions::style ? style.c_str() : row.value == &PrintOptions::numbering ? numbering.c_str()
	                                                                                                 : row.help;
}

// The table with the colour options in their place.
static const std::vector<OptionRow> &allOptions()
{
	// Built on the first call and not changed after, so the row pointers that findOption returns
	// stay valid.
	static const std::vector<OptionRow> rows = [] {
		std::vector<OptionRow> all;
		for (const OptionRow &row : optionTable) {
			all.push_back(row);
			// Replaces the null help of -S and -n in the copied row, so that writeUsage has a text
			// for them.
			all.back().help = helpOf(row);
			if (row.flag == &PrintOptions::blackAndWhite)
				for (const ColourOption &colour : colourOptions)
					all.push_back({ colour.option, "color", nullptr, nullptr, colour.slot, colour.help });
		}
		return all;
	}();
	return rows;
}

// The row named exactly by `arg`, else the value option with the longest
// name that begins it (its value attached); nullptr when none.
static const OptionRow *findOption(const std::string &arg)
{
	const OptionRow *attached = nullptr;
	for (const OptionRow &row : allOptions()) {
		std::string name = row.name;
		// An exact name wins over a shorter option with a value attached: "-nL" is the switch, not
		// -n with the value "L". As the exact row may come later in the list, a row that merely
		// begins the argument doesn't end the search.
		if (arg == name)
			return &row;
		// Switches are passed over here, as nothing can be attached to them.
		if (row.argument && arg.compare(0, name.size(), name) == 0 &&
		    (!attached || name.size() > strlen(attached->name)))
			attached = &row;
	}
	return attached;
}

// Returns a reference for the caller to assign to, so an option given twice keeps its last value.
static std::optional<std::string> &valueOf(const OptionRow &row, PrintOptions *options)
{
	return row.colour == noSlot ? options->*row.value : options->colours[row.colour];
}

static bool takeDataPath(const char *arg, PrintOptions *options)
{
	// A second path is refused even when it equals the first.
	if (options->dataPath) {
		fprintf(stderr, "%s: No support for multiple data files (%s and %s)\n", options->programName.c_str(),
		        escapedControls(*options->dataPath).c_str(), escapedControls(arg).c_str());
		return false;
	}
	options->dataPath = arg;
	return true;
}

// One argument, or an option and the next argument as its value.
static bool takeArgument(int argc, char **argv, int *i, PrintOptions *options)
{
	std::string arg = argv[*i];
	// Tested before the table is searched. The remaining arguments are still parsed, so a bad one
	// after --help makes the whole command line fail.
	if (arg == "--help" || arg == "--version") {
		(arg == "--help" ? options->help : options->version) = true;
		return true;
	}
	// An empty argument and a lone "-" count as data paths; the test for empty comes first, before
	// the first character is looked at.
	if (arg.empty() || arg[0] != '-' || arg == "-")
		return takeDataPath(argv[*i], options);
	const OptionRow *row = findOption(arg);
	const char *program = options->programName.c_str();
	if (!row) {
		fprintf(stderr, "%s: Unrecognized flag '%s'\n", program, escapedControls(arg).c_str());
		return false;
	}
	if (!row->argument) {
		options->*row->flag = true;
		return true;
	}
	// "-r300" is longer than "-r", so the value is what follows the name, "300". For "-r" alone
	// the next argument is the value, and the increment of the caller's index keeps it from being
	// parsed again. That argument is taken whatever it looks like: "-o -bw" sets the output to
	// "-bw".
	if (arg.size() > strlen(row->name))
		valueOf(*row, options) = arg.substr(strlen(row->name));
	else if (*i + 1 < argc)
		valueOf(*row, options) = argv[++*i];
	else {
		fprintf(stderr, "%s: No parameter supplied for argument '%s'\n", program,
		        escapedControls(arg).c_str());
		return false;
	}
	return true;
}

// Earlier contents of `options` are discarded. After a false return they hold what was parsed up
// to the bad argument.
bool parsePrintCommandLine(int argc, char **argv, PrintOptions *options)
{
	*options = PrintOptions();
	options->programName = argc > 0 ? argv[0] : "hxm-print";
	for (int i = 1; i < argc; i++)
		if (!takeArgument(argc, argv, &i, options))
			return false;
	// Without --help or --version a data path is required; when it is missing, the result is false
	// and no message is written here.
	return options->help || options->version || options->dataPath.has_value();
}

// "[-o output]", "[-bw]".
static std::string synopsisOf(const OptionRow &row)
{
	return std::string("[") + row.name + (row.argument ? std::string(" ") + row.argument : "") + "]";
}

// In the layout of hxm's usage: the synopsis in lines of at most 72
// columns, the line of --help and --version, then one line for each option.
void writeUsage(const std::string &programName, FILE *out)
{
	std::string text = "Usage: " + programName;
	size_t lineStart = 0;
	for (const OptionRow &row : allOptions()) {
		std::string item = synopsisOf(row);
		// The 1 is the space before the item. With 63 columns used, an item of 8 makes exactly 72
		// and stays; with 64 it goes to a new line.
		if (text.size() - lineStart + item.size() + 1 > 72) {
			text += "\n\t";
			// The tab is one character but fills 8 columns, so the line is taken to start 8 before
			// the end of the text. The text is longer than that already, with "Usage: " and the
			// line break in it, so the subtraction can't wrap.
			lineStart = text.size() - 8;
		} else
			text += ' ';
		text += item;
	}
	text += std::string(" ") + dataArgument + "\n       " + programName + " --help | --version\n\n";
	for (const OptionRow &row : allOptions()) {
		std::string option = std::string(row.name) + (row.argument ? std::string(" ") + row.argument : "");
		text += usageEntry(option, row.help);
	}
	text += helpAndVersionEntries() + "\n" +
	        usageEntry(dataArgument,
	                   "specifies a subsector or sector file, or a folder of subsector files (\"-\" for standard input)");
	fputs(text.c_str(), out);
}
