#!/usr/bin/env bash
# Runs a command inside a private D-Bus session holding its own, unlocked
# unlocked gnome-keyring (a throwaway login keyring), with HOME and the XDG
# folders in a fresh temporary folder: the user's keyring is never touched.
#
#   scripts/with-keyring.sh CMD [ARGS...]
#   scripts/with-keyring.sh --no-secret-service CMD [ARGS...]   # a bus without any keyring
set -euo pipefail

mode=keyring
if [ "${1:-}" = --no-secret-service ]; then
  mode=none
  shift
fi
if [ $# -lt 1 ]; then
  echo "usage: $0 [--no-secret-service] CMD [ARGS...]" >&2
  exit 2
fi

if [ "${ZUVO_KEYRING_INSIDE:-}" != 1 ]; then
  root=$(mktemp -d "${TMPDIR:-/tmp}/zuvo-keyring.XXXXXX")
  trap 'rm -rf "$root"' EXIT
  mkdir -p "$root/home" "$root/data" "$root/config" "$root/cache" "$root/runtime" "$root/bus"
  chmod 700 "$root/runtime"
  # Only this bus, with no service directories: nothing can be activated on
  # it, so neither a second keyring nor the user's can appear.
  cat >"$root/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$root/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
  unset DBUS_SESSION_BUS_ADDRESS GNOME_KEYRING_CONTROL SSH_AUTH_SOCK
  export HOME="$root/home" XDG_DATA_HOME="$root/data" XDG_CONFIG_HOME="$root/config" \
    XDG_CACHE_HOME="$root/cache" XDG_RUNTIME_DIR="$root/runtime" ZUVO_KEYRING_INSIDE=1 ZUVO_KEYRING_MODE="$mode"
  status=0
  dbus-run-session --config-file="$root/bus.conf" -- "$0" "$@" || status=$?
  exit "$status"
fi

# Inside the private session.
keyring_pid=
stop_keyring() {
  if [ -n "$keyring_pid" ]; then
    kill "$keyring_pid" 2>/dev/null || true
    wait "$keyring_pid" 2>/dev/null || true
  fi
}
trap stop_keyring EXIT

# The path the default alias names, or "/" while there is none.
default_keyring() {
  { dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets \
    org.freedesktop.Secret.Service.ReadAlias string:default 2>/dev/null | sed -n 's/.*object path "\(.*\)"/\1/p'; } || true
}

if [ "${ZUVO_KEYRING_MODE:-keyring}" = keyring ]; then
  # --unlock reads a password from stdin and creates the login keyring with
  # it, unlocked and made the default (an empty password creates nothing).
  # A throwaway password for a throwaway keyring.
  printf 'zuvo-test-keyring' |
    gnome-keyring-daemon --foreground --unlock --components=secrets >"$XDG_RUNTIME_DIR/keyring.log" 2>&1 &
  keyring_pid=$!
  ready=
  for _ in $(seq 1 100); do
    path=$(default_keyring)
    if [ -n "$path" ] && [ "$path" != / ]; then
      ready=1
      break
    fi
    if ! kill -0 "$keyring_pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if [ -z "$ready" ]; then
    echo "with-keyring: no unlocked keyring appeared on the private bus" >&2
    cat "$XDG_RUNTIME_DIR/keyring.log" >&2
    exit 1
  fi
fi

status=0
"$@" || status=$?
exit "$status"
