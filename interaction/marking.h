#ifndef HXM_MARKING_H
#define HXM_MARKING_H

void markBorders(void);

#endif
