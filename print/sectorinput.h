// A sector file for hxm-print: told apart from a subsector file by what it
// holds, read by hxm-sector's readers, and turned into the records that the
// scene draws a sector's canvas from.
#ifndef HXM_PRINT_SECTORINPUT_H
#define HXM_PRINT_SECTORINPUT_H

#include <cstdio>
#include <optional>
#include <string>
#include <sys/stat.h>

#include "scene/scene.h"
#include "sector/sector.h"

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

// Whether `input` holds a sector in a format hxm-sector reads: a
// delimited format, known by its header, or classic lines with at least one
// world. Says nothing; false also when it cannot be read.
bool isSectorFile(FILE *input);

// hxm-sector's messages, said as another program's: each line's
// "hxm-sector: " becomes "PROGRAM: ".
class RelayedMessages {
public:
	explicit RelayedMessages(const std::string &program);
	RelayedMessages(const RelayedMessages &) = delete;
	RelayedMessages &operator=(const RelayedMessages &) = delete;
	~RelayedMessages();

	FILE *stream() const { return stream_; }   // what the readers write to
	void send();                               // to standard error, what came since

private:
	std::string prefix_;
	FILE *stream_ = nullptr;
	char *buffer_ = nullptr;
	size_t size_ = 0, sent_ = 0;
};

// The sector's name, or "Sector"; UTF-8.
std::string sectorName(const Sector &sector);

// The whole sector as the scene draws it: each subsector as hxm reads its
// file, its name in Latin-1 (none for a placeholder), and the sector's
// routes and border sides, 0-based, as many as the record holds.
bool fillSectorMap(const Sector &sector, SectorMap *map);

// The quadrant named "alpha" to "delta", in any case: 0-3.
std::optional<int> quadrantNamed(const std::string &name);
const char *quadrantName(int quadrant);

#endif
