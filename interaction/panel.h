// The control panel: seven buttons whose highlight is the only status display.
#ifndef HXM_PANEL_H
#define HXM_PANEL_H

#include <cstdint>

#include "driver/xstate.h"

enum {
	markBorderButton, clearBorderButton, printMapButton,
	allegianceButton, tradeCodesButton, uwpButton, quitButton
};

extern const char *const buttonLabels[buttonCount];
extern int32_t buttonHighlights[buttonCount];

void createControlPanel(int argc, char **argv);
void redrawPanel(void);
int pressPanelButton(int index);

#endif
