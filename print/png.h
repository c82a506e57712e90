// A PNG writer fast enough for a map: 8-bit RGB written row by row, as the
// rows come, with zlib's fastest level and no filter (on a map, mostly
// background, the filters make it both slower and larger).
#ifndef HXM_PRINT_PNG_H
#define HXM_PRINT_PNG_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <png.h>

class PngWriter {
public:
	PngWriter() = default;
	PngWriter(const PngWriter &) = delete;
	PngWriter &operator=(const PngWriter &) = delete;
	~PngWriter();

	// Starts an image of `width` x `height` pixels at `dpi` in `out`.
	bool begin(FILE *out, int width, int height, int dpi);
	// One row of cairo's RGB24 pixels (0xXXRRGGBB), top row first.
	bool writeRow(const uint32_t *pixels);
	bool end();
	// Why it failed: the system's reason for a failed write, else libpng's.
	const std::string &failure() const { return failure_; }

private:
	static void writeData(png_structp png, png_bytep data, png_size_t length);
	static void flushData(png_structp png);
	static void reportError(png_structp png, png_const_charp message);

	png_structp png_ = nullptr;
	png_infop info_ = nullptr;
	FILE *out_ = nullptr;
	std::vector<png_byte> row_;
	std::string failure_;
};

#endif
