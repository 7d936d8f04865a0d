# Debian has no MinGW builds of the image libraries or of GoogleTest, so they are cross-built once from its sources,
# which carry its security patches. They go into build/deps, or the folder that KORVALA_DEPS names.

deps=$(realpath -m "${KORVALA_DEPS:-$build/deps}")

# apt-get and apt-cache on a private list of deb-src entries, so that the machine's configuration stays as it is.
source_apt() {
    local program=$1 state=$deps/apt
    shift
    "$program" -o "Dir::Etc::sourcelist=$state/sources.list" -o "Dir::Etc::sourceparts=$state/parts" \
        -o "Dir::State::lists=$state/lists" -o "Dir::Cache=$state/cache" "$@"
}

fetch_source_index() {
    local state=$deps/apt file
    [[ ! -e $state/fetched ]] || return 0
    mkdir -p "$state"/{parts,lists/partial,cache/archives/partial}
    : >"$state/sources.list"
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.{list,sources}; do
        [[ -f $file ]] && grep -qE '\b(bookworm|stable)\b' "$file" || continue
        sed -E -e '/^deb-src /d' -e 's/^deb /deb-src /' -e 's/^Types:.*/Types: deb-src/' "$file" \
            >"$state/parts/${file##*/}"
    done
    # Third-party repositories often have no sources; a package that is really missing is reported below.
    source_apt apt-get update || true
}

# The files of the newest version are sometimes gone from the archive, so older ones are tried after it.
download_source() {
    local package=$1 version work=$deps/download
    fetch_source_index
    for version in $(source_apt apt-cache madison "$package" | awk '/Sources$/ { print $3 }' | sort -urV); do
        rm -rf "$work" && mkdir -p "$work" "$deps/src"
        (cd "$work" && source_apt apt-get source "$package=$version") || continue
        mv "$work"/*/ "$deps/src/$package" && rm -rf "$work" && touch "$deps/apt/fetched"
        return
    done
    echo "No version of $package could be downloaded."
    return 1
}

cross_build() {
    local arch=$1 source=$2 work=$deps/work
    shift 2
    rm -rf "$work"
    cmake -S "$source" -B "$work" -G Ninja --toolchain "$root/cmake/mingw-$arch.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$deps/$arch" -DCMAKE_INSTALL_LIBDIR:STRING=lib -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_C_FLAGS=-fstack-protector-strong -DCMAKE_C_STANDARD_LIBRARIES=-lssp "$@" &&
        cmake --build "$work" -j "$(allowed_jobs)" --target install && rm -rf "$work"
}

# build_library ARCH PACKAGE CMAKE_OPTION...
build_library() {
    local arch=$1 package=$2 source=$deps/src/$2 stamp=$deps/$1/$2.built
    shift 2
    [[ ! -e $stamp ]] || return 0
    if [[ $package == googletest ]]; then
        source=/usr/src/googletest
    elif [[ ! -d $source ]]; then
        say "Downloading Debian's source package $package"
        logged "$deps/logs/$package.log" "$package could not be downloaded. Check the network and apt's sources" \
            download_source "$package"
    fi
    say "Building $package for $arch (once)"
    logged "$deps/logs/$package-$arch.log" "$package did not build. Remove $deps to start afresh" \
        cross_build "$arch" "$source" "$@"
    touch "$stamp"
}

build_dependencies() (
    local arch=$1
    mkdir -p "$deps"
    exec {lock}>"$deps/lock" && flock "$lock"

    build_library "$arch" libjpeg-turbo -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF
    build_library "$arch" libpng1.6 -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
    build_library "$arch" tiff -Dtiff-{tools,tests,contrib,docs}=OFF -Dcxx=OFF \
        -D{libdeflate,jbig,lerc,lzma,zstd,webp}=OFF
    build_library "$arch" googletest
)
