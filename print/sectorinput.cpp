/*
 * Lets a data input be gone through from its start repeatedly, and turns quadrant names into 0-3
 * and back. After open() succeeds, fromStart() either rewinds the file's own stream or opens a new
 * one on the bytes kept in memory.
 */
#include "print/sectorinput.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "sector/text.h"

bool readWhole(int descriptor, size_t limit, std::string *bytes)
{
	char buffer[1 << 16];
	bytes->clear();
	for (ssize_t got; (got = read(descriptor, buffer, sizeof buffer)) != 0;) {
		if (got < 0 && errno != EINTR)
			return false;
		// Checked before the append, so bytes never grows past limit; input of exactly limit bytes
		// passes.
		if (got > 0 && bytes->size() + got > limit) {
			errno = EFBIG;
			return false;
		}
		// An interrupted read returns -1, which appends nothing here, and the loop reads again.
		bytes->append(buffer, std::max<ssize_t>(got, 0));
	}
	return true;
}

DataInput::~DataInput()
{
	if (file_)
		fclose(file_);
	if (descriptor_ > STDIN_FILENO)
		close(descriptor_);
}

bool DataInput::open(const std::string &path)
{
	descriptor_ = path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if (descriptor_ < 0 || fstat(descriptor_, &status_) != 0)
		return false;
	inPlace_ = path != "-" && S_ISREG(status_.st_mode);
	return true;
}

// A regular file is read again through its own descriptor; what is kept in
// memory, through a stream of its own each time.
FILE *DataInput::fromStart()
{
	if (file_ && inPlace_) {
		clearerr(file_);
		return fseek(file_, 0, SEEK_SET) == 0 ? file_ : nullptr;
	}
	if (file_)
		fclose(file_);
	file_ = nullptr;
	if (inPlace_) {
		file_ = fdopen(descriptor_, "r");
		// The stream now owns the descriptor; -1 keeps the destructor from closing it twice.
		descriptor_ = file_ ? -1 : descriptor_;
	} else if (read_ || (read_ = readWhole(descriptor_, dataInputLimit, &bytes_)))
		file_ = fmemopen(&bytes_[0], bytes_.size(), "r");
	return file_;
}




static const char *const quadrantNames[] = { "alpha", "beta", "gamma", "delta" };

std::optional<int> quadrantNamed(const std::string &name)
{
	std::string lowered = lower(name);
	for (int i = 0; i < 4; i++)
		if (lowered == quadrantNames[i])
			return i;
	return std::nullopt;
}

const char *quadrantName(int quadrant)
{
	// The number indexes the table directly, so it must be 0 to 3.
	return quadrantNames[quadrant];
}
