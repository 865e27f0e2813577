#!/bin/sh
# Runs tests of an e2e program under weston on its headless back end, with XWayland when Debian's
# xwayland is installed, for what only a Wayland compositor does. Usage: under_weston.sh PROGRAM
# GTEST-FILTER. The program finds WAYLAND_DISPLAY (and DISPLAY, for XWayland) set, and VEK_UNDER_WESTON.
# Exit 77: skipped.
command -v weston >/dev/null || { echo "under_weston: needs weston"; exit 77; }
find /usr/lib -path '*platforms/libqwayland-generic.so' 2>/dev/null | grep -q . || { echo "under_weston: needs qt6-wayland"; exit 77; }
home=$(mktemp -d)
chmod 700 "$home"
trap 'kill $compositor 2>/dev/null; wait $compositor 2>/dev/null; rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home
unset DISPLAY WAYLAND_DISPLAY
xwayland=""
command -v Xwayland >/dev/null && xwayland="--xwayland"
weston --backend=headless-backend.so --socket=vek-test --width=1024 --height=768 --idle-time=0 $xwayland \
  >"$home/weston.log" 2>&1 &
compositor=$!
for i in $(seq 300); do
  [ -S "$home/vek-test" ] && { [ -z "$xwayland" ] || grep -q "xserver listening on display" "$home/weston.log"; } && break
  sleep 0.1
done
[ -S "$home/vek-test" ] || { echo "under_weston: weston did not start"; cat "$home/weston.log"; exit 1; }
export WAYLAND_DISPLAY=vek-test VEK_UNDER_WESTON=1
[ -n "$xwayland" ] && export DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$home/weston.log" | head -n 1)
QT_QPA_PLATFORM=wayland "$1" --gtest_filter="$2"
