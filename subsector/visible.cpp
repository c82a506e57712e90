/*
 * Rewrites text byte by byte, widening control bytes to four characters.
 */
#include "subsector/visible.h"

#include <cstdio>

static int isControl(unsigned char c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f); }

char *visibleText(const char *text, size_t length, char *out)
{
	char *end = out;
	for (size_t i = 0; i < length; i++) {
		// Unsigned, so that 0x9b tests as 155 and prints as two digits.
		unsigned char c = text[i];
		if (isControl(c))
			end += sprintf(end, "\\x%02x", c);
		else
			*end++ = c;
	}
	*end = '\0';
	return out;
}
