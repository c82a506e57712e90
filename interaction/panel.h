// The control panel: seven buttons whose highlight is the only status display.
#ifndef HXM_PANEL_H
#define HXM_PANEL_H

#include <cstdint>

#include <X11/Xlib.h>

// Button indices, top to bottom, which also index buttonWindows.
enum {
	markBorderButton, clearBorderButton, printMapButton,
	allegianceButton, tradeCodesButton, uwpButton, quitButton, buttonCount
};

extern Window buttonWindows[buttonCount];
extern const char *const buttonLabels[buttonCount];
extern int32_t buttonHighlights[buttonCount];

void createControlPanel(int argc, char **argv);
void redrawPanel(void);
int pressPanelButton(int index);

#endif
