#include "interaction/borderfile.h"

#include <cstdio>
#include <cstring>

#include "shown/shownmap.h"
#include "state/mapstate.h"
#include "state/options.h"
#include "subsector/borderlines.h"

// Why the map's borders cannot go back into where it came from; null when
// they can.
static const char *refusal(void)
{
	if (strcmp(options.dataPath, "-") == 0)
		return "the map was read from standard input, which cannot be written to; no border sides written";
	if (showsSector)
		return "the map shows a whole sector, whose file is not written to; no border sides written";
	return nullptr;
}

// The marks that the file now holds leave the marking, which keeps its
// order; CLEAR BORDER still cuts back to where the latest marking began.
static void keepUnwritten(const BorderAddition &addition)
{
	int kept = 0, keptBeforeMark = 0;
	for (int i = 0; i < marking.markedBorderCount; i++) {
		int fate = addition.fates[i];
		if (fate == sideAdded || fate == sideThere || fate == sideRepeated)
			continue;
		keptBeforeMark += i < marking.clearMark;
		marking.markedBorders[kept++] = marking.markedBorders[i];
	}
	marking.markedBorderCount = kept;
	marking.clearMark = keptBeforeMark;
}

void writeMarkedBorders(void)
{
	const char *reason = refusal();
	if (reason) {
		fprintf(stderr, "%s: %s\n", options.programName, reason);
		return;
	}
	static BorderAddition addition;
	if (!writeBorderSides(options.programName, options.dataPath, marking.markedBorders, marking.markedBorderCount,
	                      &addition))
		return;
	keepUnwritten(addition);
	memcpy(subsector.fileBorders, addition.fileSides, addition.fileSideCount * sizeof *addition.fileSides);
	subsector.fileBorderCount = addition.fileSideCount;
	renderMapWindow();
}
