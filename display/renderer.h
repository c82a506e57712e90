#ifndef HXM_RENDERER_H
#define HXM_RENDERER_H

#include <X11/Xlib.h>

#include "scene/scene.h"

// Draws the whole map of `subsector` into `drawable`: the labels that
// `toggles` allow, and the `markedCount` marked borders before the file's.
void drawMap(Drawable drawable, const Subsector &subsector, const DisplayToggles &toggles,
             const BorderSegment *marked, int markedCount);

#endif
