# A Wine prefix and a virtual display that belong to one run of a script and are gone when it ends.

export WINEDEBUG=${WINEDEBUG:--all}
# No installers for Mono and Gecko, no menu entries, and no debugger that would wait in a dialog after a crash.
export WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe=;winedbg.exe=d'

wine_template=$build/wine/template
wine_run=
display_server=

# The Wine packages that are installed, with their versions. A prefix that was made without the 32-bit ones cannot run
# 32-bit programs ("could not load kernel32.dll"), so a template is made anew whenever this list changes.
installed_wine() {
    dpkg-query -W -f '${db:Status-Status} ${Package}:${Architecture} ${Version}\n' 'wine*' 'libwine*' |
        sed -n 's/^installed //p'
}

# Whether this machine's kernel starts 32-bit programs. Debian's `wine` goes through the 32-bit loader once the 32-bit
# Wine is installed, so on a kernel without 32-bit support it starts nothing: there `wine` becomes the 64-bit loader,
# which runs the 64-bit programs; 32-bit ones cannot run at all.
runs_32bit_programs() {
    /usr/lib/wine/wine --version >/dev/null 2>&1
}

use_a_loader_that_starts() {
    if [[ ! -x /usr/lib/wine/wine ]] || runs_32bit_programs; then return; fi
    mkdir -p "$build/wine/bin"
    printf '#!/bin/sh\nexport WINELOADER=/usr/lib/wine/wine64\nexec "$WINELOADER" "$@"\n' >"$build/wine/bin/wine"
    chmod +x "$build/wine/bin/wine"
    export PATH=$build/wine/bin:$PATH
}

boot_wine_template() {
    rm -rf "$wine_template"
    export WINEPREFIX=$wine_template
    env -u DISPLAY wine wineboot --init && wineserver -w && installed_wine >"$wine_template/ready"
}

# Making a prefix takes long and much room, so it is done once and every run gets a linked copy.
make_wine_template() (
    mkdir -p "$build/wine"
    exec {lock}>"$build/wine/lock" && flock "$lock"
    [[ ! -e $wine_template/ready || $(installed_wine) != "$(<"$wine_template/ready")" ]] || return 0
    say "Making the Wine prefix (once)"
    logged "$build/logs/wineboot.log" "Wine could not make its prefix" boot_wine_template
)

end_wine_run() {
    wineserver -k 2>/dev/null || true # Before the display, which its programs still use.
    wineserver -w 2>/dev/null || true
    if [[ -n $display_server ]]; then
        kill "$display_server" 2>/dev/null && wait "$display_server" || true
    fi
    # Debian's Wine keeps the server's socket in a temporary folder that it names in the prefix, and leaves it there.
    if [[ -s $WINEPREFIX/wineserver ]]; then
        rm -rf "${TMPDIR:-/tmp}/$(<"$WINEPREFIX/wineserver")"
    fi
    rm -rf "$wine_run"
}

start_wine_run() {
    use_a_loader_that_starts
    make_wine_template
    wine_run=$(mktemp -d "$build/wine/run.XXXXXX")
    export WINEPREFIX=$wine_run/prefix
    trap end_wine_run EXIT
    trap 'exit 130' INT TERM HUP
    mkdir "$WINEPREFIX"
    cp -al "$wine_template"/{drive_c,dosdevices} "$WINEPREFIX"
    cp -a "$wine_template"/{*.reg,.update-timestamp} "$WINEPREFIX" # Wine rewrites these in place.
    # Debian's Wine does not find its own fonts, among them the one that check marks and window buttons are drawn with.
    ln -sf /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
}

start_virtual_display() {
    local cookie number
    cookie=$(mcookie)
    export XAUTHORITY=$wine_run/xauthority
    : >"$XAUTHORITY"
    xauth add :0 . "$cookie" # The server reads only the cookie; clients look it up by the display's number.
    mkfifo "$wine_run/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset -auth "$XAUTHORITY" \
        3>"$wine_run/display" >"$wine_run/xvfb.log" 2>&1 &
    display_server=$!
    read -r number <"$wine_run/display" || fail "Xvfb did not start: $(cat "$wine_run/xvfb.log")"
    export DISPLAY=:$number
    xauth add "$DISPLAY" . "$cookie"
    # There is no window manager, and Wine would wait two seconds for one whenever a window closes.
    printf '\n%s\n%s\n' '[Software\\Wine\\X11 Driver]' '"Managed"="N"' >>"$WINEPREFIX/user.reg"
}

# Prints the command that starts a program in a network namespace of its own; fails where the system allows none.
private_network_command() {
    local command
    for command in 'unshare --net' 'unshare --net --map-current-user --keep-caps'; do
        if PATH=$PATH:/usr/sbin $command ip link set lo up 2>/dev/null; then
            echo "$command"
            return
        fi
    done
    return 1
}
