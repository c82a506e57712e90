// The fuzz targets' check: a violated condition is named on standard output
// and aborts, so that libFuzzer keeps the input that broke it.
#ifndef HXM_FUZZ_REQUIRE_H
#define HXM_FUZZ_REQUIRE_H

#include <cstdio>
#include <cstdlib>

#define REQUIRE(condition)                                            \
	do {                                                              \
		if (!(condition)) {                                           \
			fprintf(stdout, "violated: %s\n", #condition);            \
			fflush(stdout);                                           \
			abort();                                                  \
		}                                                             \
	} while (0)

#endif
