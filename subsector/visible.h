// Text from a data file made safe to quote in a message: a control
// character could move the cursor, retitle or clear the user's terminal.
#ifndef HXM_VISIBLE_H
#define HXM_VISIBLE_H

#include <cstddef>

// Copies `length` bytes of `text` into `out` with each control byte (C0,
// DEL and the C1 range 0x80-0x9f) written as \xhh; `out` has room for
// 4 * length + 1. Returns `out`.
char *visibleText(const char *text, size_t length, char *out);

#endif
