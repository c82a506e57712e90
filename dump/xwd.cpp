// Writes the map, rendered afresh off screen, as an X Window Dump (format
// version 7) named "hxm.xwd". The file is written under a temporary name and
// renamed when complete, so a failed dump leaves any earlier file intact.
#include "dump/xwd.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <sys/stat.h>

#include <X11/Xutil.h>

#include "display/renderer.h"
#include "display/resources.h"
#include "driver/options.h"
#include "driver/xstate.h"

enum {
	headerWords = 25, dumpHeight = 1080, colorEntrySize = 12,
	fileVersion = 7, headerSize = 100 + 8,
};

static const char dumpName[] = "hxm.xwd";
static const char temporaryPattern[] = "hxm.xwd.XXXXXX";

// What one dump holds; released together, whatever was reached.
struct Dump {
	Pixmap pixmap;
	FILE *file;
	XImage *image;
	XColor *colors;
	int colorCount;
	int error;   // errno of the step that failed
	char temporaryName[sizeof temporaryPattern];
};

static void putBigEndian(unsigned char *out, uint32_t value, int bytes)
{
	for (int i = bytes - 1; i >= 0; i--, value >>= 8)
		out[i] = value & 0xff;
}

static unsigned long lowestBit(unsigned long mask) { return mask & (~mask + 1); }

// Steps one channel of a true-colour pixel, wrapping to 0 past its mask.
static unsigned long nextChannel(unsigned long value, unsigned long mask)
{
	value += lowestBit(mask);
	return value > mask ? 0 : value;
}

// On true- and direct-colour visuals entry i holds the pixel whose every
// channel is i, the way readers take such a file's colour entries.
static int buildColorTable(XColor **table)
{
	int screen = DefaultScreen(display);
	Visual *visual = DefaultVisual(display, screen);
	int n = visual->map_entries;
	XColor *colors = (XColor *)calloc(n > 0 ? n : 1, sizeof(XColor));
	if (!colors)
		return 0;
	int channels = visual->c_class == TrueColor || visual->c_class == DirectColor;
	unsigned long red = 0, green = 0, blue = 0;
	for (int i = 0; i < n; i++) {
		colors[i].pixel = channels ? red | green | blue : (unsigned long)i;
		red = nextChannel(red, visual->red_mask);
		green = nextChannel(green, visual->green_mask);
		blue = nextChannel(blue, visual->blue_mask);
	}
	XQueryColors(display, DefaultColormap(display, screen), colors, n);
	*table = colors;
	return n;
}

static void fillHeader(unsigned char *header, const XImage *image, const Visual *visual, int n)
{
	const uint32_t words[headerWords] = {
		headerSize, fileVersion, ZPixmap, (uint32_t)image->depth,
		(uint32_t)image->width, (uint32_t)image->height, (uint32_t)image->xoffset,
		(uint32_t)image->byte_order, (uint32_t)image->bitmap_unit,
		(uint32_t)image->bitmap_bit_order, (uint32_t)image->bitmap_pad,
		(uint32_t)image->bits_per_pixel, (uint32_t)image->bytes_per_line,
		(uint32_t)visual->c_class, (uint32_t)visual->red_mask, (uint32_t)visual->green_mask,
		(uint32_t)visual->blue_mask, (uint32_t)visual->bits_per_rgb,
		(uint32_t)visual->map_entries, (uint32_t)n,
		(uint32_t)image->width, (uint32_t)image->height, 0, 0, 0,
	};
	for (int i = 0; i < headerWords; i++)
		putBigEndian(header + 4 * i, words[i], 4);
}

static int writeBlock(FILE *file, const void *data, size_t length)
{
	return fwrite(data, 1, length, file) == length;
}

// The four blocks in file order: header, window name, colours, image data.
static int writeBlocks(const Dump &dump, const Visual *visual)
{
	unsigned char header[4 * headerWords];
	fillHeader(header, dump.image, visual, dump.colorCount);
	size_t colorBytes = (size_t)colorEntrySize * dump.colorCount;
	unsigned char *entries = (unsigned char *)calloc(colorBytes, 1);
	if (!entries)
		return 0;
	for (int i = 0; i < dump.colorCount; i++) {
		unsigned char *entry = entries + colorEntrySize * i;
		const XColor &color = dump.colors[i];
		putBigEndian(entry, color.pixel, 4);
		putBigEndian(entry + 4, color.red, 2);
		putBigEndian(entry + 6, color.green, 2);
		putBigEndian(entry + 8, color.blue, 2);
		entry[10] = color.flags;
	}
	size_t imageBytes = (size_t)dump.image->bytes_per_line * dump.image->height;
	int written = writeBlock(dump.file, header, sizeof header) &&
	              writeBlock(dump.file, dumpName, sizeof dumpName) &&
	              writeBlock(dump.file, entries, colorBytes) &&
	              writeBlock(dump.file, dump.image->data, imageBytes);
	free(entries);
	return written;
}

// The temporary file gets the mode that creating "hxm.xwd" would have given.
static FILE *openTemporary(char *temporaryName)
{
	memcpy(temporaryName, temporaryPattern, sizeof temporaryPattern);
	int fd = mkstemp(temporaryName);
	if (fd < 0)
		return nullptr;
	mode_t mask = umask(0);
	umask(mask);
	FILE *file = fchmod(fd, 0666 & ~mask) == 0 ? fdopen(fd, "wb") : nullptr;
	if (!file) {
		int error = errno;
		close(fd);
		unlink(temporaryName);
		errno = error;
	}
	return file;
}

static Pixmap renderOffScreen(void)
{
	Pixmap pixmap = XCreatePixmap(display, mapWindow, mapWidth, mapHeight, screenDepth);
	if (!pixmap)
		return 0;
	XFillRectangle(display, pixmap, eraseGC, 0, 0, mapWidth, mapHeight);
	drawMap(pixmap);
	return pixmap;
}

static int failed(Dump *dump)
{
	dump->error = errno;
	return 0;
}

static int produceDump(Dump *dump)
{
	XWindowAttributes attributes;
	if (!XGetWindowAttributes(display, mapWindow, &attributes))
		return failed(dump);
	if (!(dump->pixmap = renderOffScreen()))
		return failed(dump);
	if (!(dump->file = openTemporary(dump->temporaryName)))
		return failed(dump);
	dump->image = XGetImage(display, dump->pixmap, 0, 0, mapWidth, dumpHeight, AllPlanes, ZPixmap);
	if (!dump->image)
		return failed(dump);
	XSync(display, False);
	if (!(dump->colorCount = buildColorTable(&dump->colors)))
		return failed(dump);
	XFlush(display);
	return writeBlocks(*dump, attributes.visual) || failed(dump);
}

// Releases what the dump acquired; the file's close is part of its success.
static int releaseDump(Dump *dump, int written)
{
	free(dump->colors);
	if (dump->image)
		XDestroyImage(dump->image);
	if (dump->pixmap)
		XFreePixmap(display, dump->pixmap);
	if (!dump->file)
		return 0;
	if (fclose(dump->file) != 0 && written)
		written = failed(dump);
	if (written && rename(dump->temporaryName, dumpName) != 0)
		written = failed(dump);
	if (!written)
		unlink(dump->temporaryName);
	return written;
}

int writeMapDump(void)
{
	Dump dump = {};
	int written = releaseDump(&dump, produceDump(&dump));
	if (!written)
		fprintf(stderr, "%s: Cannot write %s: %s\n", options.programName, dumpName,
		        strerror(dump.error));
	return written;
}
