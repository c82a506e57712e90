/*
 * Keeps the X connection, windows and current event that the program shares, creates top-level
 * windows, and recognises a window manager's close request. acceptWindowManagerClose stores the
 * atoms isCloseRequest compares, so it must run first, once both windows exist.
 */
#include "driver/xstate.h"

#include <X11/Xutil.h>

Display *display;
int screenDepth;
Window mapWindow;
Window panelWindow;
Window buttonWindows[buttonCount];
XEvent currentEvent;

static Atom wmProtocols, wmDeleteWindow;

Window createTopLevelWindow(const char *name, int x, int width, int height, unsigned long borderPixel,
                            unsigned long backgroundPixel, int argc, char **argv)
{
	Window root = RootWindow(display, DefaultScreen(display));
	Window window = XCreateSimpleWindow(display, root, x, windowMargin, width, height, 1,
	                                    borderPixel, backgroundPixel);
	XSizeHints hints = {};
	// PPosition and PSize mark the geometry as the program's choice, not the user's, so a window
	// manager may override it.
	hints.flags = PPosition | PSize;
	hints.x = x;
	hints.y = windowMargin;
	hints.width = width;
	hints.height = height;
	XSetStandardProperties(display, window, name, name, None, argv, argc, &hints);
	XClassHint classHint = { (char *)"hxm", (char *)"Hxm" };
	XSetClassHint(display, window, &classHint);
	return window;
}

void acceptWindowManagerClose(void)
{
	char *names[] = { (char *)"WM_PROTOCOLS", (char *)"WM_DELETE_WINDOW" };
	Atom atoms[2];
	// Both names take one round trip; False creates an atom the server lacks.
	XInternAtoms(display, names, 2, False, atoms);
	wmProtocols = atoms[0];
	wmDeleteWindow = atoms[1];
	XSetWMProtocols(display, mapWindow, &wmDeleteWindow, 1);
	XSetWMProtocols(display, panelWindow, &wmDeleteWindow, 1);
}

int isCloseRequest(const XEvent *event)
{
	const XClientMessageEvent &message = event->xclient;
	// The type test comes first because the union holds these fields only for a ClientMessage;
	// format 32 makes data.l the valid view.
	return event->type == ClientMessage && message.message_type == wmProtocols &&
	       message.format == 32 && (Atom)message.data.l[0] == wmDeleteWindow;
}
