#!/usr/bin/env bash
# Runs one test executable in a fresh temporary HOME and XDG folders.
#   run_isolated.sh plain|keyring|xvfb <test-executable> [args...]
# keyring: inside a private D-Bus session with an unlocked gnome-keyring (for the secret store).
# xvfb:    under a private X server, for what needs a real one.
set -u
mode=$1; shift
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_DATA_HOME="$tmp/home/.local/share" \
       XDG_CACHE_HOME="$tmp/home/.cache" XDG_RUNTIME_DIR="$tmp/run" TARVO_TEST_TMP="$tmp"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
case "$mode" in
  plain)
    "$@" ;;
  keyring)
    dbus-run-session -- sh -c 'printf %s testpw | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; exec "$@"' sh "$@" ;;
  xvfb)
    export QT_QPA_PLATFORM=xcb QTWEBENGINE_DISABLE_SANDBOX=1
    xvfb-run -a -s "-screen 0 1920x1080x24" "$@" ;;
  *)
    echo "run_isolated.sh: unknown mode $mode" >&2; exit 2 ;;
esac
