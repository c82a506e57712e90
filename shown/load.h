// The map the run shows, read at start-up: a subsector file as it always
// was read, or a whole sector (a sector file, with its metadata) through the
// module.
#ifndef HXM_SHOWN_LOAD_H
#define HXM_SHOWN_LOAD_H

// Reads options.dataPath into the shown map (state/mapstate.h) and picks
// the subsector shown first; returns 0, having said why, when it cannot.
int loadShownMap(void);

#endif
