/*
 * Fills one ScaledFrame, kept between calls, from the program's display state and the caller's
 * view, then passes it to the cairo module's entry, which is looked up on first use.
 */
#include "display/scaled.h"

#include "display/resources.h"
#include "plus/entries.h"
#include "state/module.h"
#include "state/xstate.h"

// The colours the screen gave each slot, and the slots drawn in the checker.
static void queryPalette(PrintPalette *out)
{
	XColor colors[paletteSlots];
	for (int slot = 0; slot < paletteSlots; slot++)
		colors[slot].pixel = palette[slot];
	XQueryColors(display, DefaultColormap(display, DefaultScreen(display)), colors, paletteSlots);
	for (int slot = 0; slot < paletteSlots; slot++) {
		// X gives 16 bits a channel; the high byte is kept, so 0xffff becomes 255.
		out->colours[slot] = { uint8_t(colors[slot].red >> 8), uint8_t(colors[slot].green >> 8),
		                   uint8_t(colors[slot].blue >> 8) };
		out->checkered[slot] = slotIsCheckered(slot);
	}
}

int drawScaledScene(Drawable drawable, int width, int height, const Scene &scene, const View &view,
                    const char *title, const char *programName)
{
	static ScaledFrame frame;
	static ScaledFrameEntry *entry;
	// A failed lookup leaves entry null, so the next call tries again.
	if (!entry && !(entry = (ScaledFrameEntry *)moduleEntry(scaledFrameEntry, programName)))
		return 0;
	// A null display marks the first frame: setUpPalette must have run by now, as the colours are
	// queried just once, sparing later frames the round trip.
	if (!frame.display) {
		frame.display = display;
		frame.visual = DefaultVisual(display, DefaultScreen(display));
		frame.programName = programName;
		queryPalette(&frame.palette);
	}
	frame.drawable = drawable;
	frame.width = width;
	frame.height = height;
	frame.scene = &scene;
	frame.title = title;
	frame.scale = view.scale;
	frame.originX = view.originX;
	frame.originY = view.originY;
	return entry(&frame);
}
