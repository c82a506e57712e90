// hxm-print's command line, in hxm's conventions: a value follows its
// option or is attached to it (-r300), one data file or "-", and hxm's
// messages for what cannot be read. The options are one table, so that a
// new one is one more row.
#ifndef HXM_PRINT_COMMANDLINE_H
#define HXM_PRINT_COMMANDLINE_H

#include <cstdio>
#include <optional>
#include <string>

#include "cairo/colours.h"

struct PrintOptions {
	std::string programName;
	std::optional<std::string> dataPath;
	std::optional<std::string> output;
	std::optional<std::string> resolution;
	std::optional<std::string> page;
	std::optional<std::string> subsector;   // of a sector file: A to P
	std::optional<std::string> quadrant;    // of a sector file: alpha to delta
	std::optional<std::string> metadata;    // a sector file's XML metadata
	std::optional<std::string> sectorName;  // of a sector file or a folder
	std::optional<std::string> style;       // scene/pens.h's styles
	std::optional<std::string> numbering;   // of the hexes: subsector or sector
	bool atlas = false;
	bool noListings = false;   // an atlas without its listings of worlds
	ColourChoices colours;
	bool blackAndWhite = false;
	bool hideAllegiance = false;
	bool hideTradeCodes = false;
	bool hideUwp = false;
	bool hexNumbers = false;
	bool help = false;      // --help: the usage on standard output
	bool version = false;   // --version: the name and the version
	bool fill = false;                      // polities' regions tinted
	bool landscape = false;                 // every page turned
};

// False after a bad command line, having written at most one message.
bool parsePrintCommandLine(int argc, char **argv, PrintOptions *options);
void writeUsage(const std::string &programName, FILE *out);

// The names of the styles as a list, "a, b and c" with " and " as `last`;
// those of the numberings, "a or b".
std::string styleList(const char *last);
std::string numberingList();

#endif
