/*
 * Holds the program's one shared subsector, all zero at start.
 */
#include "subsector/subsector.h"

Subsector subsector;
