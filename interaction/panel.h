// The control panel: seven buttons whose highlight is the only status display.
#ifndef HXM_PANEL_H
#define HXM_PANEL_H

#include <X11/Xlib.h>

#include "state/placement.h"

// Button indices, top to bottom, which also index buttonWindows.
enum {
	markBorderButton, clearBorderButton, printMapButton,
	allegianceButton, tradeCodesButton, uwpButton, quitButton, buttonCount
};

// Where button i sits in the panel window: at (buttonInset, buttonInset +
// buttonPitch * i), with a border of buttonBorder.
enum { buttonInset = 5, buttonWidth = 100, buttonHeight = 20, buttonPitch = 25, buttonBorder = 1 };

extern Window buttonWindows[buttonCount];

void createControlPanel(const WindowPlace &place, int argc, char **argv);
void redrawPanel(void);

// Returns non-zero when the program is to end: QUIT, or the window manager's
// close or a stop signal during marking.
int pressPanelButton(int index);

#endif
