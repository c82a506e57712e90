#include "interaction/panel.h"

#include <cstring>

#include "display/renderer.h"
#include "display/resources.h"
#include "dump/xwd.h"
#include "interaction/marking.h"
#include "state/xstate.h"
#include "subsector/subsector.h"

enum { panelWidth = 110, panelHeight = 180, buttonWidth = 100, buttonHeight = 20, buttonPitch = 25 };

Window buttonWindows[buttonCount];

const char *const buttonLabels[buttonCount] = {
	"MARK BORDER", "CLEAR BORDER", "PRINT MAP", "ALLEGIANCE", "TRADE CODES", "UWP", "QUIT",
};

int32_t buttonHighlights[buttonCount] = { 0, 0, 0, 1, 1, 1, 0 };

// Right of the map when the screen has room for both side by side, borders
// included; otherwise over the map's top-left corner.
static int panelX(void)
{
	int beside = windowMargin + mapWidth + windowMargin;
	int room = DisplayWidth(display, DefaultScreen(display)) >= beside + panelWidth + 2;
	return room ? beside : windowMargin;
}

void createControlPanel(int argc, char **argv)
{
	panelWindow = createTopLevelWindow("PANEL", panelX(), panelWidth, panelHeight,
	                                   palette[foreground], palette[background], argc, argv);
	for (int i = 0; i < buttonCount; i++)
		buttonWindows[i] = XCreateSimpleWindow(display, panelWindow, 5, 5 + buttonPitch * i,
		                                       buttonWidth, buttonHeight, 1,
		                                       palette[foreground], palette[background]);
}

void redrawPanel(void)
{
	XFontStruct *font = fontSet.normal;
	int baseline = font->ascent + (buttonHeight - font->ascent - font->descent) / 2;
	for (int i = 0; i < buttonCount; i++) {
		const char *label = buttonLabels[i];
		int length = strlen(label);
		int width = XTextWidth(font, label, length);
		GC gc = buttonHighlights[i] ? inverseGC : mainGC;
		XSetWindowBackground(display, buttonWindows[i],
		                     palette[buttonHighlights[i] ? foreground : background]);
		XClearWindow(display, buttonWindows[i]);
		XDrawImageString(display, buttonWindows[i], gc, (buttonWidth - width) / 2, baseline,
		                 label, length);
	}
	XFlush(display);
}

static void renderMapWindow(void)
{
	XClearWindow(display, mapWindow);
	drawMap(mapWindow);
}

static void clearBorders(void)
{
	subsector.markedBorderCount = subsector.clearMark;
	renderMapWindow();
}

static void setHighlight(int index, int32_t on)
{
	buttonHighlights[index] = on;
	redrawPanel();
}

// A command button is highlighted while its command runs. Returns non-zero
// when the program is to end: the window manager's close or a stop signal
// came during marking.
static int runCommand(int index)
{
	int closed = 0;
	setHighlight(index, 1);
	if (index == markBorderButton)
		closed = markBorders();
	else if (index == clearBorderButton)
		clearBorders();
	else
		writeMapDump();
	setHighlight(index, 0);
	return closed;
}

static void flipToggle(int index, int32_t *toggle)
{
	*toggle = 1 - *toggle;
	buttonHighlights[index] = *toggle;
	renderMapWindow();
	redrawPanel();
}

int pressPanelButton(int index)
{
	switch (index) {
	case markBorderButton:
	case clearBorderButton:
	case printMapButton: return runCommand(index);
	case allegianceButton: flipToggle(index, &displayToggles.showAllegiance); break;
	case tradeCodesButton: flipToggle(index, &displayToggles.showTradeCodes); break;
	case uwpButton: flipToggle(index, &displayToggles.showUwp); break;
	case quitButton:
		setHighlight(quitButton, 1);
		return 1;
	}
	return 0;
}
