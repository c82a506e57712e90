// A sector file for hxm-print: told apart from a subsector file by what it
// holds, read by hxm-sector's readers, and turned into the records that the
// scene draws a sector's canvas from.
#ifndef HXM_PRINT_SECTORINPUT_H
#define HXM_PRINT_SECTORINPUT_H

#include <cstdio>
#include <optional>
#include <string>
#include <sys/stat.h>

#include "sector/sectormap.h"

// Far beyond any sector file; endless input ends here.
constexpr size_t dataInputLimit = size_t(64) << 20;

// What was read from a descriptor up to its end, at most `limit` bytes;
// false with errno when reading failed, EFBIG when there was more.
bool readWhole(int descriptor, size_t limit, std::string *bytes);

// The data file, opened once and read from its start as often as asked: a
// regular file in place; standard input and anything else (a FIFO, a pipe,
// a device) read once into memory, within dataInputLimit.
class DataInput {
public:
	DataInput() = default;
	DataInput(const DataInput &) = delete;
	DataInput &operator=(const DataInput &) = delete;
	~DataInput();

	// Opens `path` ("-": standard input) and reads nothing yet; false with errno.
	bool open(const std::string &path);
	// The file's identity, to tell whether an output would replace it.
	const struct stat &status() const { return status_; }
	// The input from its start, read into memory the first time where it
	// is not read in place; null with errno when it cannot be read.
	FILE *fromStart();

private:
	int descriptor_ = -1;
	struct stat status_ = {};
	bool inPlace_ = false;   // a regular file named, not standard input
	std::string bytes_;   // all of it, unless it is read in place
	bool read_ = false;   // into bytes_
	FILE *file_ = nullptr;
};




// The quadrant named "alpha" to "delta", in any case: 0-3.
std::optional<int> quadrantNamed(const std::string &name);
const char *quadrantName(int quadrant);

#endif
