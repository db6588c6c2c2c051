#!/bin/sh
# Runs a window test as a screen reader would meet the program: on an X server
# of its own, with a private D-Bus session and the AT-SPI accessibility bus
# running, so that Qt's AT-SPI bridge is live and hands on every event.
#   screen_reader_session.sh TEST-BINARY [TEST-FUNCTION...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../tests/xvfb.sh"
dir=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$dir"' EXIT
start_xvfb "$dir" 1920x1080
export QT_QPA_PLATFORM=xcb
# Qt's bridge goes live when the bus says a screen reader is on; no screen
# reader runs here, so it is told to be live regardless.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export VELISTRA_EXPECT_SCREEN_READER_BUS=1
unset QT_SCALE_FACTOR QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE AT_SPI_BUS_ADDRESS
status=0
# The accessibility bus starts on the first call for its address, before the
# program looks for it.
dbus-run-session -- sh -c '
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
    exec "$@"' screen-reader-session "$@" || status=$?
exit $status
