# Shared by the scripts: where things are, how steps and failures are reported, and installing packages.

set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$root/build

# How many cores the scripts may keep busy: KORVALA_JOBS, or else all of them.
allowed_jobs() {
    local jobs=${KORVALA_JOBS:-$(nproc)}
    [[ $jobs =~ ^[1-9][0-9]*$ ]] || fail "KORVALA_JOBS is '$jobs', where a number of cores is wanted"
    echo "$jobs"
}

say() { printf '== %s\n' "$*" >&2; }

fail() {
    printf '%s: %s\n' "${0##*/}" "$*" >&2
    exit 1
}

# Prints the comment at the head of the running script when the first argument asks for help.
offer_help() {
    [[ ${1-} == -h || ${1-} == --help ]] || return 0
    sed -n '2,/^$/s/^# \?//p' "$0"
    exit 0
}

# logged LOG ADVICE COMMAND...: runs a long command quietly, and shows the end of its output if it fails.
logged() {
    local log=$1 advice=$2
    shift 2
    mkdir -p "$(dirname "$log")"
    "$@" >"$log" 2>&1 && return
    tail -n 30 "$log" >&2
    fail "$advice (the whole output is in $log)"
}

install_packages() {
    command -v dpkg-query >/dev/null ||
        fail "the scripts need Debian 12. Elsewhere, run CMake yourself as README.md describes."
    local missing sudo=() native architecture
    native=$(dpkg --print-architecture)
    # An installed package is listed as NAME:ARCHITECTURE, and by its bare name too where it is the machine's own.
    mapfile -t missing < <(comm -23 <(grep '^[a-z]' "$root/scripts/lib/packages.txt" | sort) \
        <(dpkg-query -W -f '${db:Status-Status} ${Package} ${Architecture}\n' |
            awk -v native="$native" '$1 == "installed" {
                print $2 ":" $3
                if ($3 == native || $3 == "all") print $2
            }' | sort -u))
    ((${#missing[@]})) || return 0

    if ((EUID == 0)); then
        say "Installing ${missing[*]}"
    else
        command -v sudo >/dev/null || fail "packages are missing. As root, run: apt-get install ${missing[*]}"
        say "Installing through sudo: ${missing[*]}"
        sudo=(sudo)
    fi
    # Packages of another architecture, such as the 32-bit Wine, need that architecture added before apt knows them.
    for architecture in $(printf '%s\n' "${missing[@]}" | sed -n 's/^.*://p' | sort -u); do
        dpkg --print-foreign-architectures | grep -qx "$architecture" ||
            "${sudo[@]}" dpkg --add-architecture "$architecture"
    done
    # One unreachable source must not stop us: the installation says so if it needed that one.
    "${sudo[@]}" apt-get -qq update >&2 || true
    logged "$build/logs/install.log" "the packages could not be installed. Check the network and apt's sources" \
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}
