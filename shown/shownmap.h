// The map as it is shown: drawn into the map window as the view says, or
// written as a dump at 1:1 whatever the view.
#ifndef HXM_SHOWNMAP_H
#define HXM_SHOWNMAP_H

// The whole window again after an exposure, from the last drawing where
// one is kept.
void drawMapWindow(void);
// Draws the map afresh: what it shows or how it is shown changed.
void renderMapWindow(void);
int dumpShownMap(void);

// The map window was given a new size: the map is fitted to it, and drawn
// when the exposure that follows comes.
void resizeMapWindow(int width, int height);
// Changes the view by `action` (a ViewAction), by a zoom step around a
// window pixel, or by a drag; the map is drawn again when it changed.
void actOnView(int action);
void zoomMapAt(int steps, int x, int y);
// A click of a sector seen whole zooms into the subsector under it.
void pickMapAt(int x, int y);
void dragMap(int dx, int dy);

#endif
