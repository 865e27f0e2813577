#!/usr/bin/env bash
# The installed game, as a packager and a player meet it:
#   install_test.sh files|program|package BUILD_DIR APP_ID HAS_LEVEL_TOOL HARDENED
#   files:   cmake --install into a temporary DESTDIR gives exactly the expected files, the desktop entry
#            and the metadata pass their validators, the file type parses, Debian's update-mime makes the
#            entry's command of it, the icons are the drawn ones
#   program: the installed vek, started from another folder with nothing of the build around it, opens
#            its window with the entry's window class and shows level 1 after Ctrl+N; run-mailcap opens
#            a saved game in it
#   package: cpack builds a .deb whose control fields name the dependencies, whose files are the
#            installed ones, and that lintian --pedantic passes (but for the maintainer's address;
#            and, where the build carries no hardening (HARDENED=0: Debug, the sanitizers), but for
#            lintian's hardening tags)
set -euo pipefail
what=$1 build=$2 id=$3 has_level_tool=$4 hardened=${5:-1}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Every file the install writes, under the prefix.
expected_files() {
  echo games/vek
  [ "$has_level_tool" = 1 ] && echo games/vek-levels
  echo "share/applications/$id.desktop"
  echo share/doc/vek/changelog
  echo share/doc/vek/copyright
  for size in 16 24 32 48 64 128 256; do echo "share/icons/hicolor/${size}x${size}/apps/$id.png"; done
  echo share/man/man6/vek.6
  [ "$has_level_tool" = 1 ] && echo share/man/man6/vek-levels.6
  echo "share/metainfo/$id.metainfo.xml"
  echo "share/mime/packages/$id.xml"
}

install_into() {
  DESTDIR="$1" cmake --install "$build" --prefix /usr > "$work/install.log"
}

# The mailcap that Debian's update-mime writes for the entry installed under $1 (into $2/.mailcap): the
# program itself, reading only that entry (its folders pointed at the install and at an empty one).
mailcap_of_entry() {
  local root=$1 home=$2
  mkdir -p "$home" "$work/no-mailcaps"
  sed -e "s|^my \$appsdir\t= .*|my \$appsdir = '$root/usr/share/applications';|" \
      -e "s|^my \$mimedir\t= .*|my \$mimedir = '$work/no-mailcaps';|" /usr/sbin/update-mime > "$work/update-mime"
  [ "$(grep -c "^my \$\(appsdir\|mimedir\) = '" "$work/update-mime")" = 2 ] ||
    fail "update-mime no longer names its folders as this test expects"
  HOME=$home perl "$work/update-mime" --local || fail "update-mime"
}

# A saved game at level 5 (index 4) in a small room, its fields in the order of the file.
write_saved_game() {
  perl -e '
    my @rows = ("1111111", "1622431", "1222221", "1111111");
    my @grid = (0) x 168;
    for my $y (0 .. $#rows) { my @c = split //, $rows[$y]; $grid[$_ * 12 + $y] = $c[$_] for 0 .. $#c; }
    my @signature = (0xC7, 0xE0, 0xCE, 0xE0, 0xB7, 0xBD, 0xB8, 0xF1, 0x31, 0x2E,
                     0x30, 0x20, 0x42, 0x79, 0x20, 0xC1, 0xD6, 0xD6, 0xDB, 0x00);
    print pack("C20 l<3 l<168 l<168 l<168 l<2 C3 l< l<4", @signature, 4, 50, 0, @grid, @grid, @grid,
               1, 1, 0, 0, 0, 3, 10106, 0, 0, 200000);' > "$1"
}

# Width and height from a PNG's header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }

check_files() {
  local root=$work/root
  install_into "$root"
  diff <(expected_files | sort) <(cd "$root/usr" && find . -type f -printf '%P\n' | sort) ||
    fail "the installed files differ from the list (< expected, > installed)"
  [ "$(cd "$root" && ls)" = usr ] || fail "something was written outside the prefix: $(cd "$root" && ls)"
  grep -v "^-- \(Installing\|Up-to-date\): $root/usr/" "$work/install.log" | grep -v "^-- Install configuration" &&
    fail "the install names a path outside DESTDIR and the prefix"

  desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
  appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
  entry=$root/usr/share/applications/$id.desktop
  grep -qx "Exec=vek --open %f" "$entry" || fail "the entry does not open files with --open"
  grep -qx "Icon=$id" "$entry" || fail "the entry's icon is not $id"
  grep -qx "MimeType=application/x-vek;" "$entry" || fail "the entry does not name the .vek type"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "the metadata does not launch the entry"

  XDG_DATA_DIRS="$root/usr/share" update-mime-database "$root/usr/share/mime" 2> "$work/mime.log"
  [ ! -s "$work/mime.log" ] || { cat "$work/mime.log"; fail "the file type does not parse"; }
  grep -q '\*\.vek' "$root/usr/share/mime/application/x-vek.xml" || fail "the .vek glob is missing"

  # update-mime takes the last line that holds "Exec=" (TryExec= too) for the type's command.
  mailcap_of_entry "$root" "$work/home"
  grep -qxF 'application/x-vek; vek --open %s; test=test -n "$DISPLAY"' "$work/home/.mailcap" ||
    { grep x-vek "$work/home/.mailcap"; fail "update-mime does not make vek --open of the entry"; }
  touch "$work/game.vek"
  [ "$(DISPLAY=:0 MAILCAPS=$work/home/.mailcap run-mailcap --norun --action=view "application/x-vek:$work/game.vek")" = \
    "vek --open $work/game.vek" ] || fail "run-mailcap does not run vek --open FILE"

  for size in 16 24 32 48 64 128 256; do
    icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "icon $size is $(png_size "$icon")"
    cmp -s "$icon" "$source_dir/dist/icons/icon-$size.png" || fail "icon $size is not the drawn one"
  done
}

check_program() {
  local root=$work/root
  install_into "$root"
  local vek=$root/usr/games/vek
  ! readelf -d "$vek" | grep -E "RPATH|RUNPATH" || fail "the installed program carries a library path"
  ! ldd "$vek" | grep -F "$build" || fail "the installed program loads a library from the build folder"
  mkdir -p "$work/home" "$work/elsewhere" && mkdir -m 700 "$work/runtime"
  mailcap_of_entry "$root" "$work/home"
  write_saved_game "$work/elsewhere/level5.vek"
  cat > "$work/run.sh" <<'RUN'
set -euo pipefail
vek & pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
window=$(timeout 20 xdotool search --sync --all --pid "$pid" --class "^$APP_ID\$" | head -1)
[ -n "$window" ] || { echo "no window of class $APP_ID"; exit 1; }
for _ in $(seq 100); do [ "$(xdotool getwindowname "$window")" = "青梧方格" ] && break; sleep 0.1; done
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --window "$window" ctrl+n
for _ in $(seq 100); do
  [ "$(xdotool getwindowname "$window")" = "青梧方格-[第1关]" ] && break
  sleep 0.1
done
[ "$(xdotool getwindowname "$window")" = "青梧方格-[第1关]" ] ||
  { echo "after Ctrl+N the title is \"$(xdotool getwindowname "$window")\""; exit 1; }
kill $pid && wait $pid 2>/dev/null || true

# As a mail reader or a file manager of the mailcap kind opens a saved game.
run-mailcap --action=view application/x-vek:level5.vek & mailcap=$!
trap 'kill $mailcap 2>/dev/null || true; [ -z "${game:-}" ] || kill $game 2>/dev/null || true' EXIT
window=$(timeout 20 xdotool search --sync --all --class "^$APP_ID\$" | head -1)
[ -n "$window" ] || { echo "run-mailcap started no window of class $APP_ID"; exit 1; }
game=$(xdotool getwindowpid "$window")
for _ in $(seq 100); do
  [ "$(xdotool getwindowname "$window")" = "青梧方格—第5关" ] && exit 0
  sleep 0.1
done
echo "run-mailcap's game has the title \"$(xdotool getwindowname "$window")\", not the saved game's"
exit 1
RUN
  (cd "$work/elsewhere" &&
   env -i HOME="$work/home" PATH="$root/usr/games:/usr/bin:/bin" APP_ID="$id" LANG=C.UTF-8 \
     MAILCAPS="$work/home/.mailcap" \
     XDG_RUNTIME_DIR="$work/runtime" "$source_dir/tests/e2e/own_display.sh" bash "$work/run.sh") > "$work/run.log" 2>&1 ||
    { cat "$work/run.log"; fail "the installed program did not show level 1, or run-mailcap the saved game"; }
  grep -qx "StartupWMClass=$id" "$root/usr/share/applications/$id.desktop" ||
    fail "the entry's window class is not the program's"
}

check_package() {
  cpack --config "$build/CPackConfig.cmake" -B "$work/package" > "$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack"; }
  local debs=("$work"/package/*.deb)
  [ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "cpack made ${#debs[@]} packages"
  local deb=${debs[0]}
  [ "$(basename "$deb")" = "vek_1.02_$(dpkg --print-architecture).deb" ] || fail "the package is named $(basename "$deb")"
  dpkg-deb --info "$deb" > "$work/info"
  for field in "Package: vek" "Version: 1.02" "Section: games"; do
    grep -qx " $field" "$work/info" || { cat "$work/info"; fail "no \"$field\""; }
  done
  depends=$(sed -n 's/^ Depends: //p' "$work/info")
  for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libvorbisfile3 libasound2 \
                 fonts-wqy-microhei sound-theme-freedesktop qt6-translations-l10n; do
    [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
      fail "the package does not depend on $package: $depends"
  done
  # The package carries the manual pages and the changelog compressed, as Debian packages do.
  diff <(expected_files | sed 's|^|usr/|; s|\.6$|.6.gz|; s|/changelog$|/changelog.gz|' | sort) \
       <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort) ||
    fail "the package's files differ from the install list (< expected, > packaged)"
  # No mailbox exists for the maintainer yet: the address is a web page, which lintian refuses. A
  # sanitizer or Debug build is not hardened, on purpose.
  local suppressed=malformed-contact,bogus-mail-host-in-debian-changelog
  [ "$hardened" = 1 ] || suppressed+=,hardening-no-bindnow,hardening-no-fortify-functions
  lintian --pedantic --display-info --display-experimental \
    --suppress-tags "$suppressed" "$deb" > "$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log"; fail "lintian"; }
  ! grep -E '^[EWIPX]: ' "$work/lintian.log" || fail "lintian has remarks on the package"
}

case $what in
  files) check_files ;;
  program) check_program ;;
  package) check_package ;;
  *) fail "no check \"$what\"" ;;
esac
