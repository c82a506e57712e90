// What hxm hands the module that draws its map at any scale with cairo: the
// module is loaded on first use, so that a run that never scales the map
// (every print-only run) loads neither cairo nor fontconfig.
#ifndef HXM_SCALEDFRAME_H
#define HXM_SCALEDFRAME_H

#include <X11/Xlib.h>

#include "cairo/palette.h"
#include "scene/scene.h"

// The scene over the background, each map unit `scale` pixels, the map
// point (originX, originY) at the drawable's top-left corner, nothing drawn
// outside the scene's canvas.
struct ScaledFrame {
	Display *display;
	Drawable drawable;   // of the default screen's depth and visual
	Visual *visual;
	int width, height;
	const Scene *scene;
	PrintPalette palette;
	double scale, originX, originY;
	const char *programName;   // begins the module's messages
};

// The module's one entry; returns 0, having said why, when it cannot draw.
#define SCALED_FRAME_ENTRY "drawScaledFrame"
typedef int ScaledFrameEntry(const ScaledFrame *frame);

#endif
