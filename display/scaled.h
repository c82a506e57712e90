// The map at any scale other than 1:1, drawn by the cairo module that is
// loaded the first time it is needed.
#ifndef HXM_SCALED_H
#define HXM_SCALED_H

#include <X11/Xlib.h>

#include "scene/scene.h"
#include "state/view.h"

// Draws `scene` into `drawable` (width x height pixels) as `view` shows it,
// with `title` (Latin-1 to its line's end; null for none) above it at the
// window's top; returns 0, having said why once, when the module cannot be
// had or draw.
int drawScaledScene(Drawable drawable, int width, int height, const Scene &scene, const View &view,
                    const char *title, const char *programName);

#endif
