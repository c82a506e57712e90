// The renderer run inside the calling process, on a server of its choosing,
// for counting and timing redraws.
#ifndef HXM_TESTS_INPROCESS_H
#define HXM_TESTS_INPROCESS_H

#include <X11/Xlib.h>

// Connects to `displayName` and makes what drawMap needs for the data file.
int startRenderer(const char *displayName, const char *dataPath);

// One full redraw into `pixmap`, waited for.
void redrawInto(Pixmap pixmap);

// The core requests one full redraw into a pixmap sends, counted by the server.
int countRedrawRequests(void);

#endif
