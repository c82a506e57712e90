#include "display/resources.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>

#include "scene/pens.h"
#include "state/xstate.h"
#include "subsector/visible.h"

FontSet fontSet;
unsigned long palette[paletteSlots];
unsigned long blackPixel, whitePixel;
GC mainGC, eraseGC, inverseGC, rubberGC;
GC penGCs[penCount];
IconSet iconSet;

namespace {
struct FontRow {
	XFontStruct **font;
	const char *defaultName;
	const char *hint;
};
}  // namespace

// In the order of ResourceNames.fonts.
static const FontRow fontTable[] = {
	{ &fontSet.normal, "8x13",     "\tTry specifying a font for me to use with -fn\n" },
	{ &fontSet.bold,   "8x13bold", "\tTry specifying a font for me to use with -fb\n" },
	{ &fontSet.small,  "6x10",     "\tTry specifying a font for me to use with -fs\n" },
};

namespace {
// How the palette is had: black on white without asking, every colour
// asked for in the batch, or each asked for through Xlib in turn.
enum PaletteRule { monochrome, batchedColors, colorsByXlib };

// The start-up batch: the names asked for and the replies still to take.
struct Batch {
	ResourceNames names;
	xcb_font_t fonts[fontCount];
	xcb_void_cookie_t opened[fontCount];
	xcb_query_font_cookie_t queried[fontCount];
	PaletteRule rule;
	xcb_alloc_named_color_cookie_t colors[paletteSlots];
};
}  // namespace

static Batch batch;

// Where Xlib looks for a colour database of its own when XCMSDB names none.
static const char xcmsDatabase[] = "/usr/share/X11/Xcms.txt";

// Opening is checked, so that a font that is not there comes back to us as
// an error instead of going to Xlib's handler.
static void requestFont(xcb_connection_t *connection, int i, const char *name)
{
	batch.fonts[i] = xcb_generate_id(connection);
	batch.opened[i] = xcb_open_font_checked(connection, batch.fonts[i], strlen(name), name);
	batch.queried[i] = xcb_query_font(connection, batch.fonts[i]);
}

static XCharStruct charStruct(const xcb_charinfo_t &info)
{
	return { info.left_side_bearing, info.right_side_bearing, info.character_width,
	         info.ascent, info.descent, info.attributes };
}

// The per-character metrics and the properties of a queried font, as
// XLoadQueryFont would have kept them; 0 when there is no memory for them.
static int copyFontTables(XFontStruct *font, const xcb_query_font_reply_t *reply)
{
	int count = xcb_query_font_char_infos_length(reply);
	if (count && !(font->per_char = (XCharStruct *)calloc(count, sizeof(XCharStruct))))
		return 0;
	const xcb_charinfo_t *infos = xcb_query_font_char_infos(reply);
	for (int i = 0; i < count; i++)
		font->per_char[i] = charStruct(infos[i]);
	font->n_properties = xcb_query_font_properties_length(reply);
	int properties = font->n_properties;
	if (properties && !(font->properties = (XFontProp *)calloc(properties, sizeof(XFontProp))))
		return 0;
	const xcb_fontprop_t *values = xcb_query_font_properties(reply);
	for (int i = 0; i < properties; i++)
		font->properties[i] = { values[i].name, values[i].value };
	return 1;
}

static XFontStruct *fontFromReply(Font id, const xcb_query_font_reply_t *reply)
{
	XFontStruct *font = (XFontStruct *)calloc(1, sizeof(XFontStruct));
	if (!font)
		return nullptr;
	font->fid = id;
	font->direction = reply->draw_direction;
	font->min_char_or_byte2 = reply->min_char_or_byte2;
	font->max_char_or_byte2 = reply->max_char_or_byte2;
	font->min_byte1 = reply->min_byte1;
	font->max_byte1 = reply->max_byte1;
	font->all_chars_exist = reply->all_chars_exist;
	font->default_char = reply->default_char;
	font->min_bounds = charStruct(reply->min_bounds);
	font->max_bounds = charStruct(reply->max_bounds);
	font->ascent = reply->font_ascent;
	font->descent = reply->font_descent;
	if (copyFontTables(font, reply))
		return font;
	free(font->per_char);
	free(font);
	return nullptr;
}

// The batch's font i with its metrics, or null when it cannot be had.
static XFontStruct *takeFont(xcb_connection_t *connection, int i)
{
	xcb_generic_error_t *error = nullptr;
	xcb_query_font_reply_t *reply = xcb_query_font_reply(connection, batch.queried[i], &error);
	free(error);
	free(xcb_request_check(connection, batch.opened[i]));
	XFontStruct *font = reply ? fontFromReply(batch.fonts[i], reply) : nullptr;
	free(reply);
	return font;
}

XFontStruct *roleFont(int role)
{
	return role == boldText ? fontSet.bold : role == smallText ? fontSet.small : fontSet.normal;
}

int slotIsCheckered(int slot)
{
	return slotCheckeredWhenBlack(slot) && palette[slot] == blackPixel;
}

void loadFonts(void)
{
	xcb_connection_t *connection = XGetXCBConnection(display);
	for (int i = 0; i < fontCount; i++) {
		const FontRow &row = fontTable[i];
		const char *chosen = batch.names.fonts[i];
		if ((*row.font = takeFont(connection, i)))
			continue;
		char *shown = visibleCopy(chosen ? chosen : row.defaultName);
		fprintf(stderr, "%s: Cannot open font \"%s\"\n", batch.names.programName, shown);
		free(shown);
		if (!chosen)
			fputs(row.hint, stderr);
		exit(1);
	}
}

static Colormap defaultColormap(void)
{
	return DefaultColormap(display, DefaultScreen(display));
}

// The slots that a subsector's map has, or a sector's all.
static int slotTaken(const ColourOption &row)
{
	return row.inHxm || batch.names.everySlot;
}

static const char *colorName(const ColourOption &row)
{
	const char *chosen = batch.names.colors[row.slot];
	return chosen ? chosen : row.defaultName;
}

// Whether Xlib hands the name to the server as it is: it reads a name that
// begins with '#' or holds a ':' as numbers itself, and looks in its own
// colour database, if there is one, before it asks the server.
static int serverLooksUp(const char *name)
{
	return name[0] != '#' && !strchr(name, ':');
}

// Grey-scale visuals take the monochrome rule too: without colours there is
// nothing better to draw with than black on white.
static PaletteRule paletteRule(void)
{
	Visual *visual = DefaultVisual(display, DefaultScreen(display));
	if (screenDepth == 1 || batch.names.blackAndWhite || visual->c_class <= GrayScale)
		return monochrome;
	if (getenv("XCMSDB") || access(xcmsDatabase, F_OK) == 0)
		return colorsByXlib;
	for (const ColourOption &row : colourOptions)
		if (slotTaken(row) && colorName(row) && !serverLooksUp(colorName(row)))
			return colorsByXlib;
	return batchedColors;
}

void requestFontsAndColors(const ResourceNames &names)
{
	batch.names = names;
	xcb_connection_t *connection = XGetXCBConnection(display);
	for (int i = 0; i < fontCount; i++)
		requestFont(connection, i, names.fonts[i] ? names.fonts[i] : fontTable[i].defaultName);
	batch.rule = paletteRule();
	if (batch.rule != batchedColors)
		return;
	for (const ColourOption &row : colourOptions)
		if (slotTaken(row) && colorName(row))
			batch.colors[row.slot] = xcb_alloc_named_color(connection, defaultColormap(),
			                                               strlen(colorName(row)), colorName(row));
}

enum { colorFound, colorUnknown, colorcellsFull };

// A colour that could not be allocated is looked up, to say which step failed.
static int missingColor(const char *name)
{
	XColor exact;
	return XParseColor(display, defaultColormap(), name, &exact) ? colorcellsFull : colorUnknown;
}

// The reply to the batch's allocation of the row's colour.
static int takeColor(const ColourOption &row, unsigned long *pixel)
{
	xcb_connection_t *connection = XGetXCBConnection(display);
	xcb_generic_error_t *error = nullptr;
	xcb_alloc_named_color_reply_t *reply =
		xcb_alloc_named_color_reply(connection, batch.colors[row.slot], &error);
	free(error);
	if (reply)
		*pixel = reply->pixel;
	free(reply);
	return reply ? colorFound : missingColor(colorName(row));
}

// Allocates the colour as a shared read-only cell of the default colormap
// the way Xlib reads its name.
static int allocateByXlib(const char *name, unsigned long *pixel)
{
	XColor color, exact;
	if (!XAllocNamedColor(display, defaultColormap(), name, &color, &exact))
		return missingColor(name);
	*pixel = color.pixel;
	return colorFound;
}

static unsigned long fallbackPixel(const ColourOption &row)
{
	return row.slot == background ? whitePixel : blackPixel;
}

// Gives the row's slot its colour, or reports why not and keeps the fallback.
static void allocateColor(const ColourOption &row)
{
	const char *name = colorName(row);
	palette[row.slot] = fallbackPixel(row);
	if (!name)
		return;
	int found = batch.rule == batchedColors ? takeColor(row, &palette[row.slot])
	                                        : allocateByXlib(name, &palette[row.slot]);
	if (found == colorFound)
		return;
	char *shown = visibleCopy(name);
	fprintf(stderr, found == colorUnknown ? row.failure->unknown : row.failure->full, batch.names.programName,
	        shown);
	free(shown);
	fputs(row.failure->fallback, stderr);
}

void setUpPalette(void)
{
	int screen = DefaultScreen(display);
	blackPixel = BlackPixel(display, screen);
	whitePixel = WhitePixel(display, screen);
	for (const ColourOption &row : colourOptions)
		if (!slotTaken(row))
			continue;
		else if (batch.rule == monochrome)
			palette[row.slot] = fallbackPixel(row);
		else
			allocateColor(row);
}

// Each pen has a GC of its own, so a redraw changes none. Figures in a
// colour that fell to black are tiled, so they still stand out. Icons are
// copied with graphics exposures off: nothing comes back for them.
static GC createPenGC(Window window, const PenRow &row)
{
	XGCValues values;
	values.foreground = palette[row.color];
	values.background = palette[background];
	values.line_width = row.lineWidth;
	values.cap_style = row.cap == roundCap ? CapRound : CapButt;
	values.fill_style = row.checkeredWhenBlack && values.foreground == blackPixel ? FillTiled : FillSolid;
	values.graphics_exposures = False;
	values.font = roleFont(row.font)->fid;
	return XCreateGC(display, window,
	                 GCForeground | GCBackground | GCLineWidth | GCCapStyle | GCFillStyle | GCGraphicsExposures |
	                 GCFont, &values);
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
	for (int pen = 0; pen < penCount; pen++)
		penGCs[pen] = createPenGC(window, penRow(pen));
}

// The runs of ones on row y, left to right, one rectangle a run, taken a
// run at a time from the row's 16 bits; returns how many.
static int rowRuns(const unsigned char *bits, int size, int y, XRectangle *runs)
{
	unsigned row = (bits[2 * y] | bits[2 * y + 1] << 8) & ((1u << size) - 1);
	int count = 0;
	while (row) {
		int start = __builtin_ctz(row), length = __builtin_ctz(~(row >> start));
		runs[count++] = { (short)start, (short)y, (unsigned short)length, 1 };
		row &= ~(((1u << length) - 1) << start);
	}
	return count;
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
		count += rowRuns(bits, size, y, runs + count);
	if (count)
		XFillRectangles(display, pixmap, ones, runs, count);
	return pixmap;
}

// The checker tile has background ones on foreground; the icons are in the
// icon colour on the background.
void createIcons(Window window)
{
	iconSet.checkerTile = makePixmap(window, checkerBits, checkerSize, eraseGC, mainGC);
	for (int pen = 0; pen < penCount; pen++)
		if (penRow(pen).checkeredWhenBlack)
			XSetTile(display, penGCs[pen], iconSet.checkerTile);
	for (int i = 0; i < iconCount; i++) {
		iconSet.sizes[i] = iconBitmaps[i].size;
		iconSet.icons[i] = makePixmap(window, iconBitmaps[i].bits, iconBitmaps[i].size, penGCs[iconPen], eraseGC);
	}
}
