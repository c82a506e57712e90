// Counts the replies a client awaits one after another before it asks for
// its first image (GetImage). It runs the client on a proxy in front of the
// server on DISPLAY that holds every message of the server for HOLD_MS: a
// request that reaches the proxy after a reply was handed on is counted as
// having waited for that reply. Requests sent together before a wait share
// one step of the chain, however many replies they get; a client that
// computes for longer than HOLD_MS after an unrequested reply is counted as
// if it had waited, so the chain can only come out too long, never too short.
//   replies HOLD_MS COMMAND [ARGUMENT...]
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

enum { getImageOpcode = 73, queryExtensionOpcode = 98 };

// The core requests that have replies, by opcode.
const std::map<int, const char *> coreNames = {
	{ 3, "GetWindowAttributes" }, { 14, "GetGeometry" }, { 15, "QueryTree" }, { 16, "InternAtom" },
	{ 17, "GetAtomName" }, { 20, "GetProperty" }, { 21, "ListProperties" }, { 23, "GetSelectionOwner" },
	{ 26, "GrabPointer" }, { 31, "GrabKeyboard" }, { 38, "QueryPointer" }, { 40, "TranslateCoordinates" },
	{ 43, "GetInputFocus" }, { 44, "QueryKeymap" }, { 45, "OpenFont" }, { 47, "QueryFont" },
	{ 48, "QueryTextExtents" }, { 49, "ListFonts" }, { 52, "GetFontPath" }, { 73, "GetImage" },
	{ 83, "ListInstalledColormaps" }, { 84, "AllocColor" }, { 85, "AllocNamedColor" },
	{ 86, "AllocColorCells" }, { 91, "QueryColors" }, { 92, "LookupColor" }, { 97, "QueryBestSize" },
	{ 98, "QueryExtension" }, { 99, "ListExtensions" }, { 101, "GetKeyboardMapping" },
	{ 103, "GetKeyboardControl" }, { 106, "GetPointerControl" }, { 108, "GetScreenSaver" },
	{ 117, "GetPointerMapping" }, { 119, "GetModifierMapping" },
};

struct Request {
	int major, minor;
	int depth;          // replies awaited in sequence before it was sent
	std::string what;   // QueryExtension's extension name
};

struct Message {
	Clock::time_point due;
	std::string bytes;
	long request;   // index of the request answered, or -1
};

// One direction of the stream, cut into whole messages.
struct Stream {
	std::string pending;
	bool started = false;   // the connection set-up has passed
};

struct Proxy {
	int client = -1, server = -1;
	bool bigEndian = false;
	Stream fromClient, fromServer;
	std::vector<Request> requests;
	std::map<int, std::string> extensions;   // major opcode to name
	std::deque<Message> held;
	std::map<int, std::vector<std::string>> chain;   // depth to the replies that ended it
	int delivered = 0;                               // deepest reply handed on
	long replies = 0;
	int firstImage = -1;
	std::chrono::milliseconds hold{ 50 };
};

unsigned get16(const Proxy &p, const std::string &s, size_t at)
{
	unsigned a = (unsigned char)s[at], b = (unsigned char)s[at + 1];
	return p.bigEndian ? a << 8 | b : b << 8 | a;
}

uint32_t get32(const Proxy &p, const std::string &s, size_t at)
{
	uint32_t high = get16(p, s, at), low = get16(p, s, at + 2);
	return p.bigEndian ? high << 16 | low : low << 16 | high;
}

size_t padded(size_t n) { return (n + 3) & ~size_t(3); }

int sendAll(int fd, const char *data, size_t length)
{
	while (length > 0) {
		ssize_t n = send(fd, data, length, MSG_NOSIGNAL);
		if (n <= 0)
			return 0;
		data += n;
		length -= n;
	}
	return 1;
}

// The length of the client's next whole message, or 0 while it is incomplete.
size_t clientMessageLength(Proxy &p)
{
	const std::string &s = p.fromClient.pending;
	if (!p.fromClient.started) {
		if (s.size() < 12)
			return 0;
		p.bigEndian = s[0] == 'B';
		return 12 + padded(get16(p, s, 6)) + padded(get16(p, s, 8));
	}
	if (s.size() < 4)
		return 0;
	size_t units = get16(p, s, 2);
	if (units)
		return 4 * units;
	return s.size() < 8 ? 0 : 4 * size_t(get32(p, s, 4));   // a big request
}

void noteRequest(Proxy &p, const std::string &m)
{
	Request r = { (unsigned char)m[0], (unsigned char)m[1], p.delivered, "" };
	if (r.major == queryExtensionOpcode && m.size() >= 8)
		r.what = m.substr(8, std::min<size_t>(get16(p, m, 4), m.size() - 8));
	if (r.major == getImageOpcode && p.firstImage < 0)
		p.firstImage = r.depth;
	p.requests.push_back(r);
}

// What has arrived on `fd`, kept in `stream` too: its length, 0 when
// nothing has, -1 once the other side is gone.
ssize_t receive(int fd, Stream *stream, char *buffer, size_t size)
{
	ssize_t n = recv(fd, buffer, size, MSG_DONTWAIT);
	if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
		return -1;
	if (n > 0)
		stream->pending.append(buffer, n);
	return n < 0 ? 0 : n;
}

// Reads what the client sent and passes it on at once; 0 once it is gone.
int readClient(Proxy &p)
{
	char buffer[65536];
	ssize_t n = receive(p.client, &p.fromClient, buffer, sizeof buffer);
	if (n <= 0)
		return n == 0;
	for (size_t length; (length = clientMessageLength(p)) && p.fromClient.pending.size() >= length;) {
		if (p.fromClient.started)
			noteRequest(p, p.fromClient.pending.substr(0, length));
		p.fromClient.started = true;
		p.fromClient.pending.erase(0, length);
	}
	return sendAll(p.server, buffer, n);
}

size_t serverMessageLength(const Proxy &p)
{
	const std::string &s = p.fromServer.pending;
	if (!p.fromServer.started)
		return s.size() < 8 ? 0 : 8 + 4 * size_t(get16(p, s, 6));
	if (s.size() < 32)
		return 0;
	int type = s[0] & 0x7f;
	return type == 1 || type == 35 ? 32 + 4 * size_t(get32(p, s, 4)) : 32;
}

// Replies and errors carry the low 16 bits of their request's number.
long answeredRequest(const Proxy &p, const std::string &m)
{
	int type = m[0] & 0x7f;
	if (type > 1)
		return -1;
	long last = (long)p.requests.size();   // requests are numbered from 1
	long number = last - ((last - (long)get16(p, m, 2)) & 0xffff);
	return number >= 1 ? number - 1 : -1;
}

void noteExtension(Proxy &p, const Message &m)
{
	const Request &r = p.requests[m.request];
	if (r.major == queryExtensionOpcode && m.bytes[0] == 1 && m.bytes[8])
		p.extensions[(unsigned char)m.bytes[9]] = r.what;
}

int readServer(Proxy &p)
{
	char buffer[65536];
	if (receive(p.server, &p.fromServer, buffer, sizeof buffer) < 0)
		return 0;
	for (size_t length; (length = serverMessageLength(p)) && p.fromServer.pending.size() >= length;) {
		Message m = { Clock::now() + p.hold, p.fromServer.pending.substr(0, length), -1 };
		if (p.fromServer.started)
			m.request = answeredRequest(p, m.bytes);
		if (m.request >= 0)
			noteExtension(p, m);
		p.fromServer.started = true;
		p.held.push_back(m);
		p.fromServer.pending.erase(0, length);
	}
	return 1;
}

std::string requestName(const Proxy &p, const Request &r)
{
	auto core = coreNames.find(r.major);
	if (core != coreNames.end())
		return r.what.empty() ? core->second : std::string(core->second) + " " + r.what;
	auto extension = p.extensions.find(r.major);
	std::string name = extension != p.extensions.end() ? extension->second : "opcode " + std::to_string(r.major);
	return name + " minor " + std::to_string(r.minor);
}

void noteDelivery(Proxy &p, const Message &m)
{
	if (m.request < 0)
		return;
	const Request &r = p.requests[m.request];
	p.replies++;
	p.delivered = std::max(p.delivered, r.depth + 1);
	p.chain[r.depth + 1].push_back(requestName(p, r) + (m.bytes[0] == 0 ? " (error)" : ""));
}

// Hands on what has been held long enough; what the client sent meanwhile
// is read first, since it was sent before the client could see the reply.
int deliver(Proxy &p)
{
	if (p.held.empty() || p.held.front().due > Clock::now())
		return 1;
	if (p.client >= 0 && !readClient(p))
		return 0;
	while (!p.held.empty() && p.held.front().due <= Clock::now()) {
		Message m = p.held.front();
		p.held.pop_front();
		noteDelivery(p, m);
		if (!sendAll(p.client, m.bytes.data(), m.bytes.size()))
			return 0;
	}
	return 1;
}

int waitTimeout(const Proxy &p)
{
	if (p.held.empty())
		return -1;
	auto left = std::chrono::duration_cast<std::chrono::milliseconds>(p.held.front().due - Clock::now());
	return std::max<long>(0, left.count() + 1);
}

// Runs until the client closes its connection, or the server its own and
// all it sent has been handed on.
void relay(Proxy &p)
{
	bool serverOpen = true;
	for (;;) {
		pollfd fds[2] = { { p.client, POLLIN, 0 }, { serverOpen ? p.server : -1, POLLIN, 0 } };
		if (poll(fds, 2, waitTimeout(p)) < 0 && errno != EINTR)
			return;
		if ((fds[0].revents & (POLLIN | POLLHUP)) && !readClient(p))
			return;
		if ((fds[1].revents & (POLLIN | POLLHUP)) && !readServer(p))
			serverOpen = false;
		if (!deliver(p) || (!serverOpen && p.held.empty()))
			return;
	}
}

int connectUnix(const std::string &path)
{
	int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	sockaddr_un address = {};
	address.sun_family = AF_UNIX;
	snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
	if (fd >= 0 && connect(fd, (sockaddr *)&address, sizeof address) == 0)
		return fd;
	if (fd >= 0)
		close(fd);
	return -1;
}

// Listens as display :N on the first N from 1000 whose abstract socket is
// free (clients try it before the file); binding it is what reserves N.
int listenAsDisplay(int *number)
{
	for (int n = 1000; n < 1100; n++) {
		int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
		if (fd < 0)
			return -1;
		sockaddr_un address = {};
		address.sun_family = AF_UNIX;
		int length = snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "/tmp/.X11-unix/X%d", n);
		socklen_t size = offsetof(sockaddr_un, sun_path) + 1 + length;
		if (bind(fd, (sockaddr *)&address, size) == 0 && listen(fd, 1) == 0) {
			*number = n;
			return fd;
		}
		close(fd);
	}
	return -1;
}

// ":N" or ":N.S" of a local server.
std::string serverSocket(void)
{
	const char *name = getenv("DISPLAY");
	if (!name || name[0] != ':')
		return "";
	return "/tmp/.X11-unix/X" + std::to_string(atoi(name + 1));
}

void report(const Proxy &p)
{
	printf("%d replies awaited one after another before the first GetImage (%ld replies in all)\n",
	       p.firstImage, p.replies);
	for (const auto &step : p.chain) {
		if (step.first > p.firstImage)
			break;
		std::map<std::string, int> counts;
		for (const std::string &name : step.second)
			counts[name]++;
		printf("  %2d:", step.first);
		for (const auto &c : counts)
			printf(c.second > 1 ? " %s x%d," : " %s,", c.first.c_str(), c.second);
		printf("\n");
	}
}

}   // namespace

int main(int argc, char **argv)
{
	if (argc < 3 || atoi(argv[1]) < 1) {
		fprintf(stderr, "usage: replies HOLD_MS COMMAND [ARGUMENT...]\n");
		return 1;
	}
	Proxy p;
	p.hold = std::chrono::milliseconds(atoi(argv[1]));
	std::string real = serverSocket();
	int number = 0;
	int listener = real.empty() ? -1 : listenAsDisplay(&number);
	if (listener < 0) {
		fprintf(stderr, "replies: needs DISPLAY=:N and a free display number\n");
		return 1;
	}
	pid_t child = fork();
	if (child == 0) {
		setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
		execvp(argv[2], argv + 2);
		_exit(127);
	}
	int status = -1;
	if (child > 0) {
		pollfd waiting = { listener, POLLIN, 0 };
		if (poll(&waiting, 1, 20000) == 1)
			p.client = accept(listener, nullptr, nullptr);
		p.server = connectUnix(real);
		if (p.client >= 0 && p.server >= 0)
			relay(p);
		close(p.client);
		close(p.server);
		waitpid(child, &status, 0);
	}
	close(listener);
	int ran = child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && p.firstImage >= 0;
	if (ran)
		report(p);
	else
		fprintf(stderr, "replies: %s failed or asked for no image\n", argv[2]);
	return ran ? 0 : 1;
}
