// The entries of hxm's module, hxm-plus.so, and what hxm hands them: the
// drawing of the map at any scale with cairo, and the reading of a sector.
// The module is loaded on first use, so that a run that needs neither (every
// print-only run of a subsector file) loads neither cairo, fontconfig nor
// the sector readers.
#ifndef HXM_PLUS_ENTRIES_H
#define HXM_PLUS_ENTRIES_H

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
	const char *title;   // Latin-1 to its line's end, over the top of the window; null: none
	PrintPalette palette;
	double scale, originX, originY;
	const char *programName;   // begins the module's messages
};

// Returns 0, having said why, when it cannot draw.
const char scaledFrameEntry[] = "drawScaledFrame";
typedef int ScaledFrameEntry(const ScaledFrame *frame);

// A sector file (with its metadata file, if named), or a folder of
// subsector files, read into `map`, the readers' messages said as
// programName's.
struct SectorRequest {
	const char *path;
	int folder;                 // `path` is a folder
	const char *metadataPath;   // null: none
	const char *programName;
	SectorMap *map;
	int notASector;   // set, with nothing said, when the file holds no sector
};

// Returns 0, having said why, when the sector cannot be read.
const char sectorEntry[] = "readShownSector";
typedef int SectorEntry(SectorRequest *request);

#endif
