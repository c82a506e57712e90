// The module that draws hxm's map at any scale: the scene replayed by the
// same cairo drawing as the printed map, onto an X drawable.
#include <cstdio>
#include <string>

#include <cairo-xlib.h>

#include "cairo/replay.h"
#include "display/scaledframe.h"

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

extern "C" __attribute__((visibility("default"))) int drawScaledFrame(const ScaledFrame *frame)
{
	if (!findFonts(frame->programName))
		return 0;
	cairo_surface_t *surface = cairo_xlib_surface_create(frame->display, frame->drawable, frame->visual,
	                                                     frame->width, frame->height);
	cairo_t *cr = cairo_create(surface);
	const Rgb &ground = frame->palette.colours[background];
	cairo_set_source_rgb(cr, ground.red / 255.0, ground.green / 255.0, ground.blue / 255.0);
	cairo_paint(cr);
	cairo_scale(cr, frame->scale, frame->scale);
	cairo_translate(cr, -frame->originX, -frame->originY);
	drawScene(cr, *frame->scene, frame->palette, *fonts);
	cairo_surface_flush(surface);
	cairo_status_t status = cairo_status(cr);
	cairo_destroy(cr);
	cairo_surface_destroy(surface);
	if (status != CAIRO_STATUS_SUCCESS)
		fprintf(stderr, "%s: cannot draw the map: %s\n", frame->programName, cairo_status_to_string(status));
	return status == CAIRO_STATUS_SUCCESS;
}
