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

#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>

#include "display/renderer.h"
#include "display/resources.h"
#include "geometry/hexgeometry.h"
#include "state/xstate.h"
#include "subsector/replacefile.h"

enum { headerWords = 25, colorEntrySize = 12, fileVersion = 7 };

// The image comes in horizontal bands, a few requested ahead, so the server
// sends the next while this one is written.
enum { bandRows = 54, bandCount = (mapHeight + bandRows - 1) / bandRows, bandsAhead = 3 };

static const char dumpName[] = "hxm.xwd";

// The header's words and the window name after them, its terminator included.
enum { headerSize = 4 * headerWords + sizeof dumpName };

// The temporary file while it exists.
static const char *unfinishedName;

namespace {
// How the server lays out the rows of an image of the screen's depth.
struct ImageLayout {
	int bitsPerPixel;
	int scanlinePad;
	uint32_t bytesPerLine;
};

// What one dump holds; released together, whatever was reached.
struct Dump {
	Pixmap pixmap;
	int file;   // descriptor, -1 until opened
	ImageLayout layout;
	uint32_t *pixels;   // the colour entries' pixels
	int colorCount;
	xcb_query_colors_reply_t *colors;   // their colours, in the same order
	int error;   // errno of the step that failed
	char temporaryName[temporaryNameRoom];
};
}  // namespace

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
static int choosePixels(Dump *dump)
{
	Visual *visual = DefaultVisual(display, DefaultScreen(display));
	int n = visual->map_entries;
	uint32_t *pixels = (uint32_t *)calloc(n > 0 ? n : 1, sizeof *pixels);
	if (!pixels)
		return 0;
	int channels = visual->c_class == TrueColor || visual->c_class == DirectColor;
	unsigned long red = 0, green = 0, blue = 0;
	for (int i = 0; i < n; i++) {
		pixels[i] = channels ? red | green | blue : (unsigned long)i;
		red = nextChannel(red, visual->red_mask);
		green = nextChannel(green, visual->green_mask);
		blue = nextChannel(blue, visual->blue_mask);
	}
	dump->pixels = pixels;
	dump->colorCount = n;
	return n;
}

static xcb_query_colors_cookie_t requestColors(xcb_connection_t *connection, const Dump &dump)
{
	return xcb_query_colors(connection, DefaultColormap(display, DefaultScreen(display)), dump.colorCount,
	                        dump.pixels);
}

// Awaited as a band is, so a stop signal ends the wait at once; a reply
// not waited for is discarded.
static int takeColors(Dump *dump, xcb_query_colors_cookie_t cookie)
{
	dump->colors = (xcb_query_colors_reply_t *)awaitReply(cookie.sequence);
	if (!dump->colors && stopRequested())
		xcb_discard_reply(XGetXCBConnection(display), cookie.sequence);
	return dump->colors && xcb_query_colors_colors_length(dump->colors) == dump->colorCount;
}

static int findLayout(ImageLayout *layout)
{
	int count = 0;
	XPixmapFormatValues *formats = XListPixmapFormats(display, &count);
	int found = 0;
	for (int i = 0; i < count && !found; i++) {
		if (formats[i].depth != screenDepth)
			continue;
		int pad = formats[i].scanline_pad;
		layout->bitsPerPixel = formats[i].bits_per_pixel;
		layout->scanlinePad = pad;
		layout->bytesPerLine = (mapWidth * layout->bitsPerPixel + pad - 1) / pad * pad / 8;
		found = 1;
	}
	XFree(formats);
	return found;
}

static void fillHeader(unsigned char *header, const ImageLayout &layout, const Visual *visual, int n)
{
	const uint32_t words[headerWords] = {
		headerSize, fileVersion, ZPixmap, (uint32_t)screenDepth,
		mapWidth, mapHeight, 0,
		(uint32_t)ImageByteOrder(display), (uint32_t)BitmapUnit(display),
		(uint32_t)BitmapBitOrder(display), (uint32_t)layout.scanlinePad,
		(uint32_t)layout.bitsPerPixel, layout.bytesPerLine,
		(uint32_t)visual->c_class, (uint32_t)visual->red_mask, (uint32_t)visual->green_mask,
		(uint32_t)visual->blue_mask, (uint32_t)visual->bits_per_rgb,
		(uint32_t)visual->map_entries, (uint32_t)n,
		mapWidth, mapHeight, 0, 0, 0,
	};
	for (int i = 0; i < headerWords; i++)
		putBigEndian(header + 4 * i, words[i], 4);
}

// The blocks before the image, in one write: header, window name, colours.
static int writeHead(const Dump &dump)
{
	size_t colorBytes = (size_t)colorEntrySize * dump.colorCount;
	unsigned char *head = (unsigned char *)calloc(headerSize + colorBytes, 1);
	if (!head)
		return 0;
	fillHeader(head, dump.layout, DefaultVisual(display, DefaultScreen(display)), dump.colorCount);
	memcpy(head + 4 * headerWords, dumpName, sizeof dumpName);
	unsigned char *entries = head + headerSize;
	const xcb_rgb_t *colors = xcb_query_colors_colors(dump.colors);
	for (int i = 0; i < dump.colorCount; i++) {
		unsigned char *entry = entries + colorEntrySize * i;
		putBigEndian(entry, dump.pixels[i], 4);
		putBigEndian(entry + 4, colors[i].red, 2);
		putBigEndian(entry + 6, colors[i].green, 2);
		putBigEndian(entry + 8, colors[i].blue, 2);
		entry[10] = DoRed | DoGreen | DoBlue;
	}
	int written = writeAll(dump.file, head, headerSize + colorBytes);
	free(head);
	return written;
}

static int bandHeight(int band)
{
	return band < bandCount - 1 ? bandRows : mapHeight - band * bandRows;
}

static xcb_get_image_cookie_t requestBand(xcb_connection_t *connection, Pixmap pixmap, int band)
{
	return xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, 0, band * bandRows,
	                     mapWidth, bandHeight(band), ~0u);
}

namespace {
// What the map shows, as drawMap takes it.
struct MapContent {
	const Subsector &subsector;
	const DisplayToggles &toggles;
	const BorderSegment *marked;
	int markedCount;
	const MapLook &look;
};
}  // namespace

static Pixmap renderOffScreen(const MapContent &content)
{
	Pixmap pixmap = XCreatePixmap(display, mapWindow, mapWidth, mapWindowHeight, screenDepth);
	XFillRectangle(display, pixmap, eraseGC, 0, 0, mapWidth, mapWindowHeight);
	drawMap(pixmap, content.subsector, content.toggles, content.marked, content.markedCount, content.look);
	return pixmap;
}

// A stop signal ends the dump at its next step, as a failure.
static int failed(Dump *dump)
{
	dump->error = stopRequested() ? EINTR : errno;
	return 0;
}

// Writes one band's reply, which must hold exactly its rows, straight to the
// file: the bands are large, a buffer would only copy them. Frees it.
static int writeBand(const Dump &dump, xcb_get_image_reply_t *reply, int band)
{
	size_t length = reply ? xcb_get_image_data_length(reply) : 0;
	int written = reply && length == (size_t)dump.layout.bytesPerLine * bandHeight(band) &&
	              writeAll(dump.file, xcb_get_image_data(reply), length);
	free(reply);
	return written;
}

// Every band is asked for and collected, also after a failure (`written`
// 0), so no reply is left behind on the connection; the first failure keeps
// its errno. A stop signal ends the wait at once: the replies still owed are
// discarded. Band 0 has been asked for already.
static int writeImage(Dump *dump, xcb_get_image_cookie_t *cookies, int written)
{
	xcb_connection_t *connection = XGetXCBConnection(display);
	int requested = 1, collected = 0;
	while (collected < bandCount) {
		for (; requested < bandCount && requested <= collected + bandsAhead; requested++)
			cookies[requested] = requestBand(connection, dump->pixmap, requested);
		void *reply = awaitReply(cookies[collected].sequence);
		if (!reply && stopRequested())
			break;
		if (!written)
			free(reply);
		else if (!writeBand(*dump, (xcb_get_image_reply_t *)reply, collected))
			written = failed(dump);
		collected++;
	}
	for (int band = collected; band < requested; band++)
		xcb_discard_reply(connection, cookies[band].sequence);
	if (written && stopRequested())
		written = failed(dump);
	return written;
}

// The first band goes out right behind the colour query, whose reply comes
// once the server has finished the rendering: one wait for both.
static int produceDump(Dump *dump, const MapContent &content)
{
	if (!findLayout(&dump->layout) || !choosePixels(dump))
		return failed(dump);
	dump->pixmap = renderOffScreen(content);
	if ((dump->file = createTemporaryFor(dumpName, creationMode(), dump->temporaryName)) < 0)
		return failed(dump);
	unfinishedName = dump->temporaryName;
	xcb_connection_t *connection = XGetXCBConnection(display);
	xcb_query_colors_cookie_t colors = requestColors(connection, *dump);
	xcb_get_image_cookie_t cookies[bandCount];
	cookies[0] = requestBand(connection, dump->pixmap, 0);
	int head = takeColors(dump, colors) && !stopRequested() && writeHead(*dump);
	return writeImage(dump, cookies, head || failed(dump));
}

// Releases what the dump acquired; the file's close is part of its success.
static int releaseDump(Dump *dump, int written)
{
	free(dump->pixels);
	free(dump->colors);
	if (dump->pixmap && !stopEndedConnection())   // an ended connection takes no request
		XFreePixmap(display, dump->pixmap);
	if (dump->file < 0)
		return 0;
	if (close(dump->file) != 0 && written)
		written = failed(dump);
	if (written && rename(dump->temporaryName, dumpName) != 0)
		written = failed(dump);
	if (!written)
		unlink(dump->temporaryName);
	unfinishedName = nullptr;
	return written;
}

int writeMapDump(const char *programName, const Subsector &subsector, const DisplayToggles &toggles,
                 const BorderSegment *marked, int markedCount, const MapLook &look)
{
	Dump dump = {};
	dump.file = -1;
	MapContent content = { subsector, toggles, marked, markedCount, look };
	int written = releaseDump(&dump, produceDump(&dump, content));
	if (!written)
		fprintf(stderr, "%s: Cannot write %s: %s\n", programName, dumpName,
		        strerror(dump.error));
	return written;
}

void removeUnfinishedDump(void)
{
	if (unfinishedName)
		unlink(unfinishedName);
}
