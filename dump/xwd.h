#ifndef HXM_XWD_H
#define HXM_XWD_H

#include "scene/scene.h"

// Writes the map drawMap draws from the same parameters as "hxm.xwd"; a
// failure is reported in a message that begins with `programName`.
int writeMapDump(const char *programName, const Subsector &subsector, const DisplayToggles &toggles,
                 const BorderSegment *marked, int markedCount, const MapLook &look = plainLook);

// Removes the temporary file of a dump under way, if any; for a program
// that is about to end in the middle of one.
void removeUnfinishedDump(void);

#endif
