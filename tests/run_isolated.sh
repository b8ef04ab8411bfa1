#!/usr/bin/env bash
# Runs one test executable in a fresh temporary HOME and XDG folders.
#   run_isolated.sh plain|keyring|pulse|xvfb <test-executable> [args...]
# keyring: inside a private D-Bus session with an unlocked gnome-keyring (for the secret store).
# pulse:   beside a private PulseAudio sound server (see start_pulse).
# xvfb:    under a private X server, for what needs a real one, with the same private sound server.
set -u
mode=$1; shift
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-test.XXXXXX")
pulse_pid=
watchdog_pid=

# Ends the sound server by its own pid (never by name: other tests run theirs at the same time).
stop_pulse() {
  if [ -n "$watchdog_pid" ]; then
    kill "$watchdog_pid" 2>/dev/null
    wait "$watchdog_pid" 2>/dev/null
    watchdog_pid=
  fi
  if [ -n "$pulse_pid" ]; then
    kill "$pulse_pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$pulse_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pulse_pid" 2>/dev/null
    wait "$pulse_pid" 2>/dev/null
    pulse_pid=
  fi
}
cleanup() {
  stop_pulse
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_DATA_HOME="$tmp/home/.local/share" \
       XDG_CACHE_HOME="$tmp/home/.cache" XDG_RUNTIME_DIR="$tmp/run" TARVO_TEST_TMP="$tmp"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# A private PulseAudio for this test alone: a null sink as speaker, a sine source as a microphone
# with a level and a null source as a silent one, reached only through the socket that PULSE_SERVER
# names. Tests plug and unplug devices with pactl load-module / unload-module.
#   sink tarvo_speaker (default), sources tarvo_sine_mic (default) and tarvo_silent_mic.
start_pulse() {
  local dir="$tmp/pulse"
  mkdir -p "$dir/state" "$dir/runtime"
  chmod 700 "$dir/runtime"
  local socket="$XDG_RUNTIME_DIR/pulse-native"
  cat > "$dir/tarvo.pa" <<PA
load-module module-native-protocol-unix auth-anonymous=1 socket=$socket
load-module module-null-sink sink_name=tarvo_speaker sink_properties=device.description=Null-speaker
load-module module-sine-source source_name=tarvo_sine_mic frequency=440
load-module module-null-source source_name=tarvo_silent_mic
set-default-sink tarvo_speaker
set-default-source tarvo_sine_mic
PA
  printf 'autospawn = no\n' > "$dir/client.conf"
  export PULSE_RUNTIME_PATH="$dir/runtime" PULSE_STATE_PATH="$dir/state" PULSE_CLIENTCONFIG="$dir/client.conf"
  export PULSE_SERVER="unix:$socket" TARVO_PULSE_LOG="$dir/pulseaudio.log"
  # --system=no with a private runtime and state folder: it starts as root too (with a warning).
  pulseaudio -n -F "$dir/tarvo.pa" --daemonize=no --exit-idle-time=-1 --system=no --use-pid-file=no \
    --log-target="file:$TARVO_PULSE_LOG" </dev/null >/dev/null 2>&1 &
  pulse_pid=$!
  # Should this script itself be killed outright, the server still goes with it.
  local runner=$$
  ( while kill -0 "$runner" 2>/dev/null; do sleep 1; done; kill "$pulse_pid" 2>/dev/null ) </dev/null >/dev/null 2>&1 &
  watchdog_pid=$!
  for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && return 0
    kill -0 "$pulse_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "run_isolated.sh: the private PulseAudio did not start; its log:" >&2
  cat "$TARVO_PULSE_LOG" >&2 2>/dev/null
  exit 3
}

case "$mode" in
  plain)
    "$@" ;;
  keyring)
    dbus-run-session -- sh -c 'printf %s testpw | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; exec "$@"' sh "$@" ;;
  pulse)
    start_pulse
    "$@" ;;
  xvfb)
    start_pulse
    export QT_QPA_PLATFORM=xcb QTWEBENGINE_DISABLE_SANDBOX=1
    # TARVO_XVFB_SCREEN: another screen size for a test that needs one.
    xvfb-run -a -s "-screen 0 ${TARVO_XVFB_SCREEN:-1920x1080x24}" "$@" ;;
  *)
    echo "run_isolated.sh: unknown mode $mode" >&2; exit 2 ;;
esac
