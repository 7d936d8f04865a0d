# The native build of tests/fuzz: sanitizers, fuzz targets, their seeds, and clang-tidy.

native=$build/native
fuzz_targets=$(cd "$root/tests/fuzz/targets" && basename -s .cpp -- *.cpp)

build_native() {
    if [[ ! -e $native/build.ninja ]]; then
        say "Configuring the native build"
        logged "$build/logs/configure-native.log" "CMake could not configure the native build" \
            cmake --fresh -S "$root" -B "$native" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DKORVALA_TESTS=ON
    fi
    say "Building natively, with sanitizers"
    cmake --build "$native" -j "$(allowed_jobs)" >&2 || fail "the native build failed; the reason is above"
    write_seeds
}

# Every source of ours that the native build compiles.
lint_native() {
    say "Running clang-tidy"
    sed -n 's/^ *"file": "\(.*\)",\?$/\1/p' "$native/compile_commands.json" | grep -vF "$build/" | sort -u |
        xargs -d '\n' -P "$(allowed_jobs)" -n 4 clang-tidy -p "$native" --quiet 2> >(grep -v ' generated\.$' >&2) ||
        fail "clang-tidy has the objections above"
}

# write_short_font FONT SHORT: a font of the first four symbols of FONT, small enough for the fuzzer to take whole. A
# GLF file opens with the magic "GLF", a name of 96 bytes and the count of its symbols, which follow the header.
write_short_font() {
    local magic=GLF name_size=96 symbols=4 size=2048
    local count_at=$((${#magic} + name_size))
    [[ $(head -c ${#magic} "$1") == "$magic" ]] || fail "$1 is no GLF font"
    { head -c $count_at "$1" && printf "\\$(printf %o $symbols)" && tail -c +$((count_at + 2)) "$1"; } >"$2"
    truncate -s $size "$2"
}

# write_image TARGET NAME OPTION...: a small picture that ImageMagick writes with those options.
write_image() {
    convert -seed 1 -size 19x17 plasma: "${@:3}" "$native/seeds/$1/$2.$1"
}

# write_fax FILE: a page of 5200 x 5200 pixels, white with a black band, as a fax in a few kilobytes. Its raster rightly
# takes a hundred megabytes: the memory check has to let such a file through.
write_fax() {
    local side=5200 row_bytes=650
    { printf 'P4\n%d %d\n' $side $side && head -c $((row_bytes * 1500)) /dev/zero &&
        head -c $((row_bytes * 600)) /dev/zero | tr '\0' '\377' && head -c $((row_bytes * (side - 2100))) /dev/zero; } |
        ppm2tiff -c none "$1.plain" && tiffcp -c g4 "$1.plain" "$1" && rm "$1.plain"
}

write_seeds() {
    local seeds=$native/seeds samples=$native/dist/samples options number=0
    rm -rf "$seeds"
    mkdir -p "$seeds"/{jpeg,png,tiff,sgi,glf}
    "$native/write_seeds" "$seeds"
    find "$samples" "$native"/dist/*/Plugins -name '*.qsf' -exec cp -t "$seeds/scene" {} +
    find "$samples" -name '*.qsfs' -exec cp -t "$seeds/description" {} +
    cp "$native"/dist/*/Plugins/*.glf "$seeds/glf"
    write_short_font "$seeds/glf/arial1.glf" "$seeds/glf/short"

    while read -r options; do
        for target in jpeg png tiff sgi; do
            # shellcheck disable=SC2086
            write_image $target $((++number)) $options
        done
    done <<-'OPTIONS'
	-depth 8 -compress none
	-depth 16 -alpha set -compress rle
	-depth 8 -colorspace gray -interlace plane
	-depth 8 -colors 13 -compress lzw
	-monochrome
	OPTIONS
    write_image tiff tiles -depth 8 -define tiff:tile-geometry=16x16 -orient right-bottom
    write_image tiff planes -depth 8 -alpha set -interlace plane -define tiff:rows-per-strip=5
    write_image tiff cmyk -depth 8 -colorspace cmyk
    write_image tiff lab -depth 8 -colorspace lab
    write_image tiff jpeg -depth 8 -colorspace ycbcr -compress jpeg
    write_image tiff rgb -depth 8 -compress none
    write_fax "$seeds/tiff/fax"
    for options in 1 2 4; do
        rgb2ycbcr=$seeds/tiff/ycbcr$options.tiff
        convert "$seeds/tiff/rgb.tiff" -colorspace ycbcr -compress none "$rgb2ycbcr"
        tiffset -s YCbCrSubsampling $options $options "$rgb2ycbcr"
    done
}

# inputs_of TARGET: the folders of its seeds and of the inputs that once made it fail.
inputs_of() {
    echo "$native/seeds/$1"
    [[ ! -d $root/tests/fuzz/regressions/$1 ]] || echo "$root/tests/fuzz/regressions/$1"
}

# run_target TARGET ARGUMENT...: in a folder of its own, since command lines save files.
run_target() (
    local target=$1 scratch=$native/scratch/$1
    shift
    rm -rf "$scratch" && mkdir -p "$scratch" && cd "$scratch"
    # The software renderer that the tests under Wine draw with: the other one runs the seeds at half the speed. It
    # would start a thread for each core in each target, and keep a cache in the home folder.
    export GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true
    # Readers complain about bad input on both streams; the sanitizers' reports still come through.
    exec "$native/fuzzers/fuzz_$target" -close_fd_mask=3 -timeout=60 -rss_limit_mb=4096 "$@"
)

replay_fuzz_inputs() {
    local target folders inputs
    for target in $fuzz_targets; do
        mapfile -t folders < <(inputs_of "$target")
        mapfile -t inputs < <(find "${folders[@]}" -type f)
        ((${#inputs[@]})) || fail "the fuzz target $target has no seeds"
        logged "$build/logs/replay-$target.log" "an input failed in the fuzz target $target" \
            run_target "$target" "${inputs[@]}"
        say "$target: ${#inputs[@]} inputs are clean"
    done
}

# Replays the same inputs with an allocator that refuses no block up to 4 GB and hides no failure, as the module's own
# would. An input that takes far more memory than it carries then fails its target (tests/fuzz/native/memory.cpp).
check_fuzz_memory() {
    local target folders inputs
    for target in $fuzz_targets; do
        mapfile -t folders < <(inputs_of "$target")
        mapfile -t inputs < <(find "${folders[@]}" -type f)
        (
            export ASAN_OPTIONS=allocator_may_return_null=0:max_allocation_size_mb=4096
            logged "$build/logs/memory-$target.log" "an input took more memory than it carries in the fuzz target $target" \
                run_target "$target" -malloc_limit_mb=4096 "${inputs[@]}"
        ) || exit 1
        say "$target: ${#inputs[@]} inputs stay within their memory"
    done
}
