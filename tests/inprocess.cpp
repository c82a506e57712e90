/*
 * Runs the real renderer in the test's own process and draws into pixmaps. Setup reads the data
 * file once into a shared subsector and fills the renderer's globals; both redraw functions depend
 * on these, so they may run only after startRenderer has returned 1.
 */
#include "inprocess.h"

#include <cstdio>

#include "display/renderer.h"
#include "display/resources.h"
#include "state/options.h"
#include "state/xstate.h"
#include "support.h"

// The map the renderer draws: all labels, no marked borders.
static Subsector shown;

int startRenderer(const char *displayName, const char *dataPath)
{
	// Static because the parsed options keep pointing into the arguments after this returns;
	// dataPath must outlive the call for the same reason.
	static char name[] = "hxm";
	char *argv[] = { name, (char *)dataPath, nullptr };
	FILE *input = fopen(dataPath, "r");
	int read = input && readSubsector(input, name, dataPath, &shown);
	if (input)
		fclose(input);
	if (!read || !parseCommandLine(2, argv) || !(display = XOpenDisplay(displayName)))
		return 0;
	screenDepth = DefaultDepth(display, DefaultScreen(display));
	ResourceNames defaults = { name, {}, {}, 0, 0 };
	requestFontsAndColors(defaults);
	loadFonts();
	setUpPalette();
	mapWindow = XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, mapWidth,
	                                mapWindowHeight, 1, palette[foreground], palette[background]);
	createGraphicsContexts(mapWindow);
	createIcons(mapWindow);
	return 1;
}

void redrawInto(Pixmap pixmap)
{
	XFillRectangle(display, pixmap, eraseGC, 0, 0, mapWidth, mapWindowHeight);
	drawMap(pixmap, shown, allLabelsShown, nullptr, 0);
	// True also discards queued events, so repeated redraws do not pile them up.
	XSync(display, True);
}

int countRedrawRequests(void)
{
	Display *control = XOpenDisplay(DisplayString(display));
	if (!control)
		return -1;
	Pixmap pixmap = XCreatePixmap(display, mapWindow, mapWidth, mapWindowHeight, screenDepth);
	// Flushes the pixmap's creation out before counting starts.
	XSync(display, False);
	RequestCounter counter;
	int count = -1;
	if (startCounting(&counter, control, mapWindow, 0)) {
		drawMap(pixmap, shown, allLabelsShown, nullptr, 0);
		// Makes the server process the whole redraw before the count is read; this one request is
		// subtracted below.
		XSync(display, False);
		count = stopCounting(&counter, control) - 1;   // without the XSync
	}
	XFreePixmap(display, pixmap);
	XCloseDisplay(control);
	return count;
}
