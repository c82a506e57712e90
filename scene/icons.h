// The base icons and the checker tile as bitmaps, one description for every
// back end: X makes pixmaps of them, a vector back end draws their set bits.
#ifndef HXM_ICONS_H
#define HXM_ICONS_H

enum IconId {
	filledStar, outlineStar, filledTriangle, outlineTriangle, filledSquare,
	outlineDiamond, twinStars, twinDiscs, forkedMark, filledDiamond, iconCount
};

// X bitmap order: two bytes a row, top row first, least significant bit
// leftmost. An icon's 1-bits take the icon colour, its 0-bits the background.
struct IconBitmap {
	int size;
	unsigned char bits[32];
};

enum { checkerSize = 16 };

extern const IconBitmap iconBitmaps[iconCount];
// A one-pixel checkerboard: 1-bits take the background, 0-bits the foreground.
extern const unsigned char checkerBits[32];

// The bit of column x, row y.
int bitmapBit(const unsigned char *bits, int x, int y);

#endif
