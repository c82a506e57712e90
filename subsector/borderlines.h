// Marked borders made lasting: every marked segment that runs along a hex
// side of the grid becomes a border line, appended after the data file's
// own lines, which stay as they are.
#ifndef HXM_BORDERLINES_H
#define HXM_BORDERLINES_H

#include <cstddef>
#include <cstdint>

#include "subsector/subsector.h"
#include "subsector/worldline.h"

// The hex of the grid (0-based column and row) and side that `segment`
// runs along from end to end, either way; 0 when it runs along none. A
// side between two hexes is found as the side of either.
int sideAlong(BorderSegment segment, int *column, int *row, int *side);

// What the file's text holds, read a piece at a time: the border sides the
// reader takes from it, in its order, and how the text ends.
struct FileScan {
	BorderSegment sides[maxBorders];
	int32_t sideCount;
	char line[lineCapacity];   // the start of the line under way
	int32_t lineLength;        // its bytes so far, at most lineCapacity kept
	int32_t lastByte;          // -1 while the text is empty
	int32_t crlf;              // the latest line end was "\r\n"
};

void startScan(FileScan *scan);
void scanText(FileScan *scan, const char *bytes, size_t length);
// Takes the last line when the text ends without a line end.
void finishScan(FileScan *scan);

// What becomes of a marked segment: its side is appended, was in the file
// already or earlier in the marking, follows no hex side, would take the
// reader past its capacity, or it has no length (and draws nothing).
enum SegmentFate { sideAdded, sideThere, sideRepeated, offSides, beyondCapacity, noLength, segmentFates };

struct BorderAddition {
	int8_t fates[maxBorders];
	int32_t counts[segmentFates];
	// The border sides that the file holds with the lines appended, as the
	// reader will take them.
	BorderSegment fileSides[maxBorders];
	int32_t fileSideCount;
};

// Room for the text appended: a line end that the file's last line lacks,
// then a line for every marked segment, with "\r\n" for a file of such line
// ends, and a terminator.
enum { additionRoom = 2 + maxBorders * (borderLineWidth + 2) + 1 };

// The border lines that `count` (at most maxBorders) marked segments add to
// the scanned file, in `text`; returns its length, 0 when no side is new.
size_t addBorderLines(const FileScan *scan, const BorderSegment *marked, int count, char *text,
                      BorderAddition *addition);

// Appends the border lines to the data file at `path` (not "-"), replacing
// it whole and safely: the new text under a temporary name beside it,
// flushed to the disk, then renamed over it with its mode; a link is
// followed. On failure the file is untouched. Messages say what was written
// and why anything was not; they begin with `programName`. Returns 0 on
// failure; `addition` then tells nothing.
int writeBorderSides(const char *programName, const char *path, const BorderSegment *marked, int count,
                     BorderAddition *addition);

#endif
