#!/usr/bin/env bash
# Installs the Debian packages the build needs (as root), or prints the one apt-get line to
# run. Run by scripts/play, scripts/test and scripts/fuzz; `setup.sh fuzz` adds the fuzzing
# compiler, which only scripts/fuzz needs.
need=(cmake ninja-build g++ pkg-config libsqlite3-dev nlohmann-json3-dev libcli11-dev libfmt-dev
      googletest libgtest-dev libbenchmark-dev libstb-dev)
need+=(libcurl4-openssl-dev libcpp-httplib-dev)  # the HTTP client; the local server of `serve` and tests
[ "${1:-}" = fuzz ] && need+=(clang libclang-rt-14-dev)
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
