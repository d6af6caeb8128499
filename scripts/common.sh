# Shared by scripts/run and scripts/test (sourced, not run): package installation and CMake builds.

MERGE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Parallel jobs for builds and tests (every core unless set).
MERGE_JOBS="${MERGE_JOBS:-$(nproc)}"

# Compiler cache hits across checkouts in different folders (CI clones afresh each run).
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$MERGE_ROOT}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"

# Installs the packages of tools/deps.txt that are not installed yet.
merge_install_deps() {
    local missing=() line pkg
    while IFS= read -r line || [ -n "$line" ]; do
        pkg="${line%%#*}"
        pkg="${pkg//[[:space:]]/}"
        [ -n "$pkg" ] || continue
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done <"$MERGE_ROOT/tools/deps.txt"
    [ "${#missing[@]}" -gt 0 ] || return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# merge_build DIR [CMAKE OPTIONS...]: configures (Ninja) and builds into $MERGE_ROOT/DIR.
merge_build() {
    local dir="$MERGE_ROOT/$1"
    shift
    cmake -S "$MERGE_ROOT" -B "$dir" -G Ninja "$@"
    cmake --build "$dir" -j "$MERGE_JOBS"
}
