#include "state/xstate.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <X11/Xlib-xcb.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

Display *display;
int screenDepth;
Window mapWindow;
Window panelWindow;
XEvent currentEvent;

static Atom wmProtocols, wmDeleteWindow;

// The handler's byte on this pipe wakes a wait for events, whenever the
// signal came.
static volatile sig_atomic_t stopSignal;
static int wakePipe[2] = { -1, -1 };

// While a reply is awaited, a stop signal also ends the connection's input.
static volatile sig_atomic_t awaitedConnection = -1;
static volatile sig_atomic_t connectionEnded;

Window createTopLevelWindow(const char *name, const WindowPlace &place, unsigned long borderPixel,
                            unsigned long backgroundPixel, int argc, char **argv)
{
	Window root = RootWindow(display, DefaultScreen(display));
	Window window = XCreateSimpleWindow(display, root, place.x, place.y, place.width, place.height,
	                                    windowBorder, borderPixel, backgroundPixel);
	XSizeHints hints = {};
	hints.flags = PPosition | PSize | (place.minWidth ? PMinSize : 0);
	hints.x = place.x;
	hints.y = place.y;
	hints.width = place.width;
	hints.height = place.height;
	hints.min_width = place.minWidth;
	hints.min_height = place.minHeight;
	XSetStandardProperties(display, window, name, name, None, argv, argc, &hints);
	XClassHint classHint = { (char *)"hxm", (char *)"Hxm" };
	XSetClassHint(display, window, &classHint);
	return window;
}

ScreenArea workArea(void)
{
	int screen = DefaultScreen(display);
	ScreenArea area = { 0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen) };
	Atom type;
	int format;
	unsigned long count, after;
	unsigned char *data = nullptr;
	Atom workAreaAtom = XInternAtom(display, "_NET_WORKAREA", False);
	if (XGetWindowProperty(display, RootWindow(display, screen), workAreaAtom, 0, 4, False, XA_CARDINAL,
	                       &type, &format, &count, &after, &data) == Success &&
	    type == XA_CARDINAL && format == 32 && count == 4) {
		const long *values = (const long *)data;
		if (values[2] > 0 && values[3] > 0)
			area = { (int32_t)values[0], (int32_t)values[1], (int32_t)values[2], (int32_t)values[3] };
	}
	XFree(data);
	return area;
}

void acceptWindowManagerClose(void)
{
	char *names[] = { (char *)"WM_PROTOCOLS", (char *)"WM_DELETE_WINDOW" };
	Atom atoms[2];
	XInternAtoms(display, names, 2, False, atoms);
	wmProtocols = atoms[0];
	wmDeleteWindow = atoms[1];
	XSetWMProtocols(display, mapWindow, &wmDeleteWindow, 1);
	XSetWMProtocols(display, panelWindow, &wmDeleteWindow, 1);
}

int isCloseRequest(const XEvent *event)
{
	const XClientMessageEvent &message = event->xclient;
	return event->type == ClientMessage && message.message_type == wmProtocols &&
	       message.format == 32 && (Atom)message.data.l[0] == wmDeleteWindow;
}

static void noteStopSignal(int)
{
	int error = errno;
	stopSignal = 1;
	if (awaitedConnection >= 0 && shutdown(awaitedConnection, SHUT_RD) == 0)
		connectionEnded = 1;
	ssize_t written = write(wakePipe[1], "", 1);   // a full pipe wakes the wait as well
	(void)written;
	errno = error;
}

// Without a pipe the signals keep their default action.
void catchStopSignals(void)
{
	if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
		return;
	struct sigaction action = {};
	action.sa_handler = noteStopSignal;
	action.sa_flags = SA_RESTART;
	sigemptyset(&action.sa_mask);
	sigaction(SIGTERM, &action, nullptr);
	sigaction(SIGINT, &action, nullptr);
	sigaction(SIGHUP, &action, nullptr);
}

int stopRequested(void) { return stopSignal; }

// XPending flushes and reads what has arrived without blocking; poll sleeps
// until the server or the pipe has something.
int nextEvent(void)
{
	struct pollfd waits[2] = { { ConnectionNumber(display), POLLIN, 0 }, { wakePipe[0], POLLIN, 0 } };
	while (!stopSignal && !XPending(display))
		poll(waits, 2, -1);
	if (stopSignal)
		return 0;
	XNextEvent(display, &currentEvent);
	return 1;
}

// The handler's end of the connection's input wakes xcb's own wait: once
// the start of a long reply has come, xcb reads the rest in one blocking
// piece that no pipe can wake. A flush may read as well.
void *awaitReply(unsigned int sequence)
{
	xcb_connection_t *connection = XGetXCBConnection(display);
	void *reply = nullptr;
	xcb_generic_error_t *error = nullptr;
	awaitedConnection = xcb_get_file_descriptor(connection);
	if (!stopSignal && xcb_flush(connection) > 0)   // the requests behind this one go out too
		reply = xcb_wait_for_reply(connection, sequence, &error);
	awaitedConnection = -1;
	free(error);
	if (xcb_connection_has_error(connection) && !connectionEnded)
		XPending(display);   // Xlib reports the lost server and ends the program
	return reply;
}

int stopEndedConnection(void) { return connectionEnded; }
