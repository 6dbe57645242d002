#!/usr/bin/env bash
# Installs, on a Debian machine, what the build needs and any further
# packages named on the command line; only what is missing is installed.
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config libgtest-dev libgl-dev
          libx11-dev  # the plain Xlib host of the live key tests
          qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev qt6-svg-dev
          fonts-liberation2
          xvfb  # a display the library makes its own windows on, in the tests
          locales  # the comma-decimal locale the number tests run under
          libreoffice-writer-nogui  # reads back the reports' RTF in the tests
          "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The tests read and write numbers under a comma-decimal locale too, and
# fold letter case under a Turkish one (dotless i). Named in
# /etc/locale.gen as well, so that a later locale-gen (run when the locales
# package is upgraded) keeps them.
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
for locale in de_DE tr_TR; do
  if [ -f /etc/locale.gen ] && ! grep -q "^$locale.UTF-8 UTF-8" /etc/locale.gen; then
    "${sudo_cmd[@]}" sed -i "s/^# *$locale.UTF-8 UTF-8/$locale.UTF-8 UTF-8/" /etc/locale.gen
    grep -q "^$locale.UTF-8 UTF-8" /etc/locale.gen || echo "$locale.UTF-8 UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  if ! locale -a 2>/dev/null | grep -qix "$locale.utf8"; then
    "${sudo_cmd[@]}" localedef -i $locale -f UTF-8 $locale.UTF-8
  fi
done
