// A PNG writer fast enough for a map: 8-bit RGB rows, each led by its
// filter byte, compressed as they come by ISA-L's fastest level into IDAT
// chunks. No filter: on a map, mostly background, the filters make it both
// slower and larger.
#ifndef HXM_PRINT_PNG_H
#define HXM_PRINT_PNG_H

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct isal_zstream;

class PngWriter {
public:
	PngWriter();
	PngWriter(const PngWriter &) = delete;
	PngWriter &operator=(const PngWriter &) = delete;
	~PngWriter();

	// Starts an image of `width` x `height` pixels at `dpi` in `out`.
	bool begin(FILE *out, int width, int height, int dpi);
	// Whole rows: a filter byte of 0, then 3 * width bytes of RGB, top row first.
	bool write(const uint8_t *rows, size_t bytes);
	bool end();
	// Why it failed: the system's reason for a failed write, else the compressor's.
	const std::string &failure() const { return failure_; }

private:
	bool compress(const uint8_t *data, size_t bytes, bool last);
	bool writeChunk(const char type[4], const uint8_t *data, size_t bytes);

	std::unique_ptr<isal_zstream> stream_;
	std::vector<uint8_t> levelBuffer_, compressed_;
	FILE *out_ = nullptr;
	std::string failure_;
};

// The same image written band by band: each band is turned into RGB rows
// as it comes and compressed on a second thread while the next band is
// drawn.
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
	std::vector<uint8_t> rgb_[2];     // one filled while the other is written
	int next_ = 0;                    // the one filled next
	size_t width_ = 0;
	size_t rowBytes_ = 0;             // a row with its filter byte
	const uint8_t *band_ = nullptr;   // the band being written, if any
	int rows_ = 0;
	bool ok_ = true, stopping_ = false;
};

#endif
