/*
 * Defines the state that loading and drawing the map share.
 */
#include "state/mapstate.h"

Subsector subsector;
DisplayToggles displayToggles = allLabelsShown;
Marking marking;
View view;
int showsSector;
SectorMap sectorMap;
int shownSubsector;
const StyleRow *shownStyle = &styles[0];
