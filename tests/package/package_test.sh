#!/usr/bin/env bash
# The Debian package as a player gets it: made by CPack from the built tree (nothing is built
# again), unpacked into a scratch root with dpkg-deb, and played from there — level 3 with the
# bot — while the source and build trees are hidden, so the game can only use what the package
# holds. Usage: package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack could not make the package"; }
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}
root=$scratch/root
dpkg-deb -x "$deb" "$root"

for f in usr/bin/wavestrike usr/share/wavestrike/levels.json usr/share/wavestrike/languages \
         usr/share/wavestrike/audio/click.wav usr/share/wavestrike/site \
         usr/share/applications/com.wavestrike.game.desktop \
         usr/share/icons/hicolor/scalable/apps/com.wavestrike.game.svg \
         usr/share/metainfo/com.wavestrike.game.metainfo.xml; do
  [ -e "$root/$f" ] || fail "the package has no $f"
done
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/com.wavestrike.game.metainfo.xml" >/dev/null ||
    fail "the AppStream record does not validate"
fi

# Every library the program links, or opens when first used (the window's, libcurl), comes from
# a package the .deb depends on.
depends=$(dpkg-deb -f "$deb" Depends)
opened=$(awk '!/^#/ && NF { print $1 }' "$source/src/platform/window/lazy_link.txt" | sort -u)
for lib in $(readelf -d "$root/usr/bin/wavestrike" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p') $opened libcurl.so.4; do
  path=$(ldconfig -p | awk -v l="$lib" '$1 == l && !found { print $NF; found = 1 }')
  [ -n "$path" ] || fail "$lib is not installed here"
  # The package that holds the library file (after usrmerge, under either of its names).
  pkg=$( (dpkg -S "$(readlink -f "$path")" || dpkg -S "$path") 2>/dev/null | sed -n '1s/:.*//p')
  tr ',|' '\n\n' <<<"$depends" | awk '{ print $1 }' | grep -qxF "$pkg" || fail "$lib comes from $pkg, which Depends does not name: $depends"
done

version=$(dpkg-deb -f "$deb" Version)
[ "$("$root/usr/bin/wavestrike" --version)" = "wavestrike $version" ] || fail "--version does not say $version"

# The play itself. In a mount namespace the two trees are covered with empty folders; where
# none can be made, the test makes sure the program names neither tree instead.
mkdir -p "$scratch/home"
play=(env -u WAVESTRIKE_CONTENT_DIR HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data"
      "$root/usr/bin/wavestrike" play --headless --autoplay --level 3 --events "$scratch/trace.jsonl")
cd "$scratch"
if unshare --mount --map-root-user true 2>/dev/null; then
  # The build tree first: it may lie inside the source tree.
  hide='mount -t tmpfs none "$2" && mount -t tmpfs none "$1" || exit 98
        [ ! -e "$1/content/levels.json" ] || { echo "the source tree is still visible" >&2; exit 99; }
        shift 2; exec "$@"'
  set +e
  unshare --mount --map-root-user bash -c "$hide" _ "$source" "$build" "${play[@]}" >"$scratch/out.txt" 2>"$scratch/err.txt"
  rc=$?
  set -e
else
  echo "package test: no mount namespace here; checking that the program names neither tree" >&2
  ! grep -qF "$source" "$root/usr/bin/wavestrike" || fail "the program holds the source tree's path"
  ! grep -qF "$build" "$root/usr/bin/wavestrike" || fail "the program holds the build tree's path"
  set +e
  "${play[@]}" >"$scratch/out.txt" 2>"$scratch/err.txt"
  rc=$?
  set -e
fi
show() { echo "--- stdout"; cat "$scratch/out.txt"; echo "--- stderr"; cat "$scratch/err.txt"; } >&2
[ $rc -eq 0 ] || { show; fail "the unpacked game ended with status $rc"; }
grep -qx "level 3: won (direct)" "$scratch/out.txt" || { show; fail "the bot did not win level 3"; }
! grep -E "cannot be read|no language file|stays silent" "$scratch/err.txt" || { show; fail "content was missing"; }
grep -q '"event":"language_loaded"' "$scratch/trace.jsonl" || fail "no language was loaded"
tail -1 "$scratch/trace.jsonl" | grep -q '"event":"run_ended".*"exit_code":0' || fail "the trace does not end with run_ended"
echo "package test: $(basename "$deb") plays level 3 from $root"
