#ifndef HXM_RENDERER_H
#define HXM_RENDERER_H

#include <X11/Xlib.h>

void drawMap(Drawable drawable);

#endif
