// hxm: shows one subsector of a star map in an X window, or writes it to an
// X Window Dump file without showing anything (-p).
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <X11/keysym.h>

#include "display/resources.h"
#include "dump/xwd.h"
#include "interaction/borderfile.h"
#include "interaction/panel.h"
#include "shown/load.h"
#include "shown/shownmap.h"
#include "state/mapstate.h"
#include "state/options.h"
#include "state/sectorview.h"
#include "state/view.h"
#include "state/xstate.h"
#include "subsector/visible.h"

static const long mapEventMask =
	KeyPressMask | ButtonPressMask | PointerMotionMask | ExposureMask | StructureNotifyMask;

// The keys of the map window that change the view, with Control or without
// (whatever other modifiers, such as the Shift of +); q quits.
namespace {
struct ViewKey {
	KeySym key;
	unsigned control;
	ViewAction action;
};
}  // namespace

static const ViewKey viewKeys[] = {
	/* key              control       action */
	{ XK_plus,          0,            zoomIn },
	{ XK_equal,         0,            zoomIn },
	{ XK_KP_Add,        0,            zoomIn },
	{ XK_minus,         0,            zoomOut },
	{ XK_KP_Subtract,   0,            zoomOut },
	{ XK_0,             0,            fitToWindow },
	{ XK_KP_0,          0,            fitToWindow },
	{ XK_1,             0,            oneToOne },
	{ XK_KP_1,          0,            oneToOne },
	{ XK_Left,          0,            panLeft },
	{ XK_Right,         0,            panRight },
	{ XK_Up,            0,            panUp },
	{ XK_Down,          0,            panDown },
	{ XK_Prior,         0,            previousSubsector },
	{ XK_Next,          0,            nextSubsector },
	{ XK_Left,          ControlMask,  spinwardSubsector },
	{ XK_Right,         ControlMask,  trailingSubsector },
	{ XK_Up,            ControlMask,  corewardSubsector },
	{ XK_Down,          ControlMask,  rimwardSubsector },
	{ XK_s,             0,            wholeSectorShown },
};

// The keys of the map window that run a command.
namespace {
struct CommandKey {
	KeySym key;
	void (*run)(void);
};
}  // namespace

static const CommandKey commandKeys[] = {
	/* key              command */
	{ XK_w,             writeMarkedBorders },
};

// The wheel zooms around the pointer; button 2 drags the map.
enum { wheelIn = Button4, wheelOut = Button5 };

// Where the last drag event left the pointer.
static int dragX, dragY;

static XIOErrorHandler xlibIOErrorHandler;

// A lost server ends the program with Xlib's own message and status 1; an
// unfinished dump is removed first. The message follows errno: Xlib tells a
// closed connection by the EAGAIN of its reads, and an EINTR is a stop
// signal's, never the loss. A connection that a stop signal ended is no
// lost server.
static int loseServer(Display *lost)
{
	int error = errno == EINTR ? EAGAIN : errno;
	removeUnfinishedDump();
	if (stopEndedConnection())
		exit(1);   // the dump has said why it ended
	errno = error;
	return xlibIOErrorHandler(lost);
}

// A print-only run reads no keys: it skips the keyboard extension's set-up.
static void openDisplay(void)
{
	if (options.printOnly)
		XkbIgnoreExtension(True);
	display = XOpenDisplay(options.displayName);
	if (!display) {
		char *shown = visibleCopy(XDisplayName(options.displayName));
		fprintf(stderr, "%s: Cannot open display \"%s\"\n", options.programName, shown);
		free(shown);
		exit(1);
	}
	xlibIOErrorHandler = XSetIOErrorHandler(loseServer);
	catchStopSignals();
	screenDepth = XDefaultDepth(display, DefaultScreen(display));
}

static ResourceNames resourceNames(void)
{
	ResourceNames names = { options.programName,
	                        { options.normalFont, options.boldFont, options.smallFont }, {},
	                        options.blackAndWhite, showsSector };
	for (int slot = 0; slot < paletteSlots; slot++)
		names.colors[slot] = options.colors[slot] ? options.colors[slot] : shownStyle->colours[slot];
	return names;
}

// The map window as large as the screen's work area allows, the map fitted
// to it; a print-only run shows nothing and asks the screen nothing.
static void createWindows(int argc, char **argv)
{
	ScreenArea area = {};
	WindowPlace place = wholeMapPlace;
	if (!options.printOnly)
		place = placeMapWindow(area = workArea());
	view.regionWidth = mapWidth;
	view.regionHeight = mapWindowHeight;
	fitView(&view, place.width, place.height);
	if (showsSector)
		showSubsector(&view, shownSubsector);
	mapWindow = createTopLevelWindow("SUB-SECTOR", place, palette[foreground], palette[background], argc, argv);
	if (!options.printOnly)
		createControlPanel(placePanel(place, area), argc, argv);
}

static void startUp(int argc, char **argv)
{
	if (!parseCommandLine(argc, argv)) {
		printUsage();
		exit(1);
	}
	if (!loadShownMap())
		exit(1);
	openDisplay();
	requestFontsAndColors(resourceNames());
	loadFonts();
	setUpPalette();
	createWindows(argc, argv);
	createGraphicsContexts(mapWindow);
	createIcons(mapWindow);
}

static void showWindows(void)
{
	XSelectInput(display, mapWindow, mapEventMask);
	for (int i = 0; i < buttonCount; i++)
		XSelectInput(display, buttonWindows[i], ButtonPressMask | ExposureMask);
	acceptWindowManagerClose();
	XMapWindow(display, mapWindow);
	XMapSubwindows(display, panelWindow);
	XMapWindow(display, panelWindow);
}

static int buttonIndex(Window window)
{
	for (int i = 0; i < buttonCount; i++)
		if (buttonWindows[i] == window)
			return i;
	return -1;
}

// Returns 0 for the key q, which quits.
static int pressKey(XKeyEvent *key)
{
	char text[10];
	KeySym symbol;
	int length = XLookupString(key, text, sizeof text, &symbol, nullptr);
	if (length == 1 && text[0] == 'q')
		return 0;
	for (const ViewKey &row : viewKeys)
		if (row.key == symbol && row.control == (key->state & ControlMask))
			actOnView(row.action);
	for (const CommandKey &row : commandKeys)
		if (row.key == symbol)
			row.run();
	return 1;
}

static void pressMapButton(const XButtonEvent &press)
{
	if (press.button == wheelIn || press.button == wheelOut)
		zoomMapAt(press.button == wheelIn ? 1 : -1, press.x, press.y);
	else if (press.button == Button1)
		pickMapAt(press.x, press.y);
	dragX = press.x;
	dragY = press.y;
}

// A drag takes the latest position of the pointer only.
static void movePointer(XMotionEvent *motion)
{
	if (motion->window != mapWindow || !(motion->state & Button2Mask))
		return;
	while (XCheckTypedWindowEvent(display, mapWindow, MotionNotify, &currentEvent))
		motion = &currentEvent.xmotion;
	dragMap(motion->x - dragX, motion->y - dragY);
	dragX = motion->x;
	dragY = motion->y;
}

// A burst of new sizes fits the map once, to the last of them; the
// exposure that follows draws it.
static void configureMapWindow(XConfigureEvent *configure)
{
	if (configure->window != mapWindow)
		return;
	while (XCheckTypedWindowEvent(display, mapWindow, ConfigureNotify, &currentEvent))
		configure = &currentEvent.xconfigure;
	resizeMapWindow(configure->width, configure->height);
}

static void exposeWindow(const XExposeEvent &expose)
{
	if (expose.count != 0)
		return;
	if (expose.window == mapWindow)
		drawMapWindow();
	else if (buttonIndex(expose.window) >= 0)
		redrawPanel();
}

// Handles currentEvent; returns 0 when the program is to stop.
static int handleEvent(void)
{
	switch (currentEvent.type) {
	case ButtonPress: {
		int index = buttonIndex(currentEvent.xbutton.window);
		if (currentEvent.xbutton.window == mapWindow)
			pressMapButton(currentEvent.xbutton);
		return index < 0 || !pressPanelButton(index);
	}
	case KeyPress:
		return pressKey(&currentEvent.xkey);
	case MotionNotify:
		movePointer(&currentEvent.xmotion);
		break;
	case ConfigureNotify:
		configureMapWindow(&currentEvent.xconfigure);
		break;
	case Expose:
		exposeWindow(currentEvent.xexpose);
		break;
	case MappingNotify:
		XRefreshKeyboardMapping(&currentEvent.xmapping);
		break;
	case ClientMessage:
		return !isCloseRequest(&currentEvent);
	}
	return 1;
}

static void runEventLoop(void)
{
	while (nextEvent() && handleEvent())
		continue;
}

// After a stop signal the server may have stopped answering: the connection
// closes with the process, without the round trip of a regular close.
static void shutDown(void)
{
	if (stopRequested())
		exit(1);
	XDestroyWindow(display, mapWindow);
	XDestroyWindow(display, panelWindow);
	XCloseDisplay(display);
	exit(0);
}

// The dump has all it asked for once it is written: the connection closes
// with the process, without the round trip of a regular close.
int main(int argc, char **argv)
{
	startUp(argc, argv);
	if (options.printOnly)
		exit(dumpShownMap() && !stopRequested() ? 0 : 1);
	showWindows();
	runEventLoop();
	shutDown();
}
