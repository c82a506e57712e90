/*
 * Copies text with its control characters spelled out. visibleText advances by the size
 * utf8Sequence returns, or by one byte where that is 0, so malformed input is still walked to its
 * end.
 */
#include "subsector/visible.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

size_t utf8Sequence(const char *text, size_t length, unsigned *code)
{
	unsigned char first = text[0];
	size_t size = first < 0x80 ? 1 : first >= 0xc2 && first < 0xe0 ? 2 : first >= 0xe0 && first < 0xf0 ? 3
	            : first >= 0xf0 && first < 0xf5 ? 4 : 0;
	if (size == 0 || size > length)
		return 0;
	unsigned value = size == 1 ? first : first & (0x7f >> size);
	for (size_t i = 1; i < size; i++) {
		unsigned char next = text[i];
		if ((next & 0xc0) != 0x80)
			return 0;
		value = value << 6 | (next & 0x3f);
	}
	// Indexed by sequence size, this refuses overlong forms: e0 80 80 decodes to 0, below the
	// 0x800 that three bytes must reach.
	static const unsigned smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
	if (value < smallest[size] || value > 0x10ffff || (value >= 0xd800 && value < 0xe000))
		return 0;
	*code = value;
	return size;
}

int isControlCharacter(unsigned code) { return code < 0x20 || (code >= 0x7f && code < 0xa0); }

char *visibleText(const char *text, size_t length, char *out)
{
	char *end = out;
	for (size_t i = 0; i < length;) {
		unsigned code;
		size_t size = utf8Sequence(text + i, length - i, &code);
		if (size == 0) {   // a byte of no sequence stands for itself
			code = (unsigned char)text[i];
			size = 1;
		}
		// Control codes lie below 0xa0, so two hex digits suffice: byte 1b becomes \x1b, the
		// fourfold growth that visibleCopy allocates for.
		if (isControlCharacter(code))
			end += sprintf(end, "\\x%02x", code);
		else {
			memcpy(end, text + i, size);
			end += size;
		}
		i += size;
	}
	*end = '\0';
	return out;
}

char *visibleCopy(const char *text)
{
	size_t length = strlen(text);
	char *out = (char *)malloc(4 * length + 1);
	if (!out)   // as the C++ runtime's new would end it, without loading that runtime
		abort();
	return visibleText(text, length, out);
}
