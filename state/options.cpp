/*
 * Turns the command line into the global options record. parseCommandLine walks the arguments and
 * hands each to takeDataPath or takeOption; the latter looks in optionTable, then among the colour
 * options, and stores through the pointers of the row it finds. Values are kept as pointers into
 * argv, not copied, so argv has to outlive their use. The first argument that cannot be taken ends
 * the walk, with a message on stderr.
 */
#include "state/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "scene/pens.h"
#include "subsector/visible.h"

Options options;

namespace {
// One row per option besides the colours, which are scene/pens.h's. A value
// option's value follows `prefix` in the same argument, or is the next
// argument. A switch must be exactly `prefix`.
struct OptionRow {
	const char *prefix;
	int isSwitch;
	const char **value;
	unsigned char *flag;
};
}  // namespace

// The first matching row wins, and value options match by prefix alone. A new "-size" would
// therefore have to stand above "-s", which would otherwise take it with the value "ize".
static const OptionRow optionTable[] = {
	/* prefix      switch  value                        flag */
	{ "-bw",       1,      nullptr,                     &options.blackAndWhite },
	{ "-display",  0,      &options.displayName,        nullptr },
	{ "-fb",       0,      &options.boldFont,           nullptr },
	{ "-fn",       0,      &options.normalFont,         nullptr },
	{ "-fs",       0,      &options.smallFont,          nullptr },
	{ "-m",        0,      &options.metadataPath,       nullptr },
	{ "-p",        1,      nullptr,                     &options.printOnly },
	{ "-s",        0,      &options.subsectorChoice,    nullptr },
	{ "-S",        0,      &options.styleName,          nullptr },
};

static const char *const usagePieces[] = {
	"\t[-bw] [-fs small_font] [-bg color] [-fg color] [-xc color]\n",
	"\t[-bc color] [-rc color] [-ac color] [-hc color]\n",
	"\t[-ic color] subsector_file\n",
	"\n\t-display X_display\tspecifies an alternate display\n",
	"\t-fn normal_font\t\tspecifies the font for most info\n",
	"\t-fb bold_font\t\tspecifies the font for starport/high pop\n",
	"\t-fs small_font\t\tspecifies the font for the UPP\n",
	"\t-p\t\t\tindicates that a print file should be generated\n",
	"\t-bw\t\t\tindicates that black & white should be used\n",
	"\t-fg color\t\tspecifies the foreground color\n",
	"\t-bg color\t\tspecifies the background color\n",
	"\t-xc color\t\tspecifies the xboat route color\n",
	"\t-bc color\t\tspecifies the sector border color\n",
	"\t-rc color\t\tspecifies the color for red zones\n",
	"\t-ac color\t\tspecifies the color of amber zones\n",
	"\t-hc color\t\tspecifies the color for the hexes\n",
	"\t-ic color\t\tspecifies the color for icons\n",
	"\n\tsubsector_file\t\tspecifies the subsector data file\n",
	"\t\t(\"-\" for standard input)\n",
};

static const OptionRow *findOption(const char *arg)
{
	for (const OptionRow &row : optionTable) {
		size_t length = strlen(row.prefix);
		if (strncmp(arg, row.prefix, length) != 0)
			continue;
		// A value option may have text after its prefix, as in "-fnfixed"; a switch may not, so
		// "-px" does not count as "-p".
		if (!row.isSwitch || arg[length] == '\0')
			return &row;
	}
	return nullptr;
}

// The colour option hxm takes that `arg` begins with, as a value option.
static int findColourOption(const char *arg, OptionRow *found)
{
	for (const ColourOption &colour : colourOptions)
		if (colour.inHxm && strncmp(arg, colour.option, strlen(colour.option)) == 0) {
			*found = { colour.option, 0, &options.colors[colour.slot], nullptr };
			return 1;
		}
	return 0;
}

// Takes the option at argv[*index]; a detached value consumes the next one.
static int takeOption(int argc, char **argv, int *index)
{
	const char *arg = argv[*index];
	// Filled in only for a colour option; row may point to it, so it has to last as long as row is
	// used.
	OptionRow colour;
	const OptionRow *row = findOption(arg);
	if (!row && findColourOption(arg, &colour))
		row = &colour;
	if (!row) {
		char *shown = visibleCopy(arg);
		fprintf(stderr, "%s: Unrecognized flag '%s'\n", options.programName, shown);
		free(shown);
		return 0;
	}
	if (row->isSwitch) {
		*row->flag = 1;
		return 1;
	}
	const char *attached = arg + strlen(row->prefix);
	if (*attached) {
		*row->value = attached;
		return 1;
	}
	// The value is the next argument whatever it begins with, and moving the caller's index on
	// keeps the loop from reading it again as an option.
	if (*index + 1 >= argc) {
		char *shown = visibleCopy(arg);
		fprintf(stderr, "%s: No parameter supplied for argument '%s'\n", options.programName, shown);
		free(shown);
		return 0;
	}
	*row->value = argv[++*index];
	return 1;
}

static int takeDataPath(const char *arg)
{
	if (options.dataPath) {
		char *first = visibleCopy(options.dataPath), *second = visibleCopy(arg);
		fprintf(stderr, "%s: No support for multiple data files (%s and %s)\n", options.programName, first,
		        second);
		free(first);
		free(second);
		return 0;
	}
	options.dataPath = arg;
	return 1;
}

int parseCommandLine(int argc, char **argv)
{
	// Clears earlier values in place, so the addresses held in optionTable stay valid. programName
	// follows at once because the error messages print it.
	options = Options();
	options.programName = argv[0];
	if (argc <= 1)
		return 0;
	for (int i = 1; i < argc; i++) {
		const char *arg = argv[i];
		// A lone "-" is a data path, standard input, and not an option.
		int taken = (arg[0] != '-' || arg[1] == '\0') ? takeDataPath(arg)
		                                              : takeOption(argc, argv, &i);
		if (!taken)
			return 0;
	}
	// Options without a data file also give 0, but without a message here.
	return options.dataPath != nullptr;
}

void printUsage(void)
{
	fprintf(stderr, "Usage: %s [-p] [-display X_display] [-fn normal_font] [-fb bold_font]\n",
	        options.programName);
	for (const char *piece : usagePieces)
		fputs(piece, stderr);
}
