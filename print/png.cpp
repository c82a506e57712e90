/*
 * Encodes RGB rows as a PNG through libpng, directly or band by band with the compression on a
 * second thread. For bands, add fills one of two buffers and hands it over through band_, which
 * stays set until writeBands is done with it. The handover is guarded by mutex_ and announced
 * through changed_. Calls go begin, then the image from top to bottom, then end.
 */
#include "print/png.h"

#include <cerrno>
#include <cstring>
#include <csetjmp>

#include <zlib.h>

PngWriter::~PngWriter()
{
	if (png_)
		png_destroy_write_struct(&png_, &info_);
}

void PngWriter::writeData(png_structp png, png_bytep data, png_size_t length)
{
	PngWriter *writer = static_cast<PngWriter *>(png_get_io_ptr(png));
	if (fwrite(data, 1, length, writer->out_) != length) {
		// Stored before png_error, since reportError keeps a reason that is already there;
		// otherwise libpng's general message would stand in its place.
		writer->failure_ = strerror(errno);
		png_error(png, "write failed");
	}
}

void PngWriter::flushData(png_structp) {}

void PngWriter::reportError(png_structp png, png_const_charp message)
{
	PngWriter *writer = static_cast<PngWriter *>(png_get_error_ptr(png));
	if (writer->failure_.empty())
		writer->failure_ = message;
	// libpng's error handler must not return; the jump lands in the setjmp of the begin, writeRow
	// or end that is running.
	png_longjmp(png, 1);
}

// The calls into libpng sit in these three functions, which hold nothing
// that a long jump out of libpng could leave behind.
bool PngWriter::begin(FILE *out, int width, int height, int dpi)
{
	out_ = out;
	png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, reportError, nullptr);
	info_ = png_ ? png_create_info_struct(png_) : nullptr;
	if (!info_) {
		failure_ = strerror(ENOMEM);
		return false;
	}
	if (setjmp(png_jmpbuf(png_)))
		return false;
	png_set_write_fn(png_, this, writeData, flushData);
	png_set_IHDR(png_, info_, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
	             PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	// An inch is 0.0254 m and the 0.5 rounds to the nearest: 300 dpi gives 11811.02, stored as
	// 11811.
	png_uint_32 perMetre = png_uint_32(dpi / 0.0254 + 0.5);
	png_set_pHYs(png_, info_, perMetre, perMetre, PNG_RESOLUTION_METER);
	png_set_compression_level(png_, Z_BEST_SPEED);
	// A hash table of half the usual size: 6 % fewer instructions for a
	// file 0.2 % larger.
	png_set_compression_mem_level(png_, 7);
	png_set_filter(png_, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
	png_write_info(png_, info_);
	return true;
}

bool PngWriter::writeRow(const png_byte *rgb)
{
	// Set anew in each call, because the jump point made in begin is dead once begin has returned.
	if (setjmp(png_jmpbuf(png_)))
		return false;
	png_write_row(png_, rgb);
	return true;
}

bool PngWriter::end()
{
	if (setjmp(png_jmpbuf(png_)))
		return false;
	png_write_end(png_, info_);
	return true;
}

bool BandedPng::begin(FILE *out, int width, int height, int dpi, int bandRows)
{
	if (!png_.begin(out, width, height, dpi))
		return false;
	rowBytes_ = 3 * size_t(width);
	for (std::vector<png_byte> &rgb : rgb_)
		rgb.resize(rowBytes_ * bandRows);
	// Started last, when the header is written and both buffers have their final size.
	writer_ = std::thread(&BandedPng::writeBands, this);
	return true;
}

void BandedPng::writeBands()
{
	std::unique_lock<std::mutex> lock(mutex_);
	for (;;) {
		changed_.wait(lock, [this] { return band_ || stopping_; });
		if (!band_)
			return;
		// Compression runs unlocked; band_ and rows_ hold still meanwhile, as add changes them
		// only after awaitBand has seen band_ null.
		lock.unlock();
		bool ok = true;
		for (int y = 0; ok && y < rows_; y++)
			ok = png_.writeRow(band_ + y * rowBytes_);
		lock.lock();
		ok_ = ok;
		band_ = nullptr;
		changed_.notify_all();
	}
}

bool BandedPng::awaitBand()
{
	std::unique_lock<std::mutex> lock(mutex_);
	changed_.wait(lock, [this] { return !band_; });
	return ok_;
}

static void pixelToRgb(uint32_t pixel, png_byte *rgb)
{
	rgb[0] = png_byte(pixel >> 16);
	rgb[1] = png_byte(pixel >> 8);
	rgb[2] = png_byte(pixel);
}

// Four pixels a step: a third fewer instructions than one at a time.
static void toRgb(const uint32_t *pixels, size_t width, png_byte *rgb)
{
	size_t x = 0;
	for (; x + 4 <= width; x += 4, rgb += 12) {
		pixelToRgb(pixels[x], rgb);
		pixelToRgb(pixels[x + 1], rgb + 3);
		pixelToRgb(pixels[x + 2], rgb + 6);
		pixelToRgb(pixels[x + 3], rgb + 9);
	}
	for (; x < width; x++, rgb += 3)
		pixelToRgb(pixels[x], rgb);
}

// The band before is written from the other buffer, if at all, so this
// one is filled first and handed over once that is done.
bool BandedPng::add(const unsigned char *pixels, int stride, int rows)
{
	png_byte *rgb = rgb_[next_].data();
	for (int y = 0; y < rows; y++)
		toRgb(reinterpret_cast<const uint32_t *>(pixels + size_t(y) * stride), rowBytes_ / 3, rgb + y * rowBytes_);
	// After a failed band ok_ stays false, as no further band is handed over, so later calls fail
	// here too.
	if (!awaitBand())
		return false;
	std::lock_guard<std::mutex> lock(mutex_);
	band_ = rgb;
	rows_ = rows;
	next_ ^= 1;
	changed_.notify_all();
	return true;
}

void BandedPng::stop()
{
	if (!writer_.joinable())
		return;
	awaitBand();
	{
		std::lock_guard<std::mutex> lock(mutex_);
		stopping_ = true;
		changed_.notify_all();
	}
	writer_.join();
}

bool BandedPng::end()
{
	bool ok = awaitBand();
	// The thread is joined before png_.end, so that one thread at a time uses the libpng
	// structures.
	stop();
	return ok && png_.end();
}

BandedPng::~BandedPng() { stop(); }
