#ifndef HXM_MARKING_H
#define HXM_MARKING_H

// Returns non-zero when the program is to end: the window manager's close or
// a stop signal came during marking.
int markBorders(void);

#endif
