#include "driver/xstate.h"

#include <X11/Xutil.h>

Display *display;
int screenDepth;
Window mapWindow;
Window panelWindow;
Window buttonWindows[buttonCount];
XEvent currentEvent;

Window createTopLevelWindow(const char *name, int width, int height, unsigned long borderPixel,
                            unsigned long backgroundPixel, int argc, char **argv)
{
	Window root = RootWindow(display, DefaultScreen(display));
	Window window = XCreateSimpleWindow(display, root, 10, 10, width, height, 1,
	                                    borderPixel, backgroundPixel);
	XSizeHints hints = {};
	hints.flags = PPosition | PSize;
	hints.x = 10;
	hints.y = 10;
	hints.width = width;
	hints.height = height;
	XSetStandardProperties(display, window, name, name, None, argv, argc, &hints);
	return window;
}
