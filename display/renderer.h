#ifndef HXM_RENDERER_H
#define HXM_RENDERER_H

#include <X11/Xlib.h>

#include "scene/scene.h"

// Draws the whole map of `subsector` into `drawable`: the labels that
// `toggles` allow, and the `markedCount` marked borders before the file's;
// its zones as `look` asks (a line's dashes are drawn solid).
void drawMap(Drawable drawable, const Subsector &subsector, const DisplayToggles &toggles,
             const BorderSegment *marked, int markedCount, const MapLook &look = plainLook);

#endif
