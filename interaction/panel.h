// The control panel: seven buttons whose highlight is the only status display.
#ifndef HXM_PANEL_H
#define HXM_PANEL_H

#include <cstdint>

#include <X11/Xlib.h>

#include "scene/scene.h"

// Button indices, top to bottom, which also index buttonWindows.
enum {
	markBorderButton, clearBorderButton, printMapButton,
	allegianceButton, tradeCodesButton, uwpButton, quitButton, buttonCount
};

// An action button is highlighted while its action runs, a toggle button
// while its label set is shown.
enum ButtonKind { actionButton, toggleButton };

struct PanelButton {
	const char *label;
	int32_t kind;                      // ButtonKind
	int32_t DisplayToggles::*toggle;   // a toggle button's label set
};

extern const PanelButton panelButtons[buttonCount];

// The panel window's size and where button i sits in it: at (buttonInset,
// buttonInset + buttonPitch * i), with a border of buttonBorder.
enum {
	panelWidth = 110, panelHeight = 180, buttonInset = 5, buttonWidth = 100, buttonHeight = 20,
	buttonPitch = 25, buttonBorder = 1,
};

// The labels the map shows; the toggle buttons switch them.
extern DisplayToggles displayToggles;

extern Window buttonWindows[buttonCount];

void createControlPanel(int argc, char **argv);
void redrawPanel(void);

// Returns non-zero when the program is to end: QUIT, or the window manager's
// close or a stop signal during marking.
int pressPanelButton(int index);

// The map as it is shown now, drawn into the map window or written as a dump.
void drawMapWindow(void);
int dumpShownMap(void);

#endif
