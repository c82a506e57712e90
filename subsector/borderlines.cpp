#include "subsector/borderlines.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "geometry/hexgeometry.h"
#include "subsector/replacefile.h"
#include "subsector/visible.h"

static int sameSide(BorderSegment a, BorderSegment b)
{
	return (a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2) ||
	       (a.x1 == b.x2 && a.y1 == b.y2 && a.x2 == b.x1 && a.y2 == b.y1);
}

int sideAlong(BorderSegment segment, int *column, int *row, int *side)
{
	for (int c = 0; c < gridColumns; c++)
		for (int r = 0; r < gridRows; r++)
			for (int s = 0; s < hexSides; s++)
				if (sameSide(segment, sideSegment(c, r, s))) {
					*column = c;
					*row = r;
					*side = s;
					return 1;
				}
	return 0;
}

void startScan(FileScan *scan)
{
	scan->sideCount = 0;
	scan->lineLength = 0;
	scan->lastByte = -1;
	scan->crlf = 0;
}

// The reader takes the first maxBorders sides and ignores the rest.
static void takeLine(FileScan *scan)
{
	int column, row, side;
	size_t length = scan->lineLength < lineCapacity ? scan->lineLength : (int)lineCapacity;
	if (scan->sideCount < maxBorders && borderLineSide(scan->line, length, &column, &row, &side))
		scan->sides[scan->sideCount++] = sideSegment(column, row, side);
	scan->lineLength = 0;
}

void scanText(FileScan *scan, const char *bytes, size_t length)
{
	for (size_t i = 0; i < length; i++) {
		char c = bytes[i];
		if (c == '\n') {
			scan->crlf = scan->lastByte == '\r';
			takeLine(scan);
		} else if (scan->lineLength < lineCapacity)
			scan->line[scan->lineLength++] = c;
		else
			scan->lineLength = lineCapacity + 1;   // only the start counts
		scan->lastByte = (unsigned char)c;
	}
}

void finishScan(FileScan *scan)
{
	if (scan->lastByte >= 0 && scan->lastByte != '\n')
		takeLine(scan);
}

// The fate of one marked segment; a new side goes into fileSides.
static int fateOf(BorderAddition *addition, int fromFile, BorderSegment segment, HexNumber *hex, int *side)
{
	int column, row;
	if (segment.x1 == segment.x2 && segment.y1 == segment.y2)
		return noLength;
	if (!sideAlong(segment, &column, &row, side))
		return offSides;
	BorderSegment found = sideSegment(column, row, *side);
	for (int i = 0; i < addition->fileSideCount; i++)
		if (sameSide(addition->fileSides[i], found))
			return i < fromFile ? sideThere : sideRepeated;
	if (addition->fileSideCount >= maxBorders)
		return beyondCapacity;
	addition->fileSides[addition->fileSideCount++] = found;
	*hex = { column + 1, row + 1 };
	return sideAdded;
}

// A line end in the file's own form: "\r\n" where its last line has one.
static size_t putLineEnd(const FileScan *scan, char *text)
{
	if (scan->crlf)
		*text++ = '\r';
	*text = '\n';
	return 1 + scan->crlf;
}

size_t addBorderLines(const FileScan *scan, const BorderSegment *marked, int count, char *text,
                      BorderAddition *addition)
{
	*addition = BorderAddition();
	memcpy(addition->fileSides, scan->sides, scan->sideCount * sizeof *scan->sides);
	addition->fileSideCount = scan->sideCount;
	size_t length = 0;
	for (int i = 0; i < count; i++) {
		HexNumber hex;
		int side;
		int fate = fateOf(addition, scan->sideCount, marked[i], &hex, &side);
		addition->fates[i] = fate;
		addition->counts[fate]++;
		if (fate != sideAdded)
			continue;
		if (length == 0 && scan->lastByte >= 0 && scan->lastByte != '\n')
			length += putLineEnd(scan, text);
		length += formatBorderLine(hex, side, text + length) - 1;
		length += putLineEnd(scan, text + length);
	}
	text[length] = '\0';
	return length;
}

enum { chunkSize = 65536 };

// Reads the file from its start into `scan`, and copies it to `output`
// unless that is -1; 0 with errno on failure.
static int readThrough(int input, int output, FileScan *scan)
{
	static char chunk[chunkSize];
	if (lseek(input, 0, SEEK_SET) != 0)
		return 0;
	startScan(scan);
	ssize_t n;
	while ((n = read(input, chunk, sizeof chunk)) > 0) {
		scanText(scan, chunk, n);
		if (output >= 0 && !writeAll(output, chunk, n))
			return 0;
	}
	finishScan(scan);
	return n == 0;
}

// Opens the regular file that `path` names, through any link, for reading;
// only a file the user may write is opened. Its own path goes to `target`
// (room for PATH_MAX). Returns -1 with the reason in *reason.
static int openTarget(const char *path, char *target, struct stat *status, const char **reason)
{
	int input = realpath(path, target) ? open(target, O_RDWR | O_CLOEXEC) : -1;
	if (input >= 0 && fstat(input, status) == 0 && S_ISREG(status->st_mode))
		return input;
	*reason = input < 0 ? strerror(errno) : "not a regular file";
	if (input >= 0)
		close(input);
	return -1;
}

// Writes the file's text and its border lines under a temporary name, flushed
// to the disk, and renames that over the file; the folder's entry is
// flushed as well where it can be. The text is read again, in case it
// changed since it was looked at. 0 with errno on failure, the temporary
// file gone.
static int replaceFile(const char *target, int input, mode_t mode, const BorderSegment *marked, int count,
                       BorderAddition *addition)
{
	char temporary[temporaryNameRoom];
	int output = createTemporaryFor(target, mode, temporary);
	if (output < 0)
		return 0;
	FileScan scan;
	char text[additionRoom];
	int done = readThrough(input, output, &scan);
	size_t length = done ? addBorderLines(&scan, marked, count, text, addition) : 0;
	done = done && writeAll(output, text, length) && fsync(output) == 0;
	int error = done ? 0 : errno;
	if (close(output) != 0 && !error)
		error = errno;
	if (!error && rename(temporary, target) != 0)
		error = errno;
	if (error) {
		unlink(temporary);
		errno = error;
		return 0;
	}
	char folder[PATH_MAX];
	snprintf(folder, sizeof folder, "%.*s", (int)(strrchr(target, '/') - target + 1), target);
	int directory = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (directory >= 0) {
		fsync(directory);
		close(directory);
	}
	return 1;
}

static const char *plural(int count) { return count == 1 ? "" : "s"; }

// What the marking does not add, said before the file is written.
static void sayLeftOut(const char *programName, const char *name, const BorderAddition &addition)
{
	int off = addition.counts[offSides], beyond = addition.counts[beyondCapacity];
	if (off)
		fprintf(stderr, "%s: %d marked segment%s not follow hex sides; not written\n", programName, off,
		        off == 1 ? " does" : "s do");
	if (beyond)
		fprintf(stderr, "%s: %d marked border side%s not written: the map shows at most %d border sides of %s\n",
		        programName, beyond, plural(beyond), (int)maxBorders, name);
}

static void sayWritten(const char *programName, const char *name, const BorderAddition &addition, int count)
{
	int added = addition.counts[sideAdded], there = addition.counts[sideThere];
	char number[16];
	snprintf(number, sizeof number, added ? "%d" : "no", added);
	fprintf(stderr, "%s: wrote %s border side%s to %s", programName, number, plural(added), name);
	if (there)
		fprintf(stderr, "; %d marked side%s %s in it already", there, plural(there), there == 1 ? "was" : "were");
	fprintf(stderr, count ? "\n" : ": no borders are marked\n");
}

int writeBorderSides(const char *programName, const char *path, const BorderSegment *marked, int count,
                     BorderAddition *addition)
{
	char *name = visibleCopy(path);
	char target[PATH_MAX];
	struct stat status;
	const char *reason = nullptr;
	int input = openTarget(path, target, &status, &reason);
	FileScan scan;
	char text[additionRoom];
	int done = input >= 0 && readThrough(input, -1, &scan);
	if (done) {
		addBorderLines(&scan, marked, count, text, addition);
		sayLeftOut(programName, name, *addition);
		done = !addition->counts[sideAdded] || replaceFile(target, input, status.st_mode & 07777, marked, count,
		                                                   addition);
	}
	if (done)
		sayWritten(programName, name, *addition, count);
	else
		fprintf(stderr, "%s: Cannot write %s: %s\n", programName, name, reason ? reason : strerror(errno));
	if (input >= 0)
		close(input);
	free(name);
	return done;
}
