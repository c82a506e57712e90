#include "scene/detail.h"

// Below 10 mm a hex's 8 x 13 labels are under 2.5 points; dots keep the
// names at twice and a quarter that.
static const DetailRow detailRows[detailLevels] = {
	/* hex mm  hex no.  alleg.  trade  uwp  title  dots  name        bold name   starport    border           subsector name  boundary     polity           label           name y */
	{ 10,      1,       1,      1,     1,   1,     0,    thinPen,    boldPen,    boldPen,    borderPen,       namePen,        thinPen,     polityPen,       labelPen,       551 },
	{ 0,       0,       0,      0,     0,   0,     1,    dotNamePen, dotBoldPen, dotBoldPen, strongBorderPen, strongNamePen,  boundaryPen, strongPolityPen, strongLabelPen, 570 },
};

const DetailRow &detailRow(int level)
{
	return detailRows[level];
}

int detailForHex(double millimetres)
{
	int level = 0;
	while (level + 1 < detailLevels && millimetres < detailRows[level].smallestHex)
		level++;
	return level;
}
