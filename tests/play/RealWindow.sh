#!/usr/bin/env bash
# The game in a real window on a virtual X server, driven by keys as a player would: the boot movie gives way to a key,
# 300 frames take ten seconds of real time, the reset key starts the game again from power-on and the recording of the
# sound goes on, and a request to quit ends it in order. One press at the title picture shows the front page and
# chooses nothing there, from power-on and after "Quit Game". The card check before a new game keeps to its six
# seconds, 180 ticks. In the yard Alt+Return leaves the game alone, whichever key is let go first, and the picture
# fills the window again after full screen and back; Escape pauses.
# A fatal error's box gives way to a request to end, and a level that the disc lacks is refused in one line.
# Usage: RealWindow.sh PROGRAM DISC WORK
set -euo pipefail
program=$(realpath "$1") disc=$(realpath "$2") work=$(realpath -m "$3")
source=$(dirname "$(realpath "$0")")
rm -rf "$work"
mkdir -p "$work/card"
cd "$work"
# Wider than the window, so that full screen is another size.
screenWidth=1280
source "$source/VirtualScreen.sh"

OSTRAVEL_SOUND_OUT=$work/sound.wav play
window=$(timeout 30 xdotool search --sync --name '^Ostravel$' | head -1) || true
[[ -n $window ]] || fail "The game opened no window: $(cat game.err)"
within 30 hasFrames 1 || fail "The game drew no frame: $(cat game.err)"
# Each frame counted after this moment is drawn after it, however late the screen is looked at.
firstFrame=$(now)
framesBefore=$(frames)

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

within 60 hasFrames $((framesBefore + 301)) || fail "The game stopped drawing after $(frames) frames."
elapsed=$(since "$firstFrame")
echo "300 frames took $elapsed s."
# A pass of the main loop lasts two refresh periods at 59.94 Hz, so the 300 between the first frame drawn after that
# moment and the one drawn 300 frames later take 10.01 s. A busy machine only draws them later.
awk -v t="$elapsed" 'BEGIN { exit !(t >= 9.8) }' || fail "300 frames took only $elapsed s: the game runs too fast."

# The reset key: the same process starts again, with a statistics file of its own, and shows the boot movie anew.
# The recording of the sound goes on in the same file, after what was recorded before.
recorded() { od -A n -t u4 -j 40 -N 4 sound.wav | tr -d ' '; }
# The sound that the header counts, without the header.
soundUpTo() { head -c $((44 + $1)) sound.wav | tail -c +45 | md5sum; }
beforeReset=$(recorded)
soundBefore=$(soundUpTo "$beforeReset")
((beforeReset > 0)) || fail "Nothing of the sound was recorded: $(cat game.err)"
xdotool key F12
within 10 eval '[[ ! -s stats.csv ]] || (($(frames) < 100))' || fail "The reset key did not start the game again."
kill -0 "$game" 2> /dev/null || fail "The reset key ended the game: $(cat game.err)"
within 30 isMovie || fail "After the reset key the boot movie did not come up: $(cat game.err)"
echo "The reset key started the game again."
within 10 eval '(($(recorded) > beforeReset))' ||
    fail "The recording of the sound started again: $(recorded) bytes of sound, $beforeReset before the reset."
[[ $(soundUpTo "$beforeReset") == "$soundBefore" ]] || fail "The sound recorded before the reset was changed."
echo "The recording went on from $beforeReset bytes of sound to $(recorded)."

# From power-on to the title picture: the movie skipped, its page closed. Space held there for 150 ms, as a hand
# presses it, shows the front page, and New game, on which it stands, is not chosen: the card is not checked.
isTitle() { pixel 565 82 | awk '{ exit !($3 > 200 && $2 > 180 && $1 < 150) }'; }
isChecking() { pixel 498 214 | awk '{ exit !($1 + $2 + $3 < 180) }'; }
# The brown floor of the title menu's room, where the title picture has its sky.
isFloor() { pixel 600 300 | awk '{ exit !($3 > 70 && $3 > $1 + 30) }'; }
pressAtTitle() {
    within 30 isTitle || fail "The title picture did not come $1: $(cat game.err)"
    # It takes a button once it has shown for a second.
    sleep 1.5
    xdotool keydown space sleep 0.15 keyup space
    within 10 eval 'isFloor && ! isChecking' || fail "Space at the title picture $1 did not show the front page."
    never 8 isChecking || fail "Space at the title picture $1 chose New game on the front page as well."
    echo "Space at the title picture $1 showed the front page and chose nothing."
}
within 10 hasFrames 40 || fail "The game stopped drawing during the movie after the reset."
xdotool key space
within 10 eval '! isMovie' || fail "The movie after the reset went on after a key was pressed."
sleep 4
xdotool key shift
pressAtTitle "from power-on"

# Asked to quit, as by the window's close button (SDL turns the signal into the same request), it ends in order.
kill -TERM "$game"
ended
((status == 0)) || fail "Asked to quit, the game ended with $status: $(cat game.err)"

# A new game on a blank card: the card answers at once, yet its check stays up for six seconds, 180 of the game's
# ticks, before the question of a save file comes. The check's title has a dark box where the front page and the
# question show the wall, and the question's first button is blue where the check shows the brown floor.
isQuestion() { pixel 300 240 | awk '{ exit !($1 > 70 && $1 > $3 + 40) }'; }
rm -rf card && mkdir card
play levels/sample/front_end
window=$(timeout 30 xdotool search --sync --name '^Ostravel$' | head -1) || true
[[ -n $window ]] || fail "The front end opened no window: $(cat game.err)"
within 30 hasFrames 90 || fail "The front end drew no frames: $(cat game.err)"
isChecking || isQuestion && fail "The front page shows what only the card pages should."
xdotool windowfocus --sync "$window" key --delay 150 Up Up
sleep 0.15
# The check counts the game's ticks, which follow real time: on a busy machine some pass in a wait for the card, where
# no picture is drawn. So the time runs from before the key that starts the check to after the question has been
# seen, and looking at the screen late only adds to it. A timer that ran at twice its pace would have the question come
# about three seconds after the key.
chosenAt=$(now)
framesBefore=$(frames)
xdotool key space
within 10 isChecking || fail "New game did not check the card."
within 20 isQuestion || fail "The question of a save file did not come."
waited=$(since "$chosenAt")
echo "The question of a save file came $waited s after New game was chosen, $(($(frames) - framesBefore)) frames drawn."
# 180 ticks at 29.97 a second take 6.006 s; a tick's start may lie up to a refresh period after its retrace.
awk -v t="$waited" 'BEGIN { exit !(t >= 5.99) }' ||
    fail "The question came only $waited s after New game was chosen: the check's six seconds are 180 ticks."
kill -TERM "$game"
ended

# Alt+Return belongs to the window, whether Alt or Return is let go first; Escape is the pause button as well.
play levels/sample/yard
inLevel
xdotool keydown alt keydown Return sleep 0.1 keyup alt sleep 0.3 keyup Return
never 2 isPaused || fail "Alt+Return let go Alt first paused the game."
xdotool keydown alt keydown Return sleep 0.1 keyup Return sleep 0.3 keyup alt
never 2 isPaused || fail "Alt+Return let go Return first paused the game."
# There and back, the picture fills the window again, from its left edge to its right.
for x in 4 636; do
    within 5 eval "pixel $x 240 | awk '{ exit !(\$1 + \$2 + \$3 > 60) }'" ||
        fail "After full screen and back the window is black at $x, 240: the picture does not fill it."
done
xdotool key Escape
within 5 isPaused || fail "Escape did not pause the game."

# The pause menu's last line quits, once its question is answered yes; the game goes back to the title picture.
for key in Down Down Down Down space Up space; do
    xdotool key $key
    sleep 0.3
done
pressAtTitle 'after "Quit Game"'
kill -TERM "$game"
ended

# A level that the disc lacks: one line that lists those it holds, and no box.
play levels/sample/nosuch
started=$(now)
ended 10
((status == 1)) || fail "A level that the disc lacks ended the game with $status: $(cat game.err)"
grep -q '^The disc holds no level "levels/sample/nosuch".* levels/sample/yard[,.]' game.err ||
    fail "A level that the disc lacks was not refused with the list of levels: $(cat game.err)"
echo "A level that the disc lacks was refused after $(since "$started") s."

# A fatal error shows its box after the message has gone to standard error; a request to end closes both.
cp -r "$disc" broken_disc
printf '\x09' | dd of=broken_disc/levels/sample/yard_german.res bs=1 seek=4 conv=notrunc status=none
disc=$work/broken_disc play levels/sample/yard
within 30 grep -q 'Mismatched resource file version' game.err ||
    fail "The broken level was not reported: $(cat game.err)"
sleep 1
kill -0 "$game" 2> /dev/null || fail "The fatal error did not wait in its box."
# The request's handler ends the program from inside the box's wait, so that the time is only that of the signal's
# delivery: 2 s leaves room for a busy machine. A box that let the request go unheard would wait for its button, and
# `ended` would give up after its 5 s.
kill -TERM "$game"
sent=$(now)
ended 5
waited=$(since "$sent")
((status == 70)) || fail "The fatal box ended with $status on a request to end."
awk -v t="$waited" 'BEGIN { exit !(t <= 2) }' || fail "The fatal box took $waited s to end on a request to end."
echo "The fatal box ended with 70, $waited s after the request to end."
