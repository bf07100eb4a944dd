#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test Tessaly, when any is missing.
set -euo pipefail
source "$(dirname "$0")/check-helpers.sh"

apt_install --no-install-recommends build-essential cmake ninja-build pkg-config qt6-base-dev \
  libgl-dev libpng-dev libjpeg-dev zlib1g-dev libgif-dev libwebp-dev python3-pil libgtest-dev \
  libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
