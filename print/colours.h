// The colours of a printed map, resolved without an X server: names from the
// X colour database file, and the #rgb forms, with hxm's messages and
// defaults for the names that cannot be had.
#ifndef HXM_PRINT_COLOURS_H
#define HXM_PRINT_COLOURS_H

#include <cstdint>
#include <optional>
#include <string>

#include "cairo/palette.h"

// The screen's black and white of hxm's default colours.
constexpr Rgb blackRgb = { 0, 0, 0 };
constexpr Rgb whiteRgb = { 255, 255, 255 };

extern const char *const colourDatabasePath;

// `spec` as a colour name of the database at `database` (any case) or as
// #rgb, #rrggbb, #rrrgggbbb or #rrrrggggbbbb; nothing when it is neither.
std::optional<Rgb> parseColour(const std::string &spec, const std::string &database = colourDatabasePath);

// The colour option given for each slot, if any.
using ColourChoices = std::optional<std::string>[paletteSlots];

// hxm's palette: the choices, the defaults, or in black and white only;
// reports on stderr each colour that cannot be had, as hxm does.
PrintPalette resolvePalette(const ColourChoices &choices, bool blackAndWhite, const std::string &programName,
                            const std::string &database = colourDatabasePath);

#endif
