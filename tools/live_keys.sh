#!/usr/bin/env bash
# Runs live key tests (those that drive a real X server with xdotool) on an
# X display of their own, starting what they need and stopping only what it
# started:
#
#   tools/live_keys.sh [options] <test binary>...
#
#   --display :N    the X display (default :102); an Xvfb is started there
#                   unless a server already answers, and openbox unless a
#                   window manager already runs
#   --ibus          an input method as a GNOME desktop has it: a D-Bus
#                   session, ibus-daemon --xim on it, QT_IM_MODULE=ibus;
#                   the count of key events that went through ibus is shown
#                   for each binary (proof that the program used it)
#   --busy CORE     a busy loop on core CORE, the tests pinned to it too
#   --focus-new-no  openbox set not to give a new window the keys
#   --follow-mouse  openbox set to give the keys to the window under the
#                   pointer (focus follows the mouse)
#   --filter F      the gtest filter (default: every live test)
#   --repeat N      --gtest_repeat=N (default 1)
#   --scale F       QT_SCALE_FACTOR=F
#   --log DIR       each binary's whole output to DIR/<binary>.log
#                   (default: a temporary folder, named at the end)
#   --              the rest goes to the test binaries as it is
#
# Example: three runs of the Purlex key tests under ibus on a busy core 6
#   tools/live_keys.sh --display :102 --ibus --busy 6 --repeat 3 \
#     --filter 'LiveKeys*:LivePurlexKeys*' build/tests/purlex_purlins_ui_tests
#
# The ibus daemon keeps its settings and its address file in a folder of its
# own here, never the user's; Qt finds it through IBUS_ADDRESS_FILE (the
# tests point XDG_CONFIG_HOME at a folder of their own, where Qt would
# otherwise look).
set -uo pipefail

display=:102
ibus=0
busy=
openbox_set=()  # sed edits of openbox's own settings
focus_new=
openbox_ours=0
filter='Live*:ButtonWindow*'
repeat=1
scale=
logdir=
binaries=()
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --display) display=$2; shift 2 ;;
    --ibus) ibus=1; shift ;;
    --busy) busy=$2; shift 2 ;;
    --focus-new-no) openbox_set+=(-e 's|<focusNew>yes</focusNew>|<focusNew>no</focusNew>|'); focus_new=no; shift ;;
    --follow-mouse) openbox_set+=(-e 's|<followMouse>no</followMouse>|<followMouse>yes</followMouse>|'); shift ;;
    --filter) filter=$2; shift 2 ;;
    --repeat) repeat=$2; shift 2 ;;
    --scale) scale=$2; shift 2 ;;
    --log) logdir=$2; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    -h|--help) sed -n '2,30p' "$0"; exit 0 ;;
    -*) echo "live_keys.sh: unknown option $1" >&2; exit 2 ;;
    *) binaries+=("$1"); shift ;;
  esac
done
if [ ${#binaries[@]} -eq 0 ]; then
  echo "live_keys.sh: name a test binary (--help)" >&2
  exit 2
fi
for tool in xdotool wmctrl Xvfb openbox xset xdpyinfo; do
  command -v $tool >/dev/null || { echo "live_keys.sh: $tool is missing" >&2; exit 2; }
done
if [ $ibus -eq 1 ]; then
  for tool in ibus ibus-daemon dbus-launch; do
    command -v $tool >/dev/null || { echo "live_keys.sh: $tool is missing" >&2; exit 2; }
  done
fi

work=$(mktemp -d /tmp/live-keys-XXXXXX)
[ -n "$logdir" ] || logdir=$(mktemp -d /tmp/live-keys-logs-XXXXXX)
mkdir -p "$logdir"
started=()  # pids of what this script started, stopped in reverse order
dbus_pid=
ibus_started=0

tidy() {
  if [ $ibus_started -eq 1 ]; then
    env DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" IBUS_ADDRESS_FILE="$IBUS_ADDRESS_FILE" \
      XDG_CONFIG_HOME="$work/ibus/config" XDG_CACHE_HOME="$work/ibus/cache" DISPLAY=$display \
      timeout 5 ibus exit >/dev/null 2>&1
    # A daemon that did not hear is ended by the id it wrote down.
    local daemon
    daemon=$(sed -n 's/^IBUS_DAEMON_PID=//p' "$IBUS_ADDRESS_FILE" 2>/dev/null)
    [ -n "$daemon" ] && kill "$daemon" 2>/dev/null
  fi
  local i
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do
    kill "${started[$i]}" 2>/dev/null
    wait "${started[$i]}" 2>/dev/null
  done
  [ -n "$dbus_pid" ] && kill "$dbus_pid" 2>/dev/null
  # The keyboard's repeat as X starts it, whatever a test left.
  DISPLAY=$display xset r rate >/dev/null 2>&1
  rm -rf "$work"
}
trap tidy EXIT
trap 'exit 130' INT TERM

export DISPLAY=$display
if ! xdpyinfo >/dev/null 2>&1; then
  Xvfb "$display" -screen 0 2560x2048x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  started+=($!)
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  xdpyinfo >/dev/null 2>&1 || { echo "live_keys.sh: no X server came up on $display" >&2; exit 1; }
  echo "started Xvfb on $display"
fi
if ! wmctrl -m >/dev/null 2>&1; then
  openbox_config=()
  if [ ${#openbox_set[@]} -gt 0 ]; then
    sed "${openbox_set[@]}" /etc/xdg/openbox/rc.xml >"$work/openbox-rc.xml"
    openbox_config=(--config-file "$work/openbox-rc.xml")
  fi
  openbox "${openbox_config[@]}" >"$work/openbox.log" 2>&1 &
  started+=($!)
  openbox_ours=1
  for _ in $(seq 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
  wmctrl -m >/dev/null 2>&1 || { echo "live_keys.sh: openbox did not come up" >&2; exit 1; }
  echo "started openbox${openbox_set[*]:+ (its settings changed: ${openbox_set[*]})}"
elif [ ${#openbox_set[@]} -gt 0 ]; then
  echo "live_keys.sh: a window manager already runs on $display; its settings stay as they are" >&2
fi

test_env=(PURLEX_LIVE_X=1 DISPLAY="$display" QT_QPA_PLATFORM=xcb)
# The tests that race the window manager's own choice for a new window
# know it gives it no keys.
[ "$focus_new" = no ] && [ $openbox_ours -eq 1 ] && test_env+=(PURLEX_LIVE_WM_FOCUS_NEW=no)
[ -n "$scale" ] && test_env+=(QT_SCALE_FACTOR="$scale")

if [ $ibus -eq 1 ]; then
  mkdir -p "$work/ibus/config" "$work/ibus/cache"
  eval "$(dbus-launch --sh-syntax)"
  dbus_pid=$DBUS_SESSION_BUS_PID
  ibus_env=(DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" XDG_CONFIG_HOME="$work/ibus/config"
            XDG_CACHE_HOME="$work/ibus/cache" DISPLAY="$display")
  env "${ibus_env[@]}" ibus-daemon --xim -d -r >"$work/ibus.log" 2>&1
  ibus_started=1
  # The daemon writes where it answers once it is up.
  machine=$(cat /etc/machine-id 2>/dev/null || cat /var/lib/dbus/machine-id)
  number=${display#*:}
  number=${number%%.*}  # :102.0 -> 102
  IBUS_ADDRESS_FILE="$work/ibus/config/ibus/bus/$machine-unix-$number"
  export IBUS_ADDRESS_FILE DBUS_SESSION_BUS_ADDRESS
  answered=0
  for _ in $(seq 100); do
    if [ -s "$IBUS_ADDRESS_FILE" ] && env "${ibus_env[@]}" timeout 3 ibus list-engine >/dev/null 2>&1; then
      answered=1
      break
    fi
    sleep 0.2
  done
  [ $answered -eq 1 ] || { echo "live_keys.sh: ibus-daemon did not answer" >&2; cat "$work/ibus.log" >&2; exit 1; }
  env "${ibus_env[@]}" timeout 5 ibus engine xkb:us::eng >/dev/null 2>&1
  engine=$(env "${ibus_env[@]}" timeout 5 ibus engine 2>/dev/null)
  echo "started ibus-daemon (engine ${engine:-none}, address file $IBUS_ADDRESS_FILE)"
  test_env+=(QT_IM_MODULE=ibus XMODIFIERS=@im=ibus GTK_IM_MODULE=ibus
             DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" IBUS_ADDRESS_FILE="$IBUS_ADDRESS_FILE"
             QT_LOGGING_RULES="qt.qpa.input.methods.debug=true")
fi

pin=()
if [ -n "$busy" ]; then
  taskset -c "$busy" sh -c 'while :; do :; done' &
  started+=($!)
  pin=(taskset -c "$busy")
  echo "busy loop on core $busy (pid $!), the tests pinned there"
fi

status=0
for binary in "${binaries[@]}"; do
  log="$logdir/$(basename "$binary").log"
  echo "== $binary --gtest_filter='$filter' --gtest_repeat=$repeat$([ $ibus -eq 1 ] && echo ' (under ibus)')"
  # The input method's own lines go to the log only.
  env "${test_env[@]}" "${pin[@]}" "$binary" --gtest_filter="$filter" --gtest_repeat="$repeat" "${extra[@]}" 2>&1 |
    tee "$log" | grep -v '^qt\.qpa\.input\.methods\|filterEvent\|QIBusPlatformInputContext::connectToBus'
  rc=${PIPESTATUS[0]}
  [ "$rc" -ne 0 ] && status=$rc
  if [ $ibus -eq 1 ]; then
    through=$(grep -c 'filterEvent\(Finished\)\? return' "$log")
    echo "ibus: $through key events went through ibus (filterEvent) in $(basename "$binary")"
    [ "$through" -eq 0 ] && { echo "live_keys.sh: the program did not use ibus" >&2; status=3; }
  fi
  echo "exit status $rc; log $log"
done
echo "logs in $logdir"
exit $status
