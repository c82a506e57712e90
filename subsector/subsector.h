// One subsector: what the data file holds. Plain fixed records; every text
// has room for its terminator.
#ifndef HXM_SUBSECTOR_H
#define HXM_SUBSECTOR_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "geometry/hexgeometry.h"

enum { maxWorlds = 80, maxRoutes = 80, maxBorders = 160, titleCapacity = 79 };

// Places in a world's UWP, after the starport.
enum UwpDigit { uwpSize = 0, uwpAtmosphere = 1, uwpHydrographics = 2, uwpPopulation = 3 };

enum WorldKind { Desert = 0, Asteroid = 1, Garden = 2 };

struct World {
	int16_t column;
	int16_t row;
	int32_t kind;
	int32_t gasGiants;
	char starport[1 + 1];
	char base[1 + 1];
	char zone[1 + 1];
	char hexText[4 + 1];
	char name[13 + 1];
	char uwp[8 + 1];
	char tradeCodes[10 + 1];
	char allegiance[2 + 1];
};

struct Route {
	int16_t fromColumn;
	int16_t fromRow;
	int16_t toColumn;
	int16_t toRow;
};

struct Subsector {
	char title[titleCapacity + 1];
	World worlds[maxWorlds];
	int32_t worldCount;
	Route routes[maxRoutes];
	int32_t routeCount;
	BorderSegment fileBorders[maxBorders];
	int32_t fileBorderCount;
};

// Reads the whole data file from `input` into `out`, which starts empty.
// Messages about lines it skips begin with `programName` and call the input
// `name`. Returns 0 when the input could not be read.
int readSubsector(FILE *input, const char *programName, const char *name, Subsector *out);
// The same for input that follows `linesBefore` lines read elsewhere: its
// first line is called line linesBefore + 1.
int readSubsectorAfter(FILE *input, const char *programName, const char *name, long long linesBefore,
                       Subsector *out);
// As readSubsectorAfter, its messages written to `messages`; sets
// *foreignLayout when most world lines lie off the grid or on a hex already
// taken, as those of a whole sector or of another layout do.
int readSubsectorTo(FILE *input, FILE *messages, const char *programName, const char *name,
                    long long linesBefore, Subsector *out, int *foreignLayout);
// Reads the data file at `path` ("-": standard input, which messages call
// "stdin") into `out`; says why and returns 0 when it cannot be opened or
// read, its close included.
int loadSubsectorFile(const char *programName, const char *path, Subsector *out);
// The same, its messages written to `messages`, *foreignLayout as above.
int loadSubsectorFileTo(const char *programName, const char *path, Subsector *out, FILE *messages,
                        int *foreignLayout);
// The hex (0-based column and row) and side of a border line as the reader
// takes it; `line` is the line's `length` bytes without its "\n". 0 for a
// line that is no border line or that the reader skips.
int borderLineSide(const char *line, size_t length, int *column, int *row, int *side);

#endif
