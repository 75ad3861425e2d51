#!/usr/bin/env bash
# Game controllers plugged into the game in a real window and pulled out again, as a player would: SDL's virtual
# joysticks, which a library loaded into the game attaches on command (tests/support/pad/VirtualPad.cpp). The first
# pad takes port 0 and plays, up to a rumble that the options page asks for; a second pad takes port 1, which does not
# drive the game. Pulling the playing pad out changes nothing in the level, and the keyboard goes on working; plugged
# in again, the pad drives the game once more.
# Usage: VirtualPad.sh PROGRAM DISC PADLIBRARY WORK
set -euo pipefail
program=$(realpath "$1") disc=$(realpath "$2") library=$(realpath "$3") work=$(realpath -m "$4")
source=$(dirname "$(realpath "$0")")
rm -rf "$work"
mkdir -p "$work/card"
cd "$work"
source "$source/VirtualScreen.sh"

: > pad.commands
export VIRTUAL_PAD_COMMANDS=$work/pad.commands VIRTUAL_PAD_LOG=$work/pad.log
preload=$library
# Under the address sanitizer its run-time must come first; the pad library is loaded before it, and does not mind.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0

pad() { echo "$*" >> pad.commands; }
logged() { grep -qx "$1" pad.log 2> /dev/null; }
# A press that lasts a few frames, and a pause for the game to take it.
press() {
    pad press "$1" "$2"
    sleep 0.15
    pad release "$1" "$2"
    sleep 0.35
}

play levels/sample/yard
inLevel
pad plug 0
within 5 logged "plugged 0" || fail "The virtual pad was not attached: $(cat game.err)"
press 0 start
within 5 isPaused || fail "Start on the first pad did not pause the game."

# The options page of the pause menu gives a short rumble when rumble is switched on.
for button in dpdown dpdown dpdown a dpdown dpdown dpleft dpright; do
    press 0 "$button"
done
within 5 eval "grep -Eq '^rumble 0 [1-9]' pad.log" || fail "Rumble switched on did not rumble the pad: $(cat pad.log)"
within 5 logged "rumble 0 0 0" || fail "The pad's rumble did not stop: $(cat pad.log)"
press 0 b
press 0 start
within 5 eval '! isPaused' || fail "Start on the first pad did not end the pause."

pad plug 1
within 5 logged "plugged 1" || fail "The second virtual pad was not attached."
press 1 start
never 2 isPaused || fail "Start on the pad of port 1 paused the game, which port 0 drives."

# Pulled out in the yard, the playing pad changes nothing: the game goes on, neither held nor paused, and the
# keyboard, port 0 as well, pauses it and lets it go on again.
pad pull 0
within 5 logged "pulled 0" || fail "The first pad could not be pulled out."
drawn=$(frames)
never 2 eval 'isPulledScreen || isPaused' || fail "Pulling the playing pad held the game."
within 5 hasFrames $((drawn + 30)) || fail "The game stopped drawing once the pad was pulled."
xdotool keydown Escape sleep 0.15 keyup Escape
within 5 isPaused || fail "Escape did not pause the game after the pad was pulled."
sleep 0.5
xdotool keydown Escape sleep 0.15 keyup Escape
within 5 eval '! isPaused' || fail "Escape did not end the pause after the pad was pulled."

# Plugged in again, the pad takes its port back and drives the game.
pad plug 0
within 5 eval '[[ $(grep -c "^plugged 0$" pad.log) -ge 2 ]]' || fail "The first pad could not be plugged in again."
never 1 isPaused || fail "Plugging the pad in again paused the game."
press 0 start
within 5 isPaused || fail "Start on the pad plugged in again did not pause the game."
press 0 start
within 5 eval '! isPaused' || fail "Start on the pad plugged in again did not end the pause."

kill -TERM "$game"
ended
((status == 0)) || fail "Asked to quit, the game ended with $status: $(cat game.err)"
echo "The pads were taken, rumbled, pulled and plugged in again: $(tr '\n' ';' < pad.log)"
