#include "display/resources.h"

#include <cstdio>
#include <cstdlib>

#include "state/options.h"
#include "state/xstate.h"

FontSet fontSet;
unsigned long palette[paletteSlots];
unsigned long blackPixel, whitePixel;
GC mainGC, eraseGC, inverseGC, rubberGC;
GC routeGC, gridGC, frameGC, boldGC, smallGC, ringGC, borderGC, redZoneGC, amberZoneGC, iconGC;
IconSet iconSet;

struct FontRow {
	XFontStruct **font;
	const char **option;
	const char *defaultName;
	const char *hint;
};

static const FontRow fontTable[] = {
	{ &fontSet.normal, &options.normalFont, "8x13",     "\tTry specifying a font for me to use with -fn\n" },
	{ &fontSet.bold,   &options.boldFont,   "8x13bold", "\tTry specifying a font for me to use with -fb\n" },
	{ &fontSet.small,  &options.smallFont,  "6x10",     "\tTry specifying a font for me to use with -fs\n" },
};

// Slots after the background, in the order they are allocated.
struct ColorRow {
	PaletteSlot slot;
	const char **option;
	const char *defaultName;
};

static const ColorRow colorTable[] = {
	{ foreground, &options.foregroundColor, nullptr },
	{ hex,        &options.hexColor,        nullptr },
	{ icon,       &options.iconColor,       "blue" },
	{ border,     &options.borderColor,     "LightSlateGrey" },
	{ xboat,      &options.xboatColor,      "MidnightBlue" },
	{ redZone,    &options.redZoneColor,    "red" },
	{ amberZone,  &options.amberZoneColor,  "LightGoldenrod" },
};

// The map's figures each have a GC of their own, so a redraw changes none.
// Figures in a colour that fell to black are tiled, so they still stand out.
struct GcRow {
	GC *gc;
	PaletteSlot color;
	int lineWidth;
	int capStyle;
	XFontStruct **font;
	int tiledIfBlack;
};

static const GcRow gcTable[] = {
	/* gc            colour      width  cap       font             tiled */
	{ &routeGC,      xboat,      5,     CapRound, nullptr,         0 },
	{ &gridGC,       hex,        0,     CapButt,  nullptr,         0 },
	{ &frameGC,      foreground, 3,     CapButt,  nullptr,         0 },
	{ &boldGC,       foreground, 0,     CapButt,  &fontSet.bold,   0 },
	{ &smallGC,      foreground, 0,     CapButt,  &fontSet.small,  0 },
	{ &ringGC,       foreground, 2,     CapButt,  nullptr,         0 },
	{ &borderGC,     border,     5,     CapButt,  nullptr,         1 },
	{ &redZoneGC,    redZone,    0,     CapButt,  nullptr,         1 },
	{ &amberZoneGC,  amberZone,  5,     CapButt,  nullptr,         1 },
	{ &iconGC,       icon,       0,     CapButt,  nullptr,         0 },
};

void loadFonts(void)
{
	for (const FontRow &row : fontTable) {
		const char *name = *row.option ? *row.option : row.defaultName;
		*row.font = XLoadQueryFont(display, name);
		if (*row.font)
			continue;
		fprintf(stderr, "%s: Cannot open font \"%s\"\n", options.programName, name);
		if (!*row.option)
			fputs(row.hint, stderr);
		exit(1);
	}
}

static Colormap defaultColormap(void)
{
	return DefaultColormap(display, DefaultScreen(display));
}

enum { colorFound, colorUnknown, colorcellsFull };

// Allocates `name` as a shared read-only cell of the default colormap in one
// request; only a failure pays for the look-up that says which step failed.
static int lookUpColor(const char *name, unsigned long *pixel)
{
	XColor color, exact;
	if (XAllocNamedColor(display, defaultColormap(), name, &color, &exact)) {
		*pixel = color.pixel;
		return colorFound;
	}
	return XParseColor(display, defaultColormap(), name, &exact) ? colorcellsFull : colorUnknown;
}

// What a colour that cannot be had says: why, then what is used instead.
struct ColorFailure {
	const char *unknown;
	const char *full;
	const char *fallback;
};

static const ColorFailure backgroundFailure = {
	"%s: %s - no such color in database\n", "%s: all colorcells allocated for %s!\n",
	"\tusing default value\n",
};
static const ColorFailure slotFailure = {
	"%s: %s - not in color database", "%s: all colorcells allocated for %s",
	"...using black instead\n",
};

// Gives `slot` the colour `name`, or reports why not and keeps `fallback`.
static void allocateColor(int slot, const char *name, unsigned long fallback,
                          const ColorFailure &failure)
{
	palette[slot] = fallback;
	if (!name)
		return;
	int found = lookUpColor(name, &palette[slot]);
	if (found == colorFound)
		return;
	fprintf(stderr, found == colorUnknown ? failure.unknown : failure.full,
	        options.programName, name);
	fputs(failure.fallback, stderr);
}

// Grey-scale visuals take the monochrome rule too: without colours there is
// nothing better to draw with than black on white.
void setUpPalette(void)
{
	int screen = DefaultScreen(display);
	Visual *visual = DefaultVisual(display, screen);
	blackPixel = BlackPixel(display, screen);
	whitePixel = WhitePixel(display, screen);
	if (screenDepth == 1 || options.blackAndWhite || visual->c_class <= GrayScale) {
		palette[background] = whitePixel;
		for (const ColorRow &row : colorTable)
			palette[row.slot] = blackPixel;
		return;
	}
	allocateColor(background, options.backgroundColor, whitePixel, backgroundFailure);
	for (const ColorRow &row : colorTable)
		allocateColor(row.slot, *row.option ? *row.option : row.defaultName, blackPixel,
		              slotFailure);
}

// Icons are copied with graphics exposures off: nothing comes back for them.
static GC createFigureGC(Window window, const GcRow &row)
{
	XGCValues values;
	values.foreground = palette[row.color];
	values.background = palette[background];
	values.line_width = row.lineWidth;
	values.cap_style = row.capStyle;
	values.fill_style = row.tiledIfBlack && values.foreground == blackPixel ? FillTiled : FillSolid;
	values.graphics_exposures = False;
	unsigned long mask = GCForeground | GCBackground | GCLineWidth | GCCapStyle | GCFillStyle |
	                     GCGraphicsExposures;
	if (row.font) {
		values.font = (*row.font)->fid;
		mask |= GCFont;
	}
	return XCreateGC(display, window, mask, &values);
}

void createGraphicsContexts(Window window)
{
	mainGC = XCreateGC(display, window, 0, nullptr);
	eraseGC = XCreateGC(display, window, 0, nullptr);
	inverseGC = XCreateGC(display, window, 0, nullptr);
	rubberGC = XCreateGC(display, window, 0, nullptr);
	XSetFont(display, mainGC, fontSet.normal->fid);
	XSetFont(display, eraseGC, fontSet.normal->fid);
	XSetFont(display, inverseGC, fontSet.normal->fid);
	XSetForeground(display, mainGC, palette[foreground]);
	XSetBackground(display, mainGC, palette[background]);
	XSetForeground(display, eraseGC, palette[background]);
	XSetBackground(display, eraseGC, palette[foreground]);
	XSetForeground(display, rubberGC, palette[foreground]);
	XSetBackground(display, rubberGC, palette[background]);
	XSetForeground(display, inverseGC, palette[background]);
	XSetBackground(display, inverseGC, palette[foreground]);
	XSetFunction(display, rubberGC, GXinvert);
	XSetLineAttributes(display, rubberGC, 1, LineSolid, CapButt, JoinMiter);
	// Inverting the planes where foreground and background differ turns the
	// background into the foreground; inverting them again restores any pixel.
	unsigned long planes = palette[foreground] ^ palette[background];
	XSetPlaneMask(display, rubberGC, planes ? planes : AllPlanes);
	for (const GcRow &row : gcTable)
		*row.gc = createFigureGC(window, row);
}

// A pixmap of the screen's depth from bitmap bits: filled by `zeros`, then
// each run of ones on a row as a rectangle filled by `ones`.
static Pixmap makePixmap(Window window, const unsigned char *bits, int size, GC ones, GC zeros)
{
	Pixmap pixmap = XCreatePixmap(display, window, size, size, screenDepth);
	XFillRectangle(display, pixmap, zeros, 0, 0, size, size);
	XRectangle runs[16 * 8];
	int count = 0;
	for (int y = 0; y < size; y++)
		for (int x = 0; x < size; x++) {
			if (!bitmapBit(bits, x, y))
				continue;
			int start = x;
			while (x + 1 < size && bitmapBit(bits, x + 1, y))
				x++;
			runs[count++] = { (short)start, (short)y, (unsigned short)(x + 1 - start), 1 };
		}
	if (count)
		XFillRectangles(display, pixmap, ones, runs, count);
	return pixmap;
}

// The checker tile has background ones on foreground; the icons are in the
// icon colour on the background.
void createIcons(Window window)
{
	iconSet.checkerTile = makePixmap(window, checkerBits, checkerSize, eraseGC, mainGC);
	for (const GcRow &row : gcTable)
		if (row.tiledIfBlack)
			XSetTile(display, *row.gc, iconSet.checkerTile);
	for (int i = 0; i < iconCount; i++) {
		iconSet.sizes[i] = iconBitmaps[i].size;
		iconSet.icons[i] = makePixmap(window, iconBitmaps[i].bits, iconBitmaps[i].size, iconGC, eraseGC);
	}
}
