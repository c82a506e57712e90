#!/usr/bin/env bash
# Shared by scripts/test, scripts/fuzz and scripts/demo: packages, build, private X server.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${HXM_BUILD:-$root/build}"

# Installs the Debian packages that are not there yet.
ensure_packages() {
	local missing=()
	for package in "$@"; do
		dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
			missing+=("$package")
	done
	[ ${#missing[@]} -eq 0 ] && return 0
	local sudo=
	[ "$(id -u)" -eq 0 ] || sudo=sudo
	echo "installing: ${missing[*]}"
	$sudo apt-get update -qq
	DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

build_project() {
	cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
	cmake --build "$build" -j "$(nproc)"
}

# Starts Xvfb on a free display and exports DISPLAY; stop_server ends it.
server_pid=
start_server() {
	local fifo
	fifo=$(mktemp -u)
	mkfifo "$fifo"
	Xvfb -displayfd 3 -screen 0 1280x1200x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
	server_pid=$!
	local number
	read -r -t 20 number <"$fifo" || { echo "Xvfb did not start" >&2; rm -f "$fifo"; return 1; }
	rm -f "$fifo"
	export DISPLAY=":$number"
	trap stop_server EXIT
}

# Xvfb can miss a SIGTERM that comes just before it sleeps: the signal goes
# again every 100 ms, and a server still running after 5 s is killed and
# its socket file removed.
stop_server() {
	[ -n "$server_pid" ] || return 0
	local end=$((SECONDS + 5)) state
	# Until it is gone or a zombie, which the wait below reaps.
	while state=$(cut -d' ' -f3 "/proc/$server_pid/stat" 2>/dev/null) && [ "$state" != Z ]; do
		[ $SECONDS -lt $end ] || { kill -9 "$server_pid" 2>/dev/null || :; rm -f "/tmp/.X11-unix/X${DISPLAY#:}"; break; }
		kill "$server_pid" 2>/dev/null || :
		sleep 0.1
	done
	wait "$server_pid" 2>/dev/null || :
	server_pid=
}
