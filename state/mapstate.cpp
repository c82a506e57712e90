#include "state/mapstate.h"

Subsector subsector;
