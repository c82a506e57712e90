// How much of the map is drawn, by how large a hex comes out: where a hex
// is printed too small for its labels to be read, worlds become dots with
// their names and starports in larger type, and the borders and the
// subsectors' names are drawn stronger.
#ifndef HXM_SCENE_DETAIL_H
#define HXM_SCENE_DETAIL_H

#include "scene/scene.h"

enum DetailLevel { fullDetail, dotDetail, detailLevels };

// A level's row: the smallest hex it is for (flat side to flat side, in
// millimetres as printed), the labels it shows (with the toggles), and the
// pens it draws with.
struct DetailRow {
	double smallestHex;
	int hexNumbers, allegiance, tradeCodes, uwp, title;
	int dots;   // each world a dot, whatever its kind
	PenId name, boldName, starport, border, subsectorName, boundary, polity, label;
	int subsectorNameBaseline;   // in a subsector's area, for its name's font
};

const DetailRow &detailRow(int level);   // a DetailLevel

// The level for a hex `millimetres` across.
int detailForHex(double millimetres);

#endif
