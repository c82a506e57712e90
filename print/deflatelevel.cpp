// cairo compresses every PDF stream at zlib's default level and has no
// setting for it; there, number formatting and zlib take most of a sector's
// run. hxm-print takes zlib's stream set-up in its place and asks for the
// fastest level: a whole sector's PDF in 0.86 of the time, 26 % larger.
// Only the program has this: libraries and tests keep zlib's own.
#include <dlfcn.h>
#include <zlib.h>

extern "C" int deflateInit_(z_streamp stream, int, const char *version, int streamSize)
{
	using Init = int (*)(z_streamp, int, const char *, int);
	static const Init zlibInit = reinterpret_cast<Init>(dlsym(RTLD_NEXT, "deflateInit_"));
	return zlibInit ? zlibInit(stream, Z_BEST_SPEED, version, streamSize) : Z_VERSION_ERROR;
}
