#!/usr/bin/env bash
# The game in a real window on a virtual X server, driven by keys as a player would: the boot movie gives way to a key,
# 300 frames take ten seconds of real time, the reset key, like a request to quit, ends the program in order, and the
# card check before a new game keeps to its six seconds.
# Usage: RealWindow.sh PROGRAM DISC WORK
set -euo pipefail
program=$(realpath "$1") disc=$(realpath "$2") work=$(realpath -m "$3")

for tool in Xvfb xdotool od awk; do
    command -v "$tool" > /dev/null || { echo "$tool is missing: install the packages in packages.txt, as ./check does."; exit 1; }
done
rm -rf "$work"
mkdir -p "$work/card"
cd "$work"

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

# The built-in fonts are the only ones that the server needs.
Xvfb -displayfd 3 -screen 0 960x720x24 -fbdir "$work" -fp built-ins -nolisten tcp 3> display 2> xvfb.log &
xvfb=$!
game=
finish() {
    [[ -n $game ]] && kill "$game" 2> /dev/null
    kill "$xvfb" 2> /dev/null
    wait 2> /dev/null || true
}
trap finish EXIT
within 10 test -s display || fail "Xvfb did not start: $(cat xvfb.log)"
export DISPLAY=:$(head -1 display)

# The screen's picture, as the server keeps it in a window dump: header, colour map, then rows of 32-bit pixels.
screen=$work/Xvfb_screen0
field() { od -A n -t u4 --endian=big -j $((4 * $1)) -N 4 "$screen" | tr -d ' '; }
pixels=$(($(field 0) + 12 * $(field 19)))
row=$(field 12)
# Blue, green and red of the screen's pixel at x $1, y $2; the window covers the screen.
at() { od -A n -t u1 -j $((pixels + $2 * row + $1 * 4)) -N 3 "$screen"; }
# Near the top left corner of the picture.
corner() { at 20 20; }
isMovie() { corner | awk '{ exit !($1 > 30 && $1 > $3 + 20) }'; }
isBlack() { corner | awk '{ exit !($1 + $2 + $3 < 10) }'; }
frames() { echo $(($(wc -l < stats.csv) - 1)); }
hasFrames() { [[ -s stats.csv ]] && (($(frames) >= $1)); }

OSTRAVEL_DISC=$disc OSTRAVEL_CARD=$work/card OSTRAVEL_STATS=$work/stats.csv "$program" > game.out 2> game.err &
game=$!
window=$(timeout 30 xdotool search --sync --name '^Ostravel$' | head -1) || true
[[ -n $window ]] || fail "The game opened no window: $(cat game.err)"
within 30 hasFrames 1 || fail "The game drew no frame: $(cat game.err)"
firstFrame=$(now)

within 30 isMovie || fail "The boot movie did not come up."
movieShown=$(now)
# The movie level holds the pad for its first 30 ticks, a frame each.
within 30 hasFrames $(($(frames) + 40)) || fail "The game stopped drawing during the movie."
xdotool windowfocus --sync "$window" key space
pressed=$(now)
# Skipped, the movie fades out over 15 ticks; played out, it would last five seconds.
within 10 isBlack || fail "The movie went on after a key was pressed."
shown=$(since "$movieShown")
echo "The movie gave way $(since "$pressed") s after the key and $shown s after it came up."
awk -v t="$shown" 'BEGIN { exit !(t < 4.8) }' || fail "The movie played to its end: the key did not skip it."

within 60 hasFrames 301 || fail "The game stopped drawing after $(frames) frames."
elapsed=$(since "$firstFrame")
echo "300 frames took $elapsed s."
# A pass of the main loop lasts two refresh periods at 59.94 Hz, so 300 of them take 10.01 s.
awk -v t="$elapsed" 'BEGIN { exit !(t >= 9.8) }' || fail "300 frames took only $elapsed s: the game runs too fast."

# Waits for the game to end by itself, and takes its exit status.
ended() {
    within 20 eval '! kill -0 "$game" 2> /dev/null' || fail "The game did not end: $(cat game.err)"
    status=0
    wait "$game" || status=$?
}

xdotool key F12
ended
game=
((status == 0)) || fail "The reset key ended the game with $status: $(cat game.err)"

# Asked to quit, as by the window's close button (SDL turns the signal into the same request), a second run ends in
# order too. Its card is the first run's.
rm -f stats.csv
OSTRAVEL_DISC=$disc OSTRAVEL_CARD=$work/card OSTRAVEL_STATS=$work/stats.csv "$program" > game.out 2> game.err &
game=$!
within 30 hasFrames 10 || fail "The second run drew no frame: $(cat game.err)"
kill -TERM "$game"
ended
game=
((status == 0)) || fail "Asked to quit, the game ended with $status: $(cat game.err)"

# A new game on a blank card: the card answers at once, yet its check stays up for six seconds, 180 passes, before
# the question of a save file comes. The check's title has a dark box where the front page and the question show the
# wall, and the question's first button is blue where the check shows the brown floor.
isChecking() { at 747 321 | awk '{ exit !($1 + $2 + $3 < 180) }'; }
isQuestion() { at 450 360 | awk '{ exit !($1 > 120 && $1 > $3 + 50) }'; }
rm -f stats.csv
mkdir -p blank
OSTRAVEL_DISC=$disc OSTRAVEL_CARD=$work/blank OSTRAVEL_STATS=$work/stats.csv "$program" levels/sample/front_end \
    > game.out 2> game.err &
game=$!
window=$(timeout 30 xdotool search --sync --name '^Ostravel$' | head -1) || true
[[ -n $window ]] || fail "The third run opened no window: $(cat game.err)"
within 30 hasFrames 90 || fail "The front end drew no frames: $(cat game.err)"
isChecking || isQuestion && fail "The front page shows what only the card pages should."
xdotool windowfocus --sync "$window" key --delay 150 Up Up space
within 10 isChecking || fail "New game did not check the card."
checkedFrom=$(frames)
shownAt=$(now)
within 20 isQuestion || fail "The question of a save file did not come."
passes=$(($(frames) - checkedFrom))
echo "The card check showed for $passes passes, $(since "$shownAt") s."
# The screen is looked at every 50 ms and more on a busy machine, so a few passes go uncounted at either end; a timer
# that ran at twice its pace would take the page away after 90.
((passes >= 165)) || fail "The card check showed for only $passes passes: its six seconds are 180."
kill -TERM "$game"
ended
game=
