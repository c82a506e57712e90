#include "print/png.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <pthread.h>

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

namespace {

const uint8_t signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
// Compressed data goes out in IDAT chunks of this size.
const size_t chunkBytes = 256 * 1024;

void putBigEndian(uint8_t *out, uint32_t value)
{
	for (int i = 0; i < 4; i++)
		out[i] = uint8_t(value >> (24 - 8 * i));
}

}   // namespace

PngWriter::PngWriter() : stream_(std::make_unique<isal_zstream>()) {}

PngWriter::~PngWriter() = default;

bool PngWriter::writeChunk(const char type[4], const uint8_t *data, size_t bytes)
{
	uint8_t head[8], tail[4];
	putBigEndian(head, uint32_t(bytes));
	memcpy(head + 4, type, 4);
	putBigEndian(tail, crc32_gzip_refl(crc32_gzip_refl(0, head + 4, 4), data, bytes));
	if (fwrite(head, 1, sizeof head, out_) != sizeof head || fwrite(data, 1, bytes, out_) != bytes ||
	    fwrite(tail, 1, sizeof tail, out_) != sizeof tail) {
		failure_ = strerror(errno);
		return false;
	}
	return true;
}

bool PngWriter::begin(FILE *out, int width, int height, int dpi)
{
	out_ = out;
	uint8_t header[13] = {};
	putBigEndian(header, uint32_t(width));
	putBigEndian(header + 4, uint32_t(height));
	header[8] = 8;   // bits a channel
	header[9] = 2;   // RGB; compression, filter method and interlacing all 0
	uint8_t resolution[9] = {};
	uint32_t perMetre = uint32_t(dpi / 0.0254 + 0.5);
	putBigEndian(resolution, perMetre);
	putBigEndian(resolution + 4, perMetre);
	resolution[8] = 1;   // a metre
	if (fwrite(signature, 1, sizeof signature, out) != sizeof signature) {
		failure_ = strerror(errno);
		return false;
	}
	if (!writeChunk("IHDR", header, sizeof header) || !writeChunk("pHYs", resolution, sizeof resolution))
		return false;
	isal_deflate_init(stream_.get());
	levelBuffer_.resize(ISAL_DEF_LVL1_DEFAULT);
	stream_->level = 1;
	stream_->level_buf = levelBuffer_.data();
	stream_->level_buf_size = uint32_t(levelBuffer_.size());
	stream_->gzip_flag = IGZIP_ZLIB;
	compressed_.resize(chunkBytes);
	stream_->next_out = compressed_.data();
	stream_->avail_out = uint32_t(compressed_.size());
	return true;
}

// Each full output buffer becomes a chunk; the last one, however full, ends
// the stream.
bool PngWriter::compress(const uint8_t *data, size_t bytes, bool last)
{
	isal_zstream &stream = *stream_;
	stream.next_in = const_cast<uint8_t *>(data);
	stream.avail_in = uint32_t(bytes);
	stream.end_of_stream = last;
	for (;;) {
		if (isal_deflate(&stream) != COMP_OK) {
			failure_ = "the compression failed";
			return false;
		}
		bool done = last ? stream.internal_state.state == ZSTATE_END : stream.avail_in == 0;
		if (stream.avail_out == 0 || (done && last)) {
			if (!writeChunk("IDAT", compressed_.data(), compressed_.size() - stream.avail_out))
				return false;
			stream.next_out = compressed_.data();
			stream.avail_out = uint32_t(compressed_.size());
		}
		if (done)
			return true;
	}
}

bool PngWriter::write(const uint8_t *rows, size_t bytes) { return compress(rows, bytes, false); }

bool PngWriter::end() { return compress(nullptr, 0, true) && writeChunk("IEND", nullptr, 0); }

bool BandedPng::begin(FILE *out, int width, int height, int dpi, int bandRows)
{
	if (!png_.begin(out, width, height, dpi))
		return false;
	width_ = size_t(width);
	rowBytes_ = 1 + 3 * width_;
	for (std::vector<uint8_t> &rgb : rgb_)
		rgb.assign(rowBytes_ * bandRows, 0);   // each row's filter byte stays 0
	// The compressing thread takes no signal, so that a stop signal's handler
	// runs on the drawing thread as in a program of one thread.
	sigset_t all, before;
	sigfillset(&all);
	pthread_sigmask(SIG_BLOCK, &all, &before);
	writer_ = std::thread(&BandedPng::writeBands, this);
	pthread_sigmask(SIG_SETMASK, &before, nullptr);
	return true;
}

void BandedPng::writeBands()
{
	std::unique_lock<std::mutex> lock(mutex_);
	for (;;) {
		changed_.wait(lock, [this] { return band_ || stopping_; });
		if (!band_)
			return;
		lock.unlock();
		bool ok = png_.write(band_, rows_ * rowBytes_);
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

static void pixelToRgb(uint32_t pixel, uint8_t *rgb)
{
	rgb[0] = uint8_t(pixel >> 16);
	rgb[1] = uint8_t(pixel >> 8);
	rgb[2] = uint8_t(pixel);
}

// Four pixels a step: a third fewer instructions than one at a time.
static void toRgb(const uint32_t *pixels, size_t width, uint8_t *rgb)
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
	uint8_t *rgb = rgb_[next_].data();
	for (int y = 0; y < rows; y++)
		toRgb(reinterpret_cast<const uint32_t *>(pixels + size_t(y) * stride), width_, rgb + y * rowBytes_ + 1);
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
