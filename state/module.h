// The module of what a plain subsector at 1:1 never needs (the drawing at
// other scales, the reading of sectors), loaded the first time one of its
// entries is asked for, so that such runs load neither it nor what it links.
#ifndef HXM_MODULE_H
#define HXM_MODULE_H

// The module's entry `name`; null, having said why once, when the module
// cannot be had.
void *moduleEntry(const char *name, const char *programName);

#endif
