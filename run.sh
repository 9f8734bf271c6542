#!/usr/bin/env bash
# Install what is missing, build, and start Brakmoor.
set -euo pipefail
SUITE_ROOT=$(cd "$(dirname "$0")" && pwd)
. "$SUITE_ROOT/scripts/common.sh"
suite_install
suite_compiler_cache
suite_build "$SUITE_ROOT/build"
exec "$SUITE_ROOT/build/apps/brakmoor/brakmoor" "$@"
