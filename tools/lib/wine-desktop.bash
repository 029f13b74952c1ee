# Sourced by the scripts that run the Windows program under Wine: the Wine prefix, a virtual
# display of its own (Xvfb, keys sent with xdotool), and the steps of a player at the program's
# first start. Texts on screen are read through the clipboard (Ctrl+C in a message box or the
# list, as Windows programs offer). The sourcing script sets `work` (a folder for its logs and
# screens) and `script` (its name in messages), and runs from the repository's top folder.

# Wine as the scripts use it; the prefix is WINEPREFIX, 64-bit.
export WINEARCH=win64 WINEDEBUG=-all
# Wine maps file names through the locale's character set, and the tests use non-ASCII names.
export LC_ALL=C.UTF-8
# No Mono or Gecko installer: the program needs neither, and nobody is there to answer it.
export WINEDLLOVERRIDES="mscoree,mshtml="

# Makes the Wine prefix WINEPREFIX when it is not there yet, with Tahoma among the system's
# fonts, as on every Windows (Wine's own copy is not among them until put there).
wine_prefix() {
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "Creating the Wine prefix $WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        DISPLAY= wineboot --init > "$WINEPREFIX.wineboot.log" 2>&1
        wineserver --wait
    fi
    local fonts="$WINEPREFIX/drive_c/windows/Fonts"
    if [ ! -f "$fonts/tahoma.ttf" ]; then
        cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf "$fonts/"
    fi
}

# Starts a virtual display of its own and sets DISPLAY; it and the Wine processes end with the
# script.
start_display() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
    xvfb=$!
    trap 'wineserver -k 2> /dev/null || true; kill "$xvfb" 2> /dev/null || true' EXIT
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    export DISPLAY=":$(cat "$work/display")"
}

fail() {
    import -window root "$work/failure.png" 2> /dev/null || true
    echo "$script: $*" >&2
    echo "$script: the screen is in $work/failure.png" >&2
    exit 1
}

# The id of the one visible window whose title matches the pattern, waiting up to 30 s for it.
window() {
    local ids
    for _ in $(seq 600); do
        ids="$(xdotool search --onlyvisible --name "$1" 2> /dev/null || true)"
        if [ -n "$ids" ]; then
            [ "$(wc -l <<< "$ids")" -eq 1 ] || fail "more than one window titled $1"
            echo "$ids"
            return
        fi
        sleep 0.05
    done
    fail "no window titled $1"
}

# Waits until no visible window's title matches the pattern.
gone() {
    for _ in $(seq 300); do
        xdotool search --onlyvisible --name "$1" > /dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "the window titled $1 stays"
}

# Gives the window with the title the keyboard and sends it keys. Windows are looked up anew each
# time: Wine may replace a window's X window while it shows.
keys() {
    local id
    id="$(window "$1")"
    shift
    xdotool windowfocus --sync "$id"
    xdotool key --delay 50 "$@"
}

# Clicks into the window with the title at a point of it.
click() {
    local id
    id="$(window "$1")"
    xdotool mousemove --window "$id" "$2" "$3" click 1
}

# What the window copies on Ctrl+C, as text. The clipboard holds a mark before, so that an old
# text is not taken for the new one.
copied() {
    local mark="nothing copied" text=""
    # xclip stays in the background to serve the clipboard: it must not hold this output open.
    printf '%s' "$mark" | xclip -selection clipboard > /dev/null 2>&1
    keys "$1" ctrl+c
    # Qt hands the text over when asked for it; a request it misses is asked again.
    local until=$((SECONDS + 10))
    while [ "$SECONDS" -lt "$until" ]; do
        text="$(timeout 2 xclip -o -selection clipboard 2> /dev/null | tr -d '\r' || true)"
        [ -n "$text" ] && [ "$text" != "$mark" ] && break
        text="$mark"
        sleep 0.1
    done
    printf '%s' "$text"
}

# Checks that the message box shows the text, then dismisses it.
message_box() {
    local line='---------------------------' shown
    shown="$(copied '^Ledgerwick$')"
    [ "$shown" = "$(printf '%s\n' "$line" Ledgerwick "$line" "$1" "$line" 'OK   ' "$line")" ] ||
        fail "the box does not show \"$1\": $shown"
    keys '^Ledgerwick$' Return
    gone '^Ledgerwick$'
}

# Checks the list's entries, top to bottom: a click below them gives the list the keyboard, once
# the new window takes clicks.
list_shows() {
    local form='^Ledgerwick$' entry shown="" first=1
    for _ in $(seq 30); do
        click "$form" 80 300
        keys "$form" Home
        shown="$(copied "$form")"
        [ "$shown" = "nothing copied" ] || break
    done
    for entry in "$@"; do
        [ -n "$first" ] || { keys "$form" Down && shown="$(copied "$form")"; }
        first=""
        [ "$shown" = "$entry" ] || fail "the list shows \"$shown\" where \"$entry\" belongs"
    done
    keys "$form" Down
    shown="$(copied "$form")"
    [ "$shown" = "$entry" ] || fail "the list shows \"$shown\" after \"$entry\""
}

# Closes the main window through "&Datei" > "&Beenden" and waits for the program to end: the
# process that shows the window (Wine names it in _NET_WM_PID), which is the given one, the
# `wine` that started it, unless that one started it through a shortcut. The given one's exit
# status must be 0.
quit() {
    local launcher="$1" program
    program="$(xdotool getwindowpid "$(window '^Ledgerwick$')")"
    keys '^Ledgerwick$' alt+d
    # The open menu, a window of its own with the program's title, has the keyboard.
    for _ in $(seq 100); do
        [ "$(xdotool search --onlyvisible --name '^Ledgerwick$' | wc -l)" -ge 2 ] && break
        sleep 0.1
    done
    xdotool key b
    for _ in $(seq 300); do
        kill -0 "$program" 2> /dev/null || break
        sleep 0.1
    done
    kill -0 "$program" 2> /dev/null && fail "ledgerwick.exe does not end"
    wait "$launcher" || fail "ledgerwick.exe ended with status $?"
}

# Checks a file's bytes against the expected text, in which every line ends in CR LF.
bytes_are() {
    printf '%s\n' "$2" | sed 's/$/\r/' > "$work/expected"
    cmp -s "$1" "$work/expected" || {
        diff <(cat -A "$work/expected") <(cat -A "$1") >&2 || true
        fail "$1 does not hold the expected bytes"
    }
}

# The demo game folder as the program names it under Wine: a drive path ending in "\".
demo_folder() {
    local demo
    demo="$(winepath -w "$PWD/demo/AnarchyOnline/")"
    case "$demo" in
        [A-Z]:\\*\\) echo "$demo" ;;
        *) fail "no Wine drive path for the demo folder: $demo" ;;
    esac
}

# The roster as the scan of the demo folder finds it: the count, then the first character's name.
roster() {
    printf '[Charcount]\nChars=%s\n[Char1]\nChars=Char1234567,Mainaccount,%s\n' "$1" "$2"
    printf '[Char2]\nChars=Char2345678,Mainaccount,\n'
    [ "$1" -lt 3 ] || printf '[Char3]\nChars=Char3456789,Twinkaccount,\n'
}

# The program's own section as a close writes it after ENTRY was the list entry shown last.
shown_last() {
    printf '[Ledgerwick]\nAuswahl=%s' "$1"
}

# A player's first start of the program, no settings file yet: SETTINGS is where it must save
# (a Unix path), the rest is what Wine starts it with and runs as long as it does. The box
# asking for the game folder, then the file dialog, in which the demo game's Anarchy.exe is
# entered (in other letter case, without extension); the list shows the demo characters and
# "Alle"; "&Datei" > "&Beenden" writes the settings file with the demo folder, its characters
# and the entry shown last, "Alle".
first_start() {
    local settings="$1" demo program
    shift
    demo="$(demo_folder)"
    wine "$@" > "$work/first-start.log" 2>&1 &
    program=$!
    message_box "Bitte wählen Sie das Anarchy Online Verzeichnis aus"
    # Entered over the initial name. Pasted, not typed key by key: the dialog's completion list
    # opens while one types and, under Wine, takes the keyboard for a moment.
    printf '%s' "${demo}anarchy" | xclip -selection clipboard > /dev/null 2>&1
    keys '.Ledgerwick$' ctrl+a ctrl+v
    keys '.Ledgerwick$' Return
    list_shows Char1234567 Char2345678 Char3456789 Alle
    quit "$program"
    bytes_are "$settings" "[AnarchyOnline]
Verzeichnis=$demo
Orgsteuer=0
[ProgrammIntern]
Firstrun=0
$(roster 3 '')
$(shown_last Alle)"
}
