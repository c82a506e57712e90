#ifndef HXM_RENDERER_H
#define HXM_RENDERER_H

#include <cstdint>

#include <X11/Xlib.h>

// Which label sets drawMap draws; the panel switches them.
struct DisplayToggles {
	int32_t showAllegiance;
	int32_t showTradeCodes;
	int32_t showUwp;
};

extern DisplayToggles displayToggles;

void drawMap(Drawable drawable);

#endif
