#!/usr/bin/env bash
# Installs what is missing, builds, and opens zrview on a bundled sample.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
[ -f samples/README.TXT ] || bash samples/make_samples.sh
exec build/bin/zrview samples/README.TXT
