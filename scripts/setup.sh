#!/usr/bin/env bash
# Installs the Debian packages the build needs (as root), or prints the one apt-get line to
# run. Run by scripts/play, scripts/test and scripts/fuzz; `setup.sh fuzz` adds the fuzzing
# compiler, which only scripts/fuzz needs.
need=(cmake ninja-build g++ pkg-config libsqlite3-dev nlohmann-json3-dev libcli11-dev libfmt-dev
      googletest libgtest-dev libbenchmark-dev libpugixml-dev libfribidi-dev
      libsdl2-dev libsdl2-ttf-dev libgl-dev libgl1-mesa-dri fonts-dejavu-core libimgui-dev libstb-dev
      xvfb xauth lld)  # lld: the linker (the default one where it is missing)
need+=(libcurl4-openssl-dev libcpp-httplib-dev)  # the HTTP client; the loopback server of the tests
need+=(libsndfile1-dev)
need+=(librsvg2-bin)  # rsvg-convert: the interface pictures from art/ui at build time
need+=(python3-matplotlib)  # the plots of `wavestrike balance` (tools/balance_report.py)
# Wanted but not needed: without espeak-ng the voice lines are made as tones.
want=(espeak-ng)
[ "${1:-}" = fuzz ] && need+=(clang libclang-rt-14-dev)
# The browser build: the compiler, the tools that unpack and prepare Debian's source packages
# of its libraries, and the browser its tests drive.
if [ "${1:-}" = web ]; then
  need+=(emscripten dpkg-dev tcl make chromium nodejs)
  command -v npm >/dev/null || need+=(npm)  # some node packages bring their own npm
fi
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "setup: installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >&2 && apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2 || {
      echo "setup: apt-get failed" >&2
      exit 1
    }
  else
    echo "setup: missing packages; run as root:" >&2
    echo "  apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
fi
wanted=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || wanted+=("$p")
done
if [ ${#wanted[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "setup: installing ${wanted[*]} (optional)" >&2
    export DEBIAN_FRONTEND=noninteractive
    { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${wanted[@]}"; } >&2 ||
      echo "setup: could not install ${wanted[*]}; voice lines will be tones" >&2
  else
    echo "setup: optional ${wanted[*]} missing (voice lines will be tones); as root:" >&2
    echo "  apt-get install -y --no-install-recommends ${wanted[*]}" >&2
  fi
fi
