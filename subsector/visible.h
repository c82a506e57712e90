// Text from a data file or the command line made safe to quote in a
// message: a control character could move the cursor, retitle or clear the
// user's terminal.
#ifndef HXM_VISIBLE_H
#define HXM_VISIBLE_H

#include <cstddef>

// The length of the valid UTF-8 sequence that starts `text` (of `length`
// bytes), its character in `code`; 0 when the first byte starts none
// (overlong forms and surrogates included).
size_t utf8Sequence(const char *text, size_t length, unsigned *code);

// C0, DEL or C1: a character that a terminal may take as a command.
int isControlCharacter(unsigned code);

// Copies `length` bytes of `text` into `out` with each control character
// (C0, DEL and C1, as a byte or as UTF-8) written as \xhh; `out` has room
// for 4 * length + 1. Returns `out`.
char *visibleText(const char *text, size_t length, char *out);

// The same for a whole string, in memory of its own that the caller frees
// with free().
char *visibleCopy(const char *text);

#endif
