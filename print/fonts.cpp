/*
 * Chooses a font for each role through fontconfig and sizes it so that a character is as wide as
 * the role's cell in fontTable. MapFonts::load does this once, keeping the face, the size and a
 * scaled font for measuring, which width then uses; width therefore needs a load that succeeded,
 * while cell reads just the table. The destructor releases the faces and scaled fonts.
 */
#include "print/fonts.h"

#include <cmath>

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

// The faces, and the cells of the hxm fonts they stand for.
struct FontRow {
	const char *family;
	int weight;
	FontCell cell;
};

// Indexed by role, so the rows must stay in the order of the roles.
static const FontRow fontTable[fontRoles] = {
	/* role */      /* family */         /* weight */        /* advance ascent descent */
	/* normal */  { "DejaVu Sans Mono",  FC_WEIGHT_REGULAR,  { 8,       11,    2 } },
	/* bold */    { "DejaVu Sans Mono",  FC_WEIGHT_BOLD,     { 8,       11,    2 } },
	/* small */   { "DejaVu Sans Mono",  FC_WEIGHT_REGULAR,  { 6,       8,     2 } },
	/* large */   { "DejaVu Sans Mono",  FC_WEIGHT_BOLD,     { 24,      33,    6 } },
};

// The caller destroys the result. With metrics hinting on, advances would be rounded to whole
// pixels, and load's measurement at size 1 would be useless: about 0.6 would become 1.
cairo_font_options_t *mapFontOptions(void)
{
	cairo_font_options_t *options = cairo_font_options_create();
	cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
	cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
	return options;
}

// fontconfig's best match for the row: the face itself, or the nearest
// monospaced one it has.
static FcPattern *matchFont(const FontRow &row)
{
	FcPattern *pattern = FcPatternCreate();
	FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(row.family));
	FcPatternAddInteger(pattern, FC_WEIGHT, row.weight);
	FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
	FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
	// FcFontMatch expects both substitutions to have been made on the pattern.
	FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
	FcDefaultSubstitute(pattern);
	FcResult result;
	// The match is a new pattern, which load must destroy; it can be null.
	FcPattern *match = FcFontMatch(nullptr, pattern, &result);
	FcPatternDestroy(pattern);
	return match;
}

static cairo_scaled_font_t *scaledFont(cairo_font_face_t *face, double size)
{
	cairo_matrix_t matrix, identity;
	cairo_matrix_init_scale(&matrix, size, size);
	cairo_matrix_init_identity(&identity);
	cairo_font_options_t *options = mapFontOptions();
	cairo_scaled_font_t *font = cairo_scaled_font_create(face, &matrix, &identity, options);
	// The scaled font keeps its own copy of the options.
	cairo_font_options_destroy(options);
	return font;
}

static double advanceOf(cairo_scaled_font_t *font)
{
	// In a monospaced font one digit gives the advance of the other characters too.
	cairo_text_extents_t extents;
	cairo_scaled_font_text_extents(font, "0", &extents);
	return extents.x_advance;
}

bool MapFonts::load(std::string *error)
{
	for (int role = 0; role < fontRoles; role++) {
		const FontRow &row = fontTable[role];
		FcPattern *match = matchFont(row);
		FcChar8 *family = nullptr;
		if (!match || FcPatternGetString(match, FC_FAMILY, 0, &family) != FcResultMatch) {
			if (match)
				FcPatternDestroy(match);
			*error = std::string("no font like \"") + row.family + "\" found";
			return false;
		}
		// The name belongs to the match, so it is copied before the match is destroyed.
		families_[role] = reinterpret_cast<const char *>(family);
		faces_[role] = cairo_ft_font_face_create_for_pattern(match);
		FcPatternDestroy(match);
		cairo_scaled_font_t *unit = scaledFont(faces_[role], 1);
		double advance = advanceOf(unit);
		cairo_status_t status = cairo_scaled_font_status(unit);
		cairo_scaled_font_destroy(unit);
		// Written as a negation so that a NaN is refused as well as zero; the advance is divided
		// by below.
		if (status != CAIRO_STATUS_SUCCESS || !(advance > 0)) {
			*error = status != CAIRO_STATUS_SUCCESS ? cairo_status_to_string(status)
			                                        : "font \"" + families_[role] + "\" has no width";
			return false;
		}
		// Advances grow in proportion to the size: if "0" is 0.602 wide at size 1, a cell of 8
		// needs size 8 / 0.602, about 13.3.
		sizes_[role] = row.cell.advance / advance;
		measures_[role] = scaledFont(faces_[role], sizes_[role]);
	}
	return true;
}

MapFonts::~MapFonts()
{
	// A load that failed part way leaves some roles without a face or a measuring font, hence the
	// tests.
	for (int role = 0; role < fontRoles; role++) {
		if (measures_[role])
			cairo_scaled_font_destroy(measures_[role]);
		if (faces_[role])
			cairo_font_face_destroy(faces_[role]);
	}
}

const FontCell &MapFonts::cell(int role) const { return fontTable[role].cell; }

int MapFonts::width(int role, const std::string &text) const
{
	cairo_text_extents_t extents;
	cairo_scaled_font_text_extents(measures_[role], text.c_str(), &extents);
	// The sum is rounded once, not character by character, so small errors in the advances don't
	// add up.
	return static_cast<int>(std::lround(extents.x_advance));
}
