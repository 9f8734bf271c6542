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
  hp2xx poppler-utils socat locales imagemagick qt6-translations-l10n python3-ezdxf ccache lld
  libwmf-dev fonts-urw-base35  # Windows Metafiles; libwmf draws their text in the URW fonts
  desktop-file-utils dpkg-dev  # the menu entries' check and the .deb's library dependencies
  librecad  # its reader checks the Japanese texts of the DXF export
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
    # The test programs' precompiled header is cached only when ccache may ignore its time stamps.
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR="$SUITE_ROOT" CCACHE_NOHASHDIR=1 \
      CCACHE_SLOPPINESS=pch_defines,time_macros
  fi
}

suite_jobs() {
  nproc 2>/dev/null || echo 2
}

# suite_stage NAME COMMAND...: runs a stage of a script and prints how long it took.
SUITE_STAGES=()
suite_stage() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@"
  SUITE_STAGES+=("$name $((SECONDS - start)) s")
  echo "== $name: $((SECONDS - start)) s"
}
suite_stage_summary() {
  [ ${#SUITE_STAGES[@]} -gt 0 ] || return 0
  local IFS=","
  echo "stage times: ${SUITE_STAGES[*]}"
}

# suite_build DIR [cmake options...]: the programs, tests, tools and benchmarks, optimised and
# without debug information (a debugging build is a CMAKE_BUILD_TYPE of Debug of its own).
suite_build() {
  local dir=$1
  shift
  cmake -S "$SUITE_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$dir" -j "$(suite_jobs)"
}

# suite_build_instrumented DIR: with clang, every library instrumented for AddressSanitizer,
# UndefinedBehaviorSanitizer and the fuzzers' coverage, once: the hostile-input tests and the
# fuzz targets link the same objects. Line tables only, for the sanitizers' stack traces. Its
# sources are compiled in batches, which takes a third less time: suite_build has compiled each
# of them alone already.
suite_build_instrumented() {
  local dir=$1
  cmake -S "$SUITE_ROOT" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O1 -gline-tables-only" -DSUITE_SANITIZE=ON -DSUITE_FUZZ=ON \
    -DSUITE_UNITY=ON >/dev/null
  cmake --build "$dir" -j "$(suite_jobs)" --target sanitized_tests fuzz_targets
}

# suite_package DIR: the Debian package of a build folder, and a look at what it holds and needs.
suite_package() {
  local dir=$1 deb files depends need
  # The package holds files with Japanese names, which cpack's archiver writes only under a
  # UTF-8 locale; a bare environment (LANG unset) gives it the C locale.
  (cd "$dir" && LC_ALL=C.UTF-8 cpack -G DEB >/dev/null)
  deb=$(ls -t "$dir"/brakmoor_*.deb | head -n 1)
  files=$(dpkg-deb -c "$deb")
  for need in ./usr/bin/brakmoor ./usr/bin/pennwyl ./usr/share/applications/brakmoor.desktop \
    ./usr/share/brakmoor/resources/MUHDAT.vtn; do
    grep -q " $need\$" <<<"$files" || { echo "package: no $need in $deb"; return 1; }
  done
  depends=$(dpkg-deb -f "$deb" Depends)
  for need in libqt6widgets6 libqt6printsupport6 libqt6serialport6 libqt6network6 libwmf \
    fonts-ipafont-gothic qt6-translations-l10n; do
    case "$depends" in *"$need"*) ;; *) echo "package: $deb does not depend on $need"; return 1 ;; esac
  done
  echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"
}

# suite_ctest DIR: every test registered in a build folder.
suite_ctest() {
  (cd "$1" && ctest --output-on-failure -j "$(suite_jobs)")
}

# suite_fuzz_runs DIR: each fuzz target of a build folder for a few seconds from its seed inputs,
# as many at once as there are cores; the log of a failing run is shown.
suite_fuzz_runs() {
  find "$1" -type f -executable -name 'fuzz_*' | sort |
    xargs -r -P "$(suite_jobs)" -n 1 bash "$SUITE_ROOT/scripts/fuzz_run.sh" "$SUITE_ROOT/tests/data/fuzz"
}
