#include "print/outputfile.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

#include "sector/text.h"
#include "subsector/replacefile.h"

// What the signal handler needs, ready before any signal can come: the
// temporary file to remove and the message to write.
static char pendingName[temporaryNameRoom];
static char interruptedMessage[4 * PATH_MAX + 64];   // the name with its controls escaped
static size_t interruptedLength;

static const int stopSignals[] = { SIGINT, SIGTERM, SIGHUP };

extern "C" void stopWriting(int)
{
	if (pendingName[0])
		unlink(pendingName);
	ssize_t written = write(STDERR_FILENO, interruptedMessage, interruptedLength);
	(void)written;   // nothing is left to do about a failed message
	_exit(1);
}

static void holdStopSignals(int how)
{
	sigset_t set;
	sigemptyset(&set);
	for (int signal : stopSignals)
		sigaddset(&set, signal);
	sigprocmask(how, &set, nullptr);
}

static void catchStopSignals(void)
{
	struct sigaction action = {};
	action.sa_handler = stopWriting;
	sigfillset(&action.sa_mask);
	for (int signal : stopSignals)
		sigaction(signal, &action, nullptr);
}

OutputFile::OutputFile(const std::string &programName, const std::string &target)
    : target_(target)
{
	snprintf(interruptedMessage, sizeof interruptedMessage, "%s: Cannot write %s: %s\n", programName.c_str(),
	         escapedControls(target).c_str(), strerror(EINTR));
	interruptedLength = strlen(interruptedMessage);
	holdStopSignals(SIG_BLOCK);
	catchStopSignals();
	// A write beyond the file size limit fails as a write, with its reason.
	signal(SIGXFSZ, SIG_IGN);
	int fd = createTemporaryFor(target.c_str(), creationMode(), pendingName);
	if (fd >= 0) {
		file_ = fdopen(fd, "wb");
		if (!file_) {
			openError_ = errno;
			close(fd);
			abandon();
		}
	} else {
		openError_ = errno;
		pendingName[0] = '\0';
	}
	holdStopSignals(SIG_UNBLOCK);
}

void OutputFile::abandon()
{
	if (!pendingName[0])
		return;
	holdStopSignals(SIG_BLOCK);
	unlink(pendingName);
	pendingName[0] = '\0';
	holdStopSignals(SIG_UNBLOCK);
}

OutputFile::~OutputFile()
{
	if (file_)
		fclose(file_);
	abandon();
}

bool OutputFile::commit()
{
	FILE *file = file_;
	file_ = nullptr;
	bool closed = fclose(file) == 0;
	holdStopSignals(SIG_BLOCK);
	if (closed && rename(pendingName, target_.c_str()) == 0) {
		pendingName[0] = '\0';
		return true;
	}
	int error = errno;
	unlink(pendingName);
	pendingName[0] = '\0';
	holdStopSignals(SIG_UNBLOCK);
	errno = error;
	return false;
}
