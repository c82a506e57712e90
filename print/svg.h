// The map as an SVG drawing written from its scene: real text in the map's
// fonts, and one layer for each part of the map, which an editor can hide,
// lock or change alone.
#ifndef HXM_PRINT_SVG_H
#define HXM_PRINT_SVG_H

#include <cstdio>
#include <string>

#include "print/output.h"

// Writes the drawing to `out`; false with the reason when that failed.
bool writeSvgDrawing(FILE *out, const MapDrawing &drawing, std::string *reason);

#endif
