# The Debian packages that ./play and ./check use, and the function that installs the missing ones.
# Sourced by both scripts.

play_packages=(
    cmake ninja-build g++ pkg-config
    libsdl2-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libglm-dev zlib1g-dev
    libfreetype-dev fonts-liberation2 xfonts-base
)

check_packages=(
    "${play_packages[@]}"
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    xvfb xauth xdotool x11-xkb-utils libx11-dev iproute2 bsdutils clang-format
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64
    clang libclang-rt-dev
)

# install_packages NAME...: names the missing packages, then installs them with apt-get (through
# sudo when not root). Without apt-get it only lists them and goes on.
install_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    ((${#missing[@]} == 0)) && return 0

    echo "Needed packages that are missing: ${missing[*]}"
    if ! command -v apt-get >/dev/null; then
        echo "No apt-get here: install them by hand. Going on."
        return 0
    fi
    local sudo=()
    ((EUID == 0)) || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
