// Worlds compared and printed whole, for the tests and fuzz targets.
#ifndef HXM_TESTS_WORLDS_H
#define HXM_TESTS_WORLDS_H

#include <cstring>
#include <ostream>

#include <string>

#include "subsector/subsector.h"
#include "subsector/worldline.h"

// Equal when they make the same world line. The kind is not in the line:
// the reader takes it from the UWP, so equal UWPs read back to equal kinds.
inline bool operator==(const World &a, const World &b)
{
	return a.column == b.column && a.row == b.row && a.gasGiants == b.gasGiants &&
	       strcmp(a.name, b.name) == 0 && strcmp(a.hexText, b.hexText) == 0 &&
	       strcmp(a.starport, b.starport) == 0 && strcmp(a.uwp, b.uwp) == 0 &&
	       strcmp(a.base, b.base) == 0 && strcmp(a.tradeCodes, b.tradeCodes) == 0 &&
	       strcmp(a.zone, b.zone) == 0 && strcmp(a.allegiance, b.allegiance) == 0;
}

// Whether hxm's reader read the world line `written` to `read`: it writes
// the same line again, a blank gas giant count read as none.
inline bool readsBackTo(const World &read, const std::string &written)
{
	World again = read;
	if (written.size() <= gasGiantColumn + 1 || written[gasGiantColumn] == ' ') {
		if (again.gasGiants != 0)
			return false;
		again.gasGiants = unknownGasGiants;
	}
	char line[worldLineWidth + 2];
	formatWorldLine(&again, line);
	return written == line;
}

inline void PrintTo(const World &w, std::ostream *out)
{
	*out << "{ \"" << w.name << "\" " << w.hexText << " (" << w.column << ", " << w.row << ") "
	     << w.starport << w.uwp << " base \"" << w.base << "\" codes \"" << w.tradeCodes
	     << "\" zone \"" << w.zone << "\" gas giants " << w.gasGiants << " allegiance \""
	     << w.allegiance << "\" kind " << w.kind << " }";
}

#endif
