// The output written under a temporary name in the target's folder and
// renamed over the target when complete, so that a failure, or a stop
// signal on the way, leaves an earlier file as it was and no temporary file.
#ifndef HXM_PRINT_OUTPUTFILE_H
#define HXM_PRINT_OUTPUTFILE_H

#include <cstdio>
#include <string>

class OutputFile {
public:
	// Opens the temporary file for `target`, with the mode that creating the
	// target would give; SIGINT, SIGTERM and SIGHUP from now on end the
	// program as a failure to write, with the message "PROGRAM: Cannot write
	// TARGET: Interrupted system call".
	OutputFile(const std::string &programName, const std::string &target);
	OutputFile(const OutputFile &) = delete;
	OutputFile &operator=(const OutputFile &) = delete;
	// Removes the temporary file unless it was committed.
	~OutputFile();

	FILE *stream() const { return file_; }   // null when it could not be opened
	int openError() const { return openError_; }
	// Closes and renames; false with errno when either failed. The stop
	// signals stay held after success, as there is nothing left to stop.
	bool commit();

private:
	void abandon();

	std::string target_;
	FILE *file_ = nullptr;
	int openError_ = 0;
};

#endif
