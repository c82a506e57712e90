#include "cairo/fonts.h"

#include <cmath>
#include <cstring>

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

namespace {
// The faces, and the cells of the hxm fonts they stand for.
struct FontRow {
	const char *family;
	int weight;
	FontCell cell;
};
}  // namespace

static const FontRow fontTable[fontRoles] = {
	/* role */      /* family */         /* weight */        /* advance ascent descent */
	/* normal */  { "DejaVu Sans Mono",  FC_WEIGHT_REGULAR,  { 8,       11,    2 } },
	/* bold */    { "DejaVu Sans Mono",  FC_WEIGHT_BOLD,     { 8,       11,    2 } },
	/* small */   { "DejaVu Sans Mono",  FC_WEIGHT_REGULAR,  { 6,       8,     2 } },
	/* large */   { "DejaVu Sans Mono",  FC_WEIGHT_BOLD,     { 24,      33,    6 } },
	/* medium */  { "DejaVu Sans Mono",  FC_WEIGHT_BOLD,     { 12,      17,    3 } },
	/* name */    { "DejaVu Sans Mono",  FC_WEIGHT_REGULAR,  { 18,      25,    5 } },
	/* boldName */{ "DejaVu Sans Mono",  FC_WEIGHT_BOLD,     { 18,      25,    5 } },
	/* huge */    { "DejaVu Sans Mono",  FC_WEIGHT_BOLD,     { 60,      83,    15 } },
};

cairo_font_options_t *mapFontOptions(void)
{
	cairo_font_options_t *options = cairo_font_options_create();
	cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
	cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
	return options;
}

// The usual places of fonts and of fontconfig's caches, without the
// system's rules: reading all of those takes longer than drawing the map,
// and the faces are asked for by name. Only when a face is not found there
// does fontconfig's whole configuration choose one.
static const char quickConfiguration[] =
    "<?xml version=\"1.0\"?><fontconfig>"
    "<dir>/usr/share/fonts</dir><dir>/usr/local/share/fonts</dir>"
    "<dir prefix=\"xdg\">fonts</dir><dir>~/.fonts</dir>"
    "<cachedir>/var/cache/fontconfig</cachedir><cachedir prefix=\"xdg\">fontconfig</cachedir>"
    "</fontconfig>";

static FcConfig *quickConfig(void)
{
	static FcConfig *config = nullptr;
	if (!config) {
		config = FcConfigCreate();
		if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(quickConfiguration),
		                                    FcFalse) ||
		    !FcConfigBuildFonts(config)) {
			FcConfigDestroy(config);
			config = nullptr;
		}
	}
	return config;
}

// The best match for the row in `config`: the face itself, or the nearest
// monospaced one it has.
static FcPattern *matchFont(FcConfig *config, const FontRow &row)
{
	FcPattern *pattern = FcPatternCreate();
	FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(row.family));
	FcPatternAddInteger(pattern, FC_WEIGHT, row.weight);
	FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
	FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
	FcConfigSubstitute(config, pattern, FcMatchPattern);
	FcDefaultSubstitute(pattern);
	FcResult result;
	FcPattern *match = FcFontMatch(config, pattern, &result);
	FcPatternDestroy(pattern);
	return match;
}

static bool isFamily(FcPattern *match, const char *family)
{
	FcChar8 *found;
	return match && FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
	       strcmp(reinterpret_cast<const char *>(found), family) == 0;
}

static FcPattern *findFont(const FontRow &row)
{
	FcConfig *quick = quickConfig();
	FcPattern *match = quick ? matchFont(quick, row) : nullptr;
	if (isFamily(match, row.family))
		return match;
	if (match)
		FcPatternDestroy(match);
	return matchFont(nullptr, row);
}

static cairo_scaled_font_t *scaledFont(cairo_font_face_t *face, double size)
{
	cairo_matrix_t matrix, identity;
	cairo_matrix_init_scale(&matrix, size, size);
	cairo_matrix_init_identity(&identity);
	cairo_font_options_t *options = mapFontOptions();
	cairo_scaled_font_t *font = cairo_scaled_font_create(face, &matrix, &identity, options);
	cairo_font_options_destroy(options);
	return font;
}

static double advanceOf(cairo_scaled_font_t *font)
{
	cairo_text_extents_t extents;
	cairo_scaled_font_text_extents(font, "0", &extents);
	return extents.x_advance;
}

// The earlier role with the same face, or -1: a face is matched once, as
// matching takes longer than the rest of loading it.
static int earlierRoleOfFace(int role)
{
	const FontRow &row = fontTable[role];
	for (int earlier = 0; earlier < role; earlier++)
		if (fontTable[earlier].weight == row.weight && strcmp(fontTable[earlier].family, row.family) == 0)
			return earlier;
	return -1;
}

bool MapFonts::findFace(int role, std::string *error)
{
	const FontRow &row = fontTable[role];
	FcPattern *match = findFont(row);
	FcChar8 *family = nullptr;
	if (!match || FcPatternGetString(match, FC_FAMILY, 0, &family) != FcResultMatch) {
		if (match)
			FcPatternDestroy(match);
		*error = std::string("no font like \"") + row.family + "\" found";
		return false;
	}
	families_[role] = reinterpret_cast<const char *>(family);
	faces_[role] = cairo_ft_font_face_create_for_pattern(match);
	FcPatternDestroy(match);
	return true;
}

bool MapFonts::load(std::string *error)
{
	for (int role = 0; role < fontRoles; role++) {
		const FontRow &row = fontTable[role];
		int earlier = earlierRoleOfFace(role);
		if (earlier >= 0) {
			families_[role] = families_[earlier];
			faces_[role] = cairo_font_face_reference(faces_[earlier]);
		} else if (!findFace(role, error))
			return false;
		cairo_scaled_font_t *unit = scaledFont(faces_[role], 1);
		double advance = advanceOf(unit);
		cairo_status_t status = cairo_scaled_font_status(unit);
		cairo_scaled_font_destroy(unit);
		if (status != CAIRO_STATUS_SUCCESS || !(advance > 0)) {
			*error = status != CAIRO_STATUS_SUCCESS ? cairo_status_to_string(status)
			                                        : "font \"" + families_[role] + "\" has no width";
			return false;
		}
		sizes_[role] = row.cell.advance / advance;
		for (double &known : advances_[role])
			known = -1;
		measures_[role] = scaledFont(faces_[role], sizes_[role]);
	}
	return true;
}

MapFonts::~MapFonts()
{
	for (int role = 0; role < fontRoles; role++) {
		if (measures_[role])
			cairo_scaled_font_destroy(measures_[role]);
		if (faces_[role])
			cairo_font_face_destroy(faces_[role]);
	}
}

const FontCell &MapFonts::cell(int role) const { return fontTable[role].cell; }

bool MapFonts::bold(int role) const { return fontTable[role].weight >= FC_WEIGHT_BOLD; }

double MapFonts::advance(int role, unsigned character) const
{
	double &known = advances_[role][character];
	if (known < 0) {
		char utf8[3] = { char(character), 0, 0 };
		if (character >= 0x80) {
			utf8[0] = char(0xc0 | character >> 6);
			utf8[1] = char(0x80 | (character & 0x3f));
		}
		cairo_text_extents_t extents;
		cairo_scaled_font_text_extents(measures_[role], utf8, &extents);
		known = extents.x_advance;
	}
	return known;
}

// The advances of the characters added up in order, as cairo adds them for
// a text's extents; a character beyond Latin-1 leaves it to cairo.
int MapFonts::width(int role, const std::string &text) const
{
	double sum = 0;
	for (size_t i = 0; i < text.size(); i++) {
		unsigned char c = text[i];
		unsigned character = c;
		if (c >= 0x80) {
			if ((c & 0xfe) != 0xc2 || i + 1 == text.size() || (text[i + 1] & 0xc0) != 0x80)
				return measuredWidth(role, text);
			character = (c & 0x1f) << 6 | (text[++i] & 0x3f);
		}
		sum += advance(role, character);
	}
	return static_cast<int>(std::lround(sum));
}

int MapFonts::measuredWidth(int role, const std::string &text) const
{
	cairo_text_extents_t extents;
	cairo_scaled_font_text_extents(measures_[role], text.c_str(), &extents);
	return static_cast<int>(std::lround(extents.x_advance));
}
