// A PNG writer fast enough for a map: 8-bit RGB written row by row, as the
// rows come, with zlib's fastest level and no filter (on a map, mostly
// background, the filters make it both slower and larger).
#ifndef HXM_PRINT_PNG_H
#define HXM_PRINT_PNG_H

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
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
	// One row of 8-bit RGB, top row first.
	bool writeRow(const png_byte *rgb);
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
	std::string failure_;
};

// The same image written band by band: each band is turned into RGB rows
// as it comes and compressed on a second thread while the next band is
// drawn, the two taking about as long.
class BandedPng {
public:
	BandedPng() = default;
	BandedPng(const BandedPng &) = delete;
	BandedPng &operator=(const BandedPng &) = delete;
	~BandedPng();

	// Bands of at most `bandRows` rows.
	bool begin(FILE *out, int width, int height, int dpi, int bandRows);
	// `rows` rows of cairo's RGB24 pixels (0xXXRRGGBB), `stride` bytes
	// apart, taken at once; false when an earlier band failed.
	bool add(const unsigned char *pixels, int stride, int rows);
	// Waits for the last band and ends the image.
	bool end();
	const std::string &failure() const { return png_.failure(); }

private:
	bool awaitBand();
	void writeBands();
	void stop();   // waits for the band being written, ends the thread

	PngWriter png_;
	std::thread writer_;
	std::mutex mutex_;
	std::condition_variable changed_;
	std::vector<png_byte> rgb_[2];   // one filled while the other is written
	int next_ = 0;                   // the one filled next
	size_t rowBytes_ = 0;
	const png_byte *band_ = nullptr;   // the band being written, if any
	int rows_ = 0;
	bool ok_ = true, stopping_ = false;
};

#endif
