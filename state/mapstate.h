// The subsector the run shows, read once at start-up.
#ifndef HXM_MAPSTATE_H
#define HXM_MAPSTATE_H

#include "subsector/subsector.h"

extern Subsector subsector;

#endif
