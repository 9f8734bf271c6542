# Shared by run.sh and test.sh: install what is missing, then configure and build.
# Sourced, not run.

# A package given as name=version is held at that version: the plot text's characters are traced
# from IPA Gothic, so its version is pinned and the plot golden files stay stable.
SUITE_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-image-formats-plugins libgl1-mesa-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libpng-dev
  fonts-ipafont-gothic=00303-23 fonts-ipafont-mincho
  clang libclang-rt-14-dev
  hp2xx poppler-utils socat locales imagemagick qt6-translations-l10n python3-ezdxf ccache
)

suite_install() {
  local missing=()
  for p in "${SUITE_PACKAGES[@]}"; do
    local name=${p%%=*} want="" got
    [ "$name" = "$p" ] || want=${p#*=}
    got=$(dpkg-query -W -f='${Status} ${Version}' "$name" 2>/dev/null || true)
    if ! echo "$got" | grep -q "install ok installed" || { [ -n "$want" ] && [ "${got##* }" != "$want" ]; }; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends --allow-downgrades "${missing[@]}"
  fi
}

# A German locale, so that the tests can show numbers never follow the locale.
suite_locales() {
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8 >/dev/null 2>&1 || echo "note: no German locale; the locale tests will be skipped"
  fi
}

# Compile through ccache when it is there: the three builds of test.sh share their unchanged
# objects between runs, also from another clone of the tree (paths are taken relative to it, and
# the build folder is left out of the key, so objects with debug information are shared too).
suite_compiler_cache() {
  if command -v ccache >/dev/null; then
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR="$SUITE_ROOT" CCACHE_NOHASHDIR=1
  fi
}

suite_jobs() {
  nproc 2>/dev/null || echo 2
}

# suite_build DIR [cmake options...]
suite_build() {
  local dir=$1
  shift
  cmake -S "$SUITE_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$(suite_jobs)"
}
