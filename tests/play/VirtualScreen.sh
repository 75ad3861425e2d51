# What the window tests share: a virtual X server of their own, waits with a time limit, and the pixels of its screen.
# Sourced by a test after `set -euo pipefail`, with $work an empty folder to work in.

for tool in Xvfb xdotool od awk; do
    if ! command -v "$tool" > /dev/null; then
        echo "$tool is missing: install the packages in packages.txt, as ./check does."
        exit 1
    fi
done

fail() {
    echo "$*"
    exit 1
}

now() { date +%s.%N; }
# Seconds since a time that `now` gave.
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }'; }

# Waits up to $1 seconds for the command that follows to succeed.
within() {
    local deadline
    deadline=$(awk -v start="$(now)" -v limit="$1" 'BEGIN { printf "%.3f", start + limit }')
    shift
    until "$@"; do
        awk -v deadline="$deadline" -v t="$(now)" 'BEGIN { exit !(t > deadline) }' && return 1
        sleep 0.05
    done
}

# Waits up to $1 seconds and fails if the command that follows succeeds meanwhile.
never() {
    ! within "$@"
}

# The server keeps its own font path: the fatal error's box writes with its Type 1 fonts (fonts-urw-base35).
# A test may ask for a screen wider than the window, which then stands in its middle, as no window manager moves it.
screenWidth=${screenWidth:-960}
windowLeft=$(((screenWidth - 960) / 2))
Xvfb -displayfd 3 -screen 0 "${screenWidth}x720x24" -fbdir "$work" -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb=$!
game=
finish() {
    [[ -n $game ]] && kill "$game" 2> /dev/null
    kill "$xvfb" 2> /dev/null
    wait 2> /dev/null || true
}
trap finish EXIT
within 10 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -1 "$work/display")

# The screen's picture, as the server keeps it in a window dump: header, colour map, then rows of 32-bit pixels. The
# window is as high as the screen and shows the 640 x 480 picture half as large again.
screen=$work/Xvfb_screen0
field() { od -A n -t u4 --endian=big -j $((4 * $1)) -N 4 "$screen" | tr -d ' '; }
pixels=$(($(field 0) + 12 * $(field 19)))
row=$(field 12)
# Blue, green and red of the picture's pixel at x, y.
pixel() { od -A n -t u1 -j $((pixels + row * ($2 * 3 / 2) + 4 * (windowLeft + $1 * 3 / 2))) -N 3 "$screen"; }
corner() { pixel 14 14; }
isMovie() { corner | awk '{ exit !($1 > 30 && $1 > $3 + 20) }'; }
isBlack() { corner | awk '{ exit !($1 + $2 + $3 < 10) }'; }
# The cream panel of the pause menu, between its title and its first line, where a level shows its walls or sky.
isPaused() { pixel 320 190 | awk '{ exit !($3 > 220 && $2 > 200 && $1 > 150) }'; }
# The black screen that the pulled-controller message has to itself.
isPulledScreen() { isBlack && pixel 320 100 | awk '{ exit !($1 + $2 + $3 < 10) }'; }

# The game writes one line of statistics for each frame after a header.
frames() { echo $(($(wc -l < "$work/stats.csv") - 1)); }
hasFrames() { [[ -s $work/stats.csv ]] && (($(frames) >= $1)); }

# Starts the game in the background with the arguments given, on the disc $disc and the card folder $work/card, with
# the library $preload, if any, loaded into it.
play() {
    rm -f "$work/stats.csv"
    OSTRAVEL_DISC=$disc OSTRAVEL_CARD=$work/card OSTRAVEL_STATS=$work/stats.csv LD_PRELOAD=${preload:-} \
        "$program" "$@" > "$work/game.out" 2> "$work/game.err" &
    game=$!
}

# Waits for the game to end by itself, and takes its exit status.
ended() {
    within "${1:-20}" eval '! kill -0 "$game" 2> /dev/null' || fail "The game did not end: $(cat "$work/game.err")"
    status=0
    wait "$game" || status=$?
    game=
}

# Waits for the game's window and for its first frames of a level, which is not black.
inLevel() {
    window=$(timeout 30 xdotool search --sync --name '^Ostravel$' | head -1) || true
    [[ -n $window ]] || fail "The game opened no window: $(cat "$work/game.err")"
    within 30 hasFrames 60 || fail "The game drew no level: $(cat "$work/game.err")"
    within 10 eval '! isBlack' || fail "The level stayed black."
    xdotool windowfocus --sync "$window"
}
