#include "display/scaled.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

#include "display/resources.h"
#include "display/scaledframe.h"
#include "state/xstate.h"

// Where the module lies from the program's own folder: beside it in the
// build tree, in the library folder once installed. Only these two places
// are tried, never one that the environment could name.
static const char *const modulePlaces[] = { "/" HXM_MODULE_FROM_BINDIR "/hxm-scaled.so", "/hxm-scaled.so" };

// The module's entry, null until it was found; a failure is said once.
static ScaledFrameEntry *entry;
static int moduleFailed;

// The program's own folder with `place` after it, in `path`; 0 when it
// does not fit.
static int modulePath(const char *place, char *path, size_t size)
{
	ssize_t length = readlink("/proc/self/exe", path, size - 1);
	if (length <= 0)
		strcpy(path, "./");
	else
		path[length] = '\0';
	char *slash = strrchr(path, '/');
	size_t folder = slash ? slash - path : 0;
	return snprintf(path + folder, size - folder, "%s", place) < (int)(size - folder);
}

static int loadModule(const char *programName)
{
	if (entry || moduleFailed)
		return entry != nullptr;
	char reason[PATH_MAX + 200] = "";   // the first place's, copied before the next try replaces it
	for (const char *place : modulePlaces) {
		char path[PATH_MAX];
		int fits = modulePath(place, path, sizeof path);
		void *module = fits ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr;
		if (module && (entry = (ScaledFrameEntry *)dlsym(module, SCALED_FRAME_ENTRY)))
			return 1;
		const char *why = fits ? dlerror() : strerror(ENAMETOOLONG);
		if (!*reason && why)
			snprintf(reason, sizeof reason, "%s", why);
	}
	fprintf(stderr, "%s: cannot draw the map at other scales than 1:1: %s\n", programName, reason);
	moduleFailed = 1;
	return 0;
}

// The colours the screen gave each slot, and the slots drawn in the checker.
static void queryPalette(PrintPalette *out)
{
	XColor colors[paletteSlots];
	for (int slot = 0; slot < paletteSlots; slot++)
		colors[slot].pixel = palette[slot];
	XQueryColors(display, DefaultColormap(display, DefaultScreen(display)), colors, paletteSlots);
	for (int slot = 0; slot < paletteSlots; slot++) {
		out->colours[slot] = { uint8_t(colors[slot].red >> 8), uint8_t(colors[slot].green >> 8),
		                           uint8_t(colors[slot].blue >> 8) };
		out->checkered[slot] = slotIsCheckered(slot);
	}
}

int drawScaledScene(Drawable drawable, int width, int height, const Scene &scene, const View &view,
                    const char *programName)
{
	static ScaledFrame frame;
	if (!loadModule(programName))
		return 0;
	if (!frame.display) {
		frame.display = display;
		frame.visual = DefaultVisual(display, DefaultScreen(display));
		frame.programName = programName;
		queryPalette(&frame.palette);
	}
	frame.drawable = drawable;
	frame.width = width;
	frame.height = height;
	frame.scene = &scene;
	frame.scale = view.scale;
	frame.originX = view.originX;
	frame.originY = view.originY;
	return entry(&frame);
}
