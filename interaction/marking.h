#ifndef HXM_MARKING_H
#define HXM_MARKING_H

// Returns non-zero when the window manager's close ended the marking.
int markBorders(void);

#endif
