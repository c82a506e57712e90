#ifndef HXM_MARKING_H
#define HXM_MARKING_H

// Marks borders on the map into `marking` (state/mapstate.h) until pointer
// button 3. Returns 0 when the program is to end: the window manager's
// close or a stop signal came during marking. Sets *mapExposed when an
// exposure of the map window was dropped meanwhile, which leaves a part of
// it blank, and *resized (with the new size) when the window's size changed.
int markBorders(int *mapExposed, int *resizedWidth, int *resizedHeight);

#endif
