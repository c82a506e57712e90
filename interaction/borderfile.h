#ifndef HXM_BORDERFILE_H
#define HXM_BORDERFILE_H

// Writes the marked borders that follow hex sides into the data file the run
// was started with, as border lines; they are then the file's borders, and
// the marks that were not written stay marked. Says what it wrote, or why
// it wrote nothing.
void writeMarkedBorders(void);

#endif
