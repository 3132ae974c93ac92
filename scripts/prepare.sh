# Shared by ./run and ./test, which source it from the repository's root.

install_missing_packages() {
    local wanted missing=() package
    mapfile -t wanted < <(grep -v -e '^#' -e '^$' packages.txt)

    if ! grep -qs '^VERSION_CODENAME=bookworm' /etc/os-release; then
        if ! command -v clang++-19 >/dev/null || [ ! -d build ]; then
            echo "This is not Debian 12, so nothing is installed for you. The build needs the equivalents of:" >&2
            echo "  ${wanted[*]}" >&2
        fi
        return
    fi

    for package in "${wanted[@]}"; do
        [ "$(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null)" = installed ] || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0

    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    echo "Installing missing packages${as_root:+ through sudo}: ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    if [ ! -f "build/$preset/build.ninja" ]; then
        echo "Configuring build/$preset. The first build takes a few minutes."
        cmake --preset "$preset" --log-level=WARNING
    fi
    ninja -C "build/$preset" "$@"
}
