#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (those missing only).
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t pkgs < <(cat .ci/packages.d/* | sed 's/#.*//' | awk 'NF' | sort -u)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
