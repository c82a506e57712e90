#include "state/mapstate.h"

Subsector subsector;
DisplayToggles displayToggles = allLabelsShown;
Marking marking;
View view;
