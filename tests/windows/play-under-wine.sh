#!/usr/bin/env bash
# Plays the Windows client under Wine as a player does, on an X display of its own, in a fresh home
# and Wine prefix that go again at the end:
#
#   play-under-wine.sh menus    <windows build folder> <play_probe.exe>
#     vorlak.exe without arguments: from its main menu, by keyboard, Join Game, Start Server, Start
#     (vlks.exe starts beside the client), Connect; the tank comes alive, drives, fires, F5 saves a
#     screenshot that shows the world, F12 quits, and the configuration holds callsign and server;
#     the next start joins again with them, typing nothing.
#   play-under-wine.sh together <windows build folder> <play_probe.exe> <linux build folder>
#     vorlak.exe and the Linux vorlak join one Linux vlks on 127.0.0.1: the Linux client sees the
#     Windows player join, and the Windows client sees the Linux player leave.
#
# Every wait polls for what it waits for and fails with a line saying what did not happen. The whole
# run goes in a network of its own where the system allows one, so the server's usual port is free
# and nothing leaves the machine. Exit code 77 (skipped) when Wine, Xvfb or xdotool is missing, or,
# for "together", when there is no linux build.
#
# VORLAK_TEST_DISPLAY=:<n> runs the X server on that display instead of the first free one;
# VORLAK_KEEP_SCREENSHOT=<file> keeps a copy of the last screenshot judged.
set -euo pipefail

usage() {
    echo "usage: play-under-wine.sh menus|together <windows build> <play_probe.exe> [<linux build>]" >&2
    exit 2
}
(($# >= 3)) || usage
mode=$1
case $mode in
menus) (($# == 3)) || usage ;;
together) (($# == 4)) || usage ;;
*) usage ;;
esac

skip() {
    echo "skipped: $*"
    exit 77
}
for tool in wine wineserver wineboot Xvfb xdotool; do
    command -v "$tool" >/dev/null || skip "$tool is missing"
done
if [[ $mode == together ]]; then
    for file in vorlak vlks data; do
        [[ -e $4/$file ]] || skip "no linux build in $4 (no $file)"
    done
fi

if [[ -z ${VORLAK_PRIVATE_NETWORK:-} ]] && command -v unshare >/dev/null && command -v ip >/dev/null &&
    unshare -n true 2>/dev/null; then
    exec unshare -n bash -c 'ip link set lo up && VORLAK_PRIVATE_NETWORK=1 exec "$@"' bash "$0" "$@"
fi

windows_build=$(cd "$2" && pwd)
probe_program=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
linux_build=
[[ $mode == together ]] && linux_build=$(cd "$4" && pwd)

# The port that the client's menus start the server on, and that the clients join.
port=5154
readonly wait_seconds=60

work=$(mktemp -d "${TMPDIR:-/tmp}/vorlak-wine.XXXXXX")
pids=()
xvfb_pid=
export HOME=$work/home WINEPREFIX=$work/home/wine WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export SDL_AUDIODRIVER=dummy LC_ALL=C
mkdir -p "$HOME"

# DirectSound needs an ALSA device: a null one keeps the run silent.
printf 'pcm.!default { type null }\nctl.!default { type null }\n' >"$work/alsa-null.conf"
[[ -f /usr/share/alsa/alsa.conf ]] && export ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$work/alsa-null.conf"

cleanup() {
    # Whatever has ended already, the rest is still ended.
    set +e
    local pid
    [[ -n ${watchdog_pid:-} ]] && kill "$watchdog_pid" 2>/dev/null
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    # What the client started in this prefix (its server) goes with the prefix's own Wine server.
    if [[ -d $WINEPREFIX ]]; then
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
    fi
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
# A run that is stopped from outside still ends what it started; one that takes too long stops
# itself, well before a test time-out would kill it with no chance to.
trap 'fail "the run was stopped"' TERM INT HUP
readonly run_limit=240
(
    trap 'kill "$nap" 2>/dev/null; exit 0' TERM
    sleep "$run_limit" &
    nap=$!
    wait "$nap"
    echo "FAILED: the run took more than $run_limit s"
    kill -TERM $$
) &
watchdog_pid=$!

fail() {
    echo "FAILED: $*"
    local log
    for log in "$work"/*.txt; do
        [[ -f $log ]] || continue
        echo "--- $(basename "$log")"
        tail -n 40 "$log"
    done
    exit 1
}

# wait_until SECONDS WHAT COMMAND...: polls the command until it succeeds; fails saying what did not
# happen in time.
wait_until() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || fail "$what (not within $seconds s)"
        sleep 0.2
    done
}

is_running() { kill -0 "$1" 2>/dev/null; }
port_is_closed() { ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }
has_exited() { ! kill -0 "$1" 2>/dev/null; }
# A Windows program's lines end in a carriage return and a line feed.
# grep reads to the end, so that the reader never stops early on a closed pipe.
has_line() { { tr -d '\r' <"$1"; } 2>/dev/null | grep -E "$2" >/dev/null; }
probe_lines() { tr -d '\r' <"$work/probe.txt"; }

# ---- the display ---------------------------------------------------------------------------------

answers() { xdotool getdisplaygeometry >/dev/null 2>&1; }

# No key repeats itself: on a busy machine a key typed could otherwise come twice, and a key held
# to drive stays one press.
xvfb_options=(-screen 0 1280x1024x24 -nolisten tcp -ardelay 30000 -arinterval 30000)

start_display() {
    if [[ -n ${VORLAK_TEST_DISPLAY:-} ]]; then
        DISPLAY=$VORLAK_TEST_DISPLAY
        Xvfb "$DISPLAY" "${xvfb_options[@]}" >"$work/xvfb.txt" 2>&1 &
        xvfb_pid=$!
    else
        # The X server takes the first free display number and writes it.
        Xvfb -displayfd 3 "${xvfb_options[@]}" 3>"$work/display" >"$work/xvfb.txt" 2>&1 &
        xvfb_pid=$!
        wait_until 20 "the X server named its display" test -s "$work/display"
        DISPLAY=:$(head -n 1 "$work/display")
    fi
    export DISPLAY
    wait_until 20 "the X server answered on $DISPLAY" answers
}

# ---- Wine ------------------------------------------------------------------------------------------

make_prefix() {
    wineboot -i >"$work/wineboot.txt" 2>&1 || fail "wineboot could not make the prefix"
    wineserver -w
}

# The client's folder as a player copies it: the programs with their data beside them.
install_client() {
    local folder=$1
    mkdir -p "$folder"
    cp "$windows_build/vorlak.exe" "$windows_build/vlks.exe" "$folder/"
    ln -s "$windows_build/data" "$folder/data"
}

# The documents folder of the Wine user, which the Windows client keeps its files in.
windows_documents() {
    local documents
    documents="$WINEPREFIX/drive_c/users/$(id -un)/Documents"
    [[ -d $documents ]] || fail "the prefix has no Documents folder for $(id -un)"
    echo "$documents"
}

start_probe() {
    wine "$probe_program" watch "$port" "$1" 240 >"$work/probe.txt" 2>&1 &
    pids+=($!)
    probe_pid=$!
}

# The id that the probe saw a callsign join with.
player_id() { probe_lines | awk -v name="$1" '$1 == "player" && $3 == name { id = $2 } END { print id }'; }

# The window that a program opened with this title, once it is there; the keys go to it. Fails
# quietly when none appears in time.
window_of() {
    local title=$1 window
    local deadline=$((SECONDS + wait_seconds))
    while ((SECONDS < deadline)); do
        window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) || true
        [[ -n $window ]] && { echo "$window"; return; }
        sleep 0.2
    done
    return 1
}

keys() {
    xdotool windowfocus "$client_window" 2>/dev/null || true
    xdotool key --delay 120 "$@"
}

# ---- the menus run ---------------------------------------------------------------------------------

distance_moved() {
    # The largest distance of a "moved" line from the tank's "alive" line.
    probe_lines | awk -v id="$1" '
        $1 == "alive" && $2 == id { x = $3; y = $4; alive = 1; best = 0 }
        $1 == "moved" && $2 == id && alive { d = sqrt(($3 - x) ^ 2 + ($4 - y) ^ 2); if (d > best) best = d }
        END { printf "%d\n", best }'
}
# The tank's heading in degrees, as the probe last wrote it.
heading() { probe_lines | awk -v id="$1" '($1 == "alive" || $1 == "moved") && $2 == id { h = $6 } END { print h }'; }
has_turned() {
    awk -v from="$2" -v to="$(heading "$1")" 'BEGIN { d = (to - from) % 360; if (d < 0) d += 360; exit !(d >= 80 && d <= 280) }'
}
turn_a_quarter() {
    local from
    from=$(heading "$1")
    xdotool keydown Left
    wait_until 30 "the tank turned" has_turned "$1" "$from"
    xdotool keyup Left
}

# Whether the screenshot shows the world; the file is whole once the reader takes it.
shows_the_world() {
    local verdict deadline=$((SECONDS + 10))
    while :; do
        verdict=0
        wine "$probe_program" picture "$1" >"$work/picture.txt" 2>&1 || verdict=$?
        ((verdict == 2 && SECONDS < deadline)) || break
        sleep 0.2
    done
    tr -d '\r' <"$work/picture.txt"
    [[ -n ${VORLAK_KEEP_SCREENSHOT:-} ]] && cp "$1" "$VORLAK_KEEP_SCREENSHOT"
    return "$verdict"
}

# F5 saves the view; a tank that faces a building close by turns on the spot and saves the next
# one, and one of the four views shows sky and ground.
look_for_the_world() {
    local folder=$1 id=$2 view shot
    for view in 0 1 2 3; do
        shot=$(printf 'vlki%04d.png' "$view")
        keys F5
        wait_until 20 "the screenshot $shot was saved" test -s "$folder/$shot"
        shows_the_world "$folder/$shot" && return
        turn_a_quarter "$id"
    done
    fail "no screenshot shows the world"
}

# Presses the restart key and gives the server a second to answer.
comes_alive() {
    xdotool key i
    sleep 1
    has_line "$work/probe.txt" "^alive $1 "
}
has_moved() { (($(distance_moved "$1") >= 5)); }

# Starts vorlak.exe without arguments, as from its icon, and finds its window.
start_client() {
    (cd "$1" && exec wine ./vorlak.exe) >"$work/client.txt" 2>&1 &
    client_pid=$!
    pids+=("$client_pid")
    client_window=$(window_of vorlak) || fail "the client opened no window"
}

# From the join menu with its focus on Start Server: Start Server, Start, and once the server
# answers, back to the join menu and Connect.
start_server_and_connect() {
    local callsign=$1
    keys Return
    # Start Server menu: up from the first list wraps round to Start.
    keys Up Return
    wait_until $wait_seconds "the probe joined the server that the client started" \
        has_line "$work/probe.txt" '^joined '
    is_running "$client_pid" || fail "the client ended"
    # The join menu's focus is back on Start Server: down twice wraps round to Connect.
    keys Escape Down Down Return
    wait_until $wait_seconds "the client joined the game" has_line "$work/probe.txt" "^player [0-9]+ $callsign\$"
}

# F12 quits; the probe leaves then, and the menus' server, which plays one game, has nobody left
# and quits.
quit_and_end_the_game() {
    keys F12
    wait_until 30 "the client quit on F12" has_exited "$client_pid"
    kill "$probe_pid"
    wait_until 20 "the probe ended" has_exited "$probe_pid"
    wait_until 30 "the server that the client started quit once everybody had left" port_is_closed
}

play_from_menus() {
    local callsign=wineplayer
    local folder=$work/Vorlak
    port_is_closed || fail "port $port, which the menus start the server on, is taken"
    install_client "$folder"

    # A fresh home has no configuration, so the first run's speed test comes first and the main
    # menu after it. Main menu: Join Game. Join menu: Find Server, Connect, Callsign, Team, Server,
    # Port, Email, Start Server; the fields are empty.
    start_probe watcher
    start_client "$folder"
    keys Return
    keys Down Down
    xdotool type --delay 80 "$callsign"
    keys Down Down
    keys End
    xdotool key --delay 40 --repeat 20 BackSpace
    xdotool type --delay 80 127.0.0.1
    keys Down Down Down
    start_server_and_connect "$callsign"
    local id
    id=$(player_id "$callsign")

    # The restart key brings the tank to life, where it stands clear of every building, free to turn
    # until its view shows the world.
    wait_until 30 "the tank came alive" comes_alive "$id"
    look_for_the_world "$folder" "$id"

    xdotool keydown Up
    wait_until 30 "the tank drove forward" has_moved "$id"
    xdotool keyup Up
    echo "the tank drove $(distance_moved "$id") units"

    keys Return
    wait_until 20 "the tank fired a shot" has_line "$work/probe.txt" "^shot $id\$"
    quit_and_end_the_game
    echo "the server quit once everybody had left"

    local config
    config="$(windows_documents)/My Vorlak Files/vorlak19.vkc"
    [[ -f $config ]] || fail "no configuration file was written"
    cp "$config" "$work/configuration.txt"
    local saved
    saved=$(tr -d '\r' <"$config" | grep -E '^#?set (callsign|server) ' || true)
    has_line "$config" "^set callsign \"?$callsign\"?\$" || fail "the configuration lacks the callsign: $saved"
    has_line "$config" '^set server "?127\.0\.0\.1"?$' || fail "the configuration lacks the server: $saved"
    echo "the configuration holds the callsign and the server"

    # The next start reads it back: the join menu holds callsign and server, so nothing is typed.
    # Main menu: Join Game; up from Find Server wraps round to Start Server.
    start_probe watcher
    start_client "$folder"
    keys Return Up
    start_server_and_connect "$callsign"
    quit_and_end_the_game
    echo "the next start joined with the saved callsign and server"
}

# ---- the run with a Linux client -------------------------------------------------------------------

# The Linux server on the first free port from the usual one on: outside a network of its own the
# usual one may be taken.
start_linux_server() {
    local server_pid
    for port in $(seq 5154 5173); do
        "$linux_build/vlks" -i 127.0.0.1 -p "$port" >"$work/server.txt" 2>&1 &
        server_pid=$!
        pids+=("$server_pid")
        wait_until 20 "the server came up or gave up" server_answered "$server_pid"
        is_running "$server_pid" && return
    done
    fail "no free port for the server"
}
server_answered() { has_line "$work/server.txt" "serving on port $port" || has_exited "$1"; }

# A client names the players that join after it and those that leave: the Linux client joins
# first and hears the Windows player join; then it leaves, and the Windows client, which found it in
# the game, hears it sign off.
play_together() {
    local folder=$work/Vorlak
    install_client "$folder"
    start_linux_server

    mkdir -p "$work/linux-home"
    (cd "$linux_build" && HOME=$work/linux-home exec ./vorlak -window -geometry 640x480 -mute -echo \
        "linuxplayer@127.0.0.1:$port") >"$work/linux-client.txt" 2>&1 &
    local linux_pid=$!
    pids+=("$linux_pid")
    wait_until $wait_seconds "the Linux client joined" has_line "$work/linux-client.txt" "^You joined as a"

    (cd "$folder" && exec wine ./vorlak.exe -window -geometry 640x480 -echo "winplayer@127.0.0.1:$port") \
        >"$work/client.txt" 2>&1 &
    pids+=($!)
    wait_until $wait_seconds "the Linux client saw the Windows player join" \
        has_line "$work/linux-client.txt" "^winplayer: joining as a tank"
    wait_until $wait_seconds "the Windows client joined" has_line "$work/client.txt" "^You joined as a"

    kill "$linux_pid"
    wait_until 20 "the Linux client ended" has_exited "$linux_pid"
    wait_until $wait_seconds "the Windows client saw the Linux player leave" \
        has_line "$work/client.txt" "^linuxplayer: signing off"
    echo "each client saw the other"
}

start_display
make_prefix
case $mode in
menus) play_from_menus ;;
together) play_together ;;
esac
echo "passed"
