#!/usr/bin/env bash
# Installs every Debian package and npm module the build and the tests need.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev
  libbrotli-dev libcurl4-openssl-dev libssl-dev nlohmann-json3-dev libasio-dev
  libsecret-1-dev uuid-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  clang libclang-rt-14-dev lld
  xvfb xauth x11-utils xdotool openbox imagemagick dbus dbus-x11 gnome-keyring poppler-utils
  libsecret-tools
  desktop-file-utils appstream librsvg2-bin file fakeroot dpkg-dev
  fonts-noto-cjk fonts-noto-core fonts-noto-color-emoji
  gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav gstreamer1.0-tools libgstreamer1.0-dev openssl
  chromium
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "deps: installing ${missing[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

command -v node >/dev/null && command -v npm >/dev/null || {
  echo "deps: Node.js and npm are required (the machine's own installation)" >&2; exit 1; }

# npm ci only when the lock file changed since the last install.
stamp=frontend/node_modules/.deps-stamp
lock_sum=$(sha256sum frontend/package-lock.json | cut -d' ' -f1)
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$lock_sum" ]; then
  echo "deps: installing frontend modules"
  (cd frontend && npm ci --no-audit --no-fund --loglevel=error)
  echo "$lock_sum" > "$stamp"
fi
