// hxm-sector run as the user runs it, in a directory of the test's own.
#ifndef HXM_TESTS_SECTORTOOL_H
#define HXM_TESTS_SECTORTOOL_H

#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "support.h"

struct Output {
	int status;
	std::string out, errors;
};

// The arguments go through the shell; a run that hangs (on a FIFO it should
// not have opened) ends after a minute instead of holding up the suite.
inline Output sectorTool(const std::string &arguments, const std::string &dir)
{
	std::string command = "cd " + dir + " && timeout 60 " HXM_SECTOR_BINARY " " + arguments + " >out 2>errors";
	int status = system(command.c_str());
	return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(dir + "/out"), readFile(dir + "/errors") };
}

inline std::string sectorFixture(const std::string &name) { return fixture("sector/" + name); }

#endif
