// The module that draws hxm's map at any scale: the scene replayed by the
// same cairo drawing as the printed map, onto an X drawable.
#include <cstdio>
#include <cstring>
#include <string>

#include <cairo-xlib.h>

#include "cairo/replay.h"
#include "plus/entries.h"

// Found once, on the first frame, and kept for the run.
static MapFonts *fonts;

static int findFonts(const char *programName)
{
	if (fonts)
		return 1;
	std::string error;
	MapFonts *found = new MapFonts;
	if (!found->load(&error)) {
		fprintf(stderr, "%s: %s\n", programName, error.c_str());
		delete found;
		return 0;
	}
	fonts = found;
	return 1;
}

// The title in the bold font at its size at 1:1, on its box of the
// background, centred at the window's top whatever the scale.
static void drawTitle(cairo_t *cr, const ScaledFrame *frame)
{
	enum { titleTop = 3 };
	std::string title = latin1ToUtf8(frame->title, (int)strcspn(frame->title, "\r\n"));
	if (title.empty())
		return;
	const FontCell &cell = fonts->cell(boldText);
	int width = fonts->width(boldText, title), left = (frame->width - width) / 2;
	cairo_identity_matrix(cr);
	setColour(cr, frame->palette.colours[background]);
	cairo_rectangle(cr, left - cell.advance, titleTop, width + 2 * cell.advance, cell.ascent + cell.descent + 2);
	cairo_fill(cr);
	setColour(cr, frame->palette.colours[foreground]);
	cairo_set_font_face(cr, fonts->face(boldText));
	cairo_set_font_size(cr, fonts->size(boldText));
	cairo_move_to(cr, left, titleTop + 1 + cell.ascent);
	cairo_show_text(cr, title.c_str());
}

static cairo_status_t drawInto(cairo_surface_t *surface, const ScaledFrame *frame)
{
	cairo_t *cr = cairo_create(surface);
	setColour(cr, frame->palette.colours[background]);
	cairo_paint(cr);
	cairo_scale(cr, frame->scale, frame->scale);
	cairo_translate(cr, -frame->originX, -frame->originY);
	MapArea shown = { frame->originY, frame->originY + frame->height / frame->scale, frame->originX,
	                  frame->originX + frame->width / frame->scale };
	drawScene(cr, *frame->scene, frame->palette, *fonts, shown);
	if (frame->title)
		drawTitle(cr, frame);
	cairo_surface_flush(surface);
	cairo_status_t status = cairo_status(cr);
	cairo_destroy(cr);
	return status;
}

// Whether the screen lays out pixels as cairo's RGB24 images do, so that an
// image drawn here goes to the server as it is.
static int takesRgb24(const ScaledFrame *frame)
{
	const Visual *visual = frame->visual;
	return visual->red_mask == 0xff0000 && visual->green_mask == 0xff00 && visual->blue_mask == 0xff &&
	       DefaultDepth(frame->display, DefaultScreen(frame->display)) == 24 &&
	       ImageByteOrder(frame->display) == LSBFirst;
}

// Drawn here and sent as an image: most screens draw cairo's shapes and
// glyphs through the render extension more slowly than the client does.
static cairo_status_t drawAsImage(const ScaledFrame *frame)
{
	static GC gc;
	cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, frame->width, frame->height);
	cairo_status_t status = drawInto(surface, frame);
	if (status == CAIRO_STATUS_SUCCESS) {
		if (!gc)
			gc = XCreateGC(frame->display, frame->drawable, 0, nullptr);
		XImage image = {};
		image.width = frame->width;
		image.height = frame->height;
		image.format = ZPixmap;
		image.data = (char *)cairo_image_surface_get_data(surface);
		image.byte_order = LSBFirst;
		image.bitmap_unit = 32;
		image.bitmap_bit_order = LSBFirst;
		image.bitmap_pad = 32;
		image.depth = 24;
		image.bytes_per_line = cairo_image_surface_get_stride(surface);
		image.bits_per_pixel = 32;
		if (XInitImage(&image))
			XPutImage(frame->display, frame->drawable, gc, &image, 0, 0, 0, 0, frame->width, frame->height);
	}
	cairo_surface_destroy(surface);
	return status;
}

static cairo_status_t drawByServer(const ScaledFrame *frame)
{
	cairo_surface_t *surface = cairo_xlib_surface_create(frame->display, frame->drawable, frame->visual,
	                                                     frame->width, frame->height);
	cairo_status_t status = drawInto(surface, frame);
	cairo_surface_destroy(surface);
	return status;
}

extern "C" __attribute__((visibility("default"))) int drawScaledFrame(const ScaledFrame *frame)
{
	if (!findFonts(frame->programName))
		return 0;
	cairo_status_t status = takesRgb24(frame) ? drawAsImage(frame) : drawByServer(frame);
	if (status != CAIRO_STATUS_SUCCESS)
		fprintf(stderr, "%s: cannot draw the map: %s\n", frame->programName, cairo_status_to_string(status));
	return status == CAIRO_STATUS_SUCCESS;
}
