// The outline fonts of a printed map, found through fontconfig and sized so
// that their characters are exactly as wide as those of hxm's cell fonts
// (8x13, its bold, 6x10): every label then lies where hxm puts it.
#ifndef HXM_CAIRO_FONTS_H
#define HXM_CAIRO_FONTS_H

#include <string>

#include <cairo.h>

#include "scene/scene.h"

// A character cell of hxm's fonts, in map units.
struct FontCell {
	int advance, ascent, descent;
};

class MapFonts {
public:
	MapFonts() = default;
	MapFonts(const MapFonts &) = delete;
	MapFonts &operator=(const MapFonts &) = delete;
	~MapFonts();

	// Finds the three faces; false with the reason when fontconfig has none.
	bool load(std::string *error);

	cairo_font_face_t *face(int role) const { return faces_[role]; }
	double size(int role) const { return sizes_[role]; }
	const FontCell &cell(int role) const;
	const std::string &family(int role) const { return families_[role]; }
	bool bold(int role) const;
	// The width of UTF-8 `text` in map units, rounded as hxm's integer widths.
	int width(int role, const std::string &text) const;

private:
	bool findFace(int role, std::string *error);
	// One Latin-1 character's advance in map units, measured when first asked.
	double advance(int role, unsigned character) const;
	int measuredWidth(int role, const std::string &text) const;

	cairo_font_face_t *faces_[fontRoles] = {};
	cairo_scaled_font_t *measures_[fontRoles] = {};
	double sizes_[fontRoles] = {};
	std::string families_[fontRoles];
	mutable double advances_[fontRoles][256];
};

// How text is rendered: metrics unhinted, so that widths stay exact at any scale.
cairo_font_options_t *mapFontOptions(void);

#endif
