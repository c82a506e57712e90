// The colours a cairo drawing of the map uses, one per palette slot, as
// whoever draws it resolved them: hxm-print from its options, hxm from the
// pixels its screen gave it.
#ifndef HXM_CAIRO_PALETTE_H
#define HXM_CAIRO_PALETTE_H

#include <cstdint>

#include "scene/scene.h"

struct PrintPalette {
	Rgb colours[paletteSlots];
	bool checkered[paletteSlots];   // drawn in the background-foreground checker
};

#endif
