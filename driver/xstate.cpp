#include "driver/xstate.h"

Display *display;
int screenDepth;
Window mapWindow;
Window panelWindow;
Window buttonWindows[buttonCount];
XEvent currentEvent;
