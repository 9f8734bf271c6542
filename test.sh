#!/usr/bin/env bash
# Install what is missing, build, and run every test offscreen.
set -euo pipefail
SUITE_ROOT=$(cd "$(dirname "$0")" && pwd)
. "$SUITE_ROOT/scripts/common.sh"
suite_install
suite_build "$SUITE_ROOT/build"
export QT_QPA_PLATFORM=offscreen
cd "$SUITE_ROOT/build"
ctest --output-on-failure -j "$(suite_jobs)"
