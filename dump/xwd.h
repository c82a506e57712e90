#ifndef HXM_XWD_H
#define HXM_XWD_H

int writeMapDump(void);

// Removes the temporary file of a dump under way, if any; for a program
// that is about to end in the middle of one.
void removeUnfinishedDump(void);

#endif
