// Arbitrary argument vectors (the input split at zero bytes): at most one
// message, every field refers into the arguments, and ASan sees any read
// past an argument or past the vector.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "require.h"
#include "state/options.h"

enum { maxArguments = 64 };

static const char programName[] = "\x01hxm\x02";
static char messages[1 << 16];

static int countMessages(const char *text, size_t length)
{
	int count = 0;
	for (const char *at = text; (at = (const char *)memmem(at, text + length - at, programName, 5)); at++)
		count++;
	return count;
}

// A field is none or points into one of the arguments.
static int refersIntoArguments(const char *field, const std::vector<char *> &argv)
{
	if (!field)
		return 1;
	for (char *arg : argv)
		if (arg && field >= arg && field <= arg + strlen(arg))
			return 1;
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (memmem(data, size, "\x01", 1))
		return -1;   // would forge the program name
	std::vector<char *> argv = { strdup(programName) };
	for (size_t start = 0; start <= size && argv.size() < maxArguments; ) {
		const uint8_t *end = (const uint8_t *)memchr(data + start, 0, size - start);
		size_t length = (end ? end - data : size) - start;
		char *arg = (char *)malloc(length + 1);
		memcpy(arg, data + start, length);
		arg[length] = '\0';
		argv.push_back(arg);
		start += length + 1;
	}
	int argc = argv.size();
	argv.push_back(nullptr);

	FILE *saved = stderr;
	stderr = fmemopen(messages, sizeof messages, "w");
	int ok = parseCommandLine(argc, argv.data());
	long written = ftell(stderr);
	fclose(stderr);
	stderr = saved;

	REQUIRE(countMessages(messages, written < (long)sizeof messages ? written : sizeof messages) <= 1);
	REQUIRE(!ok || options.dataPath);
	REQUIRE(options.programName == argv[0]);
	REQUIRE(options.blackAndWhite <= 1 && options.printOnly <= 1);
	const char *fields[] = {
		options.dataPath, options.displayName, options.normalFont, options.boldFont,
		options.smallFont, options.subsectorChoice, options.metadataPath,
	};
	for (const char *field : fields)
		REQUIRE(refersIntoArguments(field, argv));
	for (const char *colour : options.colors)
		REQUIRE(refersIntoArguments(colour, argv));
	for (char *arg : argv)
		free(arg);
	return 0;
}
