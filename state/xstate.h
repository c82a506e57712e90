// The program-wide X state: one connection, its default screen, the windows
// and the one event record that every loop reads into.
#ifndef HXM_XSTATE_H
#define HXM_XSTATE_H

#include <X11/Xlib.h>

#include "state/placement.h"

extern Display *display;
extern int screenDepth;
extern Window mapWindow;
extern Window panelWindow;
extern XEvent currentEvent;

// A top-level window with a border of 1 in its colours and its standard
// properties: the name, the command that started us, and a program-chosen
// position and size (and a minimum size where the place has one).
Window createTopLevelWindow(const char *name, const WindowPlace &place, unsigned long borderPixel,
                            unsigned long backgroundPixel, int argc, char **argv);

// The root window's _NET_WORKAREA of the first desktop, where the window
// manager sets one, else the whole screen.
ScreenArea workArea(void);

// Asks the window manager to send its close of either top-level window as a
// message (instead of killing the connection); isCloseRequest tells such a
// message.
void acceptWindowManagerClose(void);
int isCloseRequest(const XEvent *event);

// SIGTERM, SIGINT and SIGHUP only note that the program is to stop; the
// loops and the dump look at stopRequested and end cleanly.
void catchStopSignals(void);
int stopRequested(void);

// Waits for the next event into currentEvent; returns 0, reading nothing,
// once a stop signal has come.
int nextEvent(void);

// Waits for the reply to request `sequence` of the display's XCB connection
// and returns it for the caller to free; returns null for an error reply or
// at once when a stop signal comes, which then also ends the connection's
// input (stopEndedConnection tells so). A lost connection is reported by
// Xlib's handler, as everywhere else.
void *awaitReply(unsigned int sequence);
int stopEndedConnection(void);

#endif
