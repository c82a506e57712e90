// Moving about a whole sector shown in the map window: from subsector to
// subsector, and the whole sector at once.
#ifndef HXM_SECTORVIEW_H
#define HXM_SECTORVIEW_H

#include "state/view.h"

// A view of the whole sector's canvas showing subsector `index` (0-15) at
// 1:1 where the window holds it, else fitted.
void showSubsector(View *view, int index);
// Subsector `index` fitted to the window, centred.
int fitSubsector(View *view, int index);
// The subsector at the window's centre.
int centredSubsector(const View &view);
// Where the window shows more than a subsector across or down, the sector
// is seen as a whole: a click at window pixel (x, y) fits the subsector
// there to the window. Returns 0 when nothing changed.
int pickSubsector(View *view, int x, int y);
// Applies a ViewAction to a view of the sector: the sector's own actions,
// and fitToWindow, which fits the subsector at the centre, as the others
// do for a subsector's map. Returns 0 when nothing changed.
int moveInSector(View *view, int action);

#endif
