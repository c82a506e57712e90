// The colours of a map drawn with cairo, resolved without an X server: names from the
// X colour database file, and the #rgb forms, with hxm's messages and
// defaults for the names that cannot be had.
#ifndef HXM_CAIRO_COLOURS_H
#define HXM_CAIRO_COLOURS_H

#include <cstdint>
#include <optional>
#include <string>

#include "cairo/palette.h"
#include "scene/pens.h"

// The screen's black and white of hxm's default colours.
constexpr Rgb blackRgb = { 0, 0, 0 };
constexpr Rgb whiteRgb = { 255, 255, 255 };

extern const char *const colourDatabasePath;

// `text` as X reads a colour: a name of the database at `database` (any
// case), #rgb to #rrrrggggbbbb, rgb:r/g/b with 1 to 4 hex digits each, or
// rgbi:r/g/b with intensities from 0 to 1, read linearly; nothing when it
// is none of these.
std::optional<Rgb> parseColour(const std::string &text, const std::string &database = colourDatabasePath);

// The colour option given for each slot, if any.
using ColourChoices = std::optional<std::string>[paletteSlots];

// hxm's palette: the choices, else the style's colours, else the
// defaults, or in black and white only; reports on stderr each colour that
// cannot be had, as hxm does.
PrintPalette resolvePalette(const ColourChoices &choices, const StyleRow &style, bool blackAndWhite,
                            const std::string &programName, const std::string &database = colourDatabasePath);

#endif
