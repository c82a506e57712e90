#include "interaction/panel.h"

#include <cstdint>
#include <cstring>

#include "display/resources.h"
#include "interaction/marking.h"
#include "shown/shownmap.h"
#include "state/mapstate.h"
#include "state/xstate.h"

namespace {
// An action button is highlighted while its action runs, a toggle button
// while its label set is shown.
enum ButtonKind { actionButton, toggleButton };

struct PanelButton {
	const char *label;
	int32_t kind;                      // ButtonKind
	int32_t DisplayToggles::*toggle;   // a toggle button's label set
};
}  // namespace

static const PanelButton panelButtons[buttonCount] = {
	/* label           kind           toggle */
	{ "MARK BORDER",   actionButton,  nullptr },
	{ "CLEAR BORDER",  actionButton,  nullptr },
	{ "PRINT MAP",     actionButton,  nullptr },
	{ "ALLEGIANCE",    toggleButton,  &DisplayToggles::showAllegiance },
	{ "TRADE CODES",   toggleButton,  &DisplayToggles::showTradeCodes },
	{ "UWP",           toggleButton,  &DisplayToggles::showUwp },
	{ "QUIT",          actionButton,  nullptr },
};

Window buttonWindows[buttonCount];

// The highlights of the action buttons; a toggle button shows its toggle.
static int32_t buttonHighlights[buttonCount];

static int32_t highlighted(int index)
{
	const PanelButton &button = panelButtons[index];
	return button.kind == toggleButton ? displayToggles.*button.toggle : buttonHighlights[index];
}

void createControlPanel(const WindowPlace &place, int argc, char **argv)
{
	panelWindow = createTopLevelWindow("PANEL", place, palette[foreground], palette[background], argc, argv);
	for (int i = 0; i < buttonCount; i++)
		buttonWindows[i] = XCreateSimpleWindow(display, panelWindow, buttonInset,
		                                       buttonInset + buttonPitch * i, buttonWidth,
		                                       buttonHeight, buttonBorder, palette[foreground],
		                                       palette[background]);
}

void redrawPanel(void)
{
	XFontStruct *font = fontSet.normal;
	int baseline = font->ascent + (buttonHeight - font->ascent - font->descent) / 2;
	for (int i = 0; i < buttonCount; i++) {
		const char *label = panelButtons[i].label;
		int length = strlen(label);
		int width = XTextWidth(font, label, length);
		int on = highlighted(i);
		XSetWindowBackground(display, buttonWindows[i], palette[on ? foreground : background]);
		XClearWindow(display, buttonWindows[i]);
		XDrawImageString(display, buttonWindows[i], on ? inverseGC : mainGC,
		                 (buttonWidth - width) / 2, baseline, label, length);
	}
	XFlush(display);
}

// An exposure during marking left a part of the map blank, and the rubber
// band's inversions since then may have left lines on it: the map is drawn
// afresh once, as is a map whose window changed size meanwhile.
static int markAndRedraw(void)
{
	int exposed, width, height;
	int goOn = markBorders(&exposed, &width, &height);
	if (goOn && width)
		resizeMapWindow(width, height);
	if (goOn && (exposed || width))
		renderMapWindow();
	return goOn;
}

static void clearBorders(void)
{
	marking.markedBorderCount = marking.clearMark;
	renderMapWindow();
}

static void setHighlight(int index, int32_t on)
{
	buttonHighlights[index] = on;
	redrawPanel();
}

// An action button other than QUIT, highlighted while it runs. Returns 0
// when the program is to end: the window manager's close or a stop signal
// came during marking.
static int runAction(int index)
{
	int goOn = 1;
	setHighlight(index, 1);
	if (index == markBorderButton)
		goOn = markAndRedraw();
	else if (index == clearBorderButton)
		clearBorders();
	else
		dumpShownMap();
	setHighlight(index, 0);
	return goOn;
}

static void flipToggle(int32_t *toggle)
{
	*toggle = 1 - *toggle;
	renderMapWindow();
	redrawPanel();
}

int pressPanelButton(int index)
{
	const PanelButton &button = panelButtons[index];
	if (button.kind == toggleButton) {
		flipToggle(&(displayToggles.*button.toggle));
		return 0;
	}
	if (index == quitButton) {
		setHighlight(quitButton, 1);
		return 1;
	}
	return !runAction(index);
}
