#!/usr/bin/env bash
# Two copies of the game save in the yard to one card folder at once, round after round: started a few milliseconds
# apart, with the card's writes and syncs slowed down, and with one copy killed in the middle of its save. After every
# round the card holds one whole save, the old one or a new one; the copy whose save it holds said "Saved.", and a copy
# that said its save could not be written does not hold it; what a killed copy wrote aside is gone after the next
# save. Then a pipe, a folder and a link at each of the card's
# names: the copy that saves is never held up, and names what it found in one line.
# Usage: TwoCopies.sh PROGRAM DISC SLOWCARDLIBRARY WORK
set -euo pipefail
program=$(realpath "$1") disc=$(realpath "$2") library=$(realpath "$3") work=$(realpath -m "$4")
rm -rf "$work"
mkdir -p "$work"
cd "$work"
export OSTRAVEL_DISC=$disc OSTRAVEL_CARD=$work/card
# Under the address sanitizer its run-time must come first; the library is loaded before it, and does not mind.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0

# To standard error, which also leaves the rounds whose output is taken.
fail() {
    echo "$*" >&2
    exit 1
}

# The save of a copy is told apart by the name of its slot, which follows the story's progress: the name that the
# disc's help texts give the progress, or the key itself when they give none. A copy that starts in the yard has read
# no card, so the card that holds a game is not the one it saved to, and the player says yes to saving over it.
declare -A progress=([old]=1 [a]=4 [b]=9) nameKey=([old]=save_game_01 [a]=save_game_02 [b]=save_game_03)
for copy in old a b; do
    {
        echo 'until 60 helptext.levelName == "sample/yard" and find_node("yard_camera") ~= nil'
        echo "lua gamestate.mission_objective = ${progress[$copy]}"
        echo "lua print(\"name: \" .. (helptext.generic.${nameKey[$copy]} or {text = \"${nameKey[$copy]}\"}).text)"
        echo 'lua save_game()'
        echo 'until 30 menu_title() == "Save your progress?"'
        echo 'press A'
        if [[ $copy != old ]]; then
            echo 'until 300 menu_title() == "This is not the memory card the game was saved to.\nSave over its game?"'
            echo 'press DpadUp'
            echo 'press A'
        fi
        echo 'until 3000 menu_title() == "Saved." or menu_title() == "The save file could not be written."'
        echo 'lua print("said: " .. menu_title())'
    } > "$copy.drive"
done

# Runs a copy of the game under its script in the background; its pid is in $started.
start() {
    OSTRAVEL_DRIVE=$1.drive LD_PRELOAD=$library "$program" levels/sample/yard > "$1.out" 2> "$1.err" &
    started=$!
}
# Waits for the copy whose pid is $1 to end, for a minute at the most, and takes its exit status.
finish() {
    local tries
    for ((tries = 0; tries < 6000; ++tries)); do
        kill -0 "$1" 2> /dev/null || break
        sleep 0.01
    done
    if kill -0 "$1" 2> /dev/null; then
        kill -KILL "$1"
        wait "$1" || true
        fail "$2: a copy of the game was held up for a minute."
    fi
    wait "$1"
}
said() { sed -n 's/^said: //p' "$1.err"; }
# The slot names that the copies printed, once each has printed its own.
declare -A slotName=()
learnNames() {
    for copy in "$@"; do
        [[ -n ${slotName[$copy]:-} ]] || slotName[$copy]=$(sed -n 's/^name: //p' "$copy.err")
    done
}

be32() { od -A n -t u4 --endian=big -j "$2" -N 4 "$1" | tr -d ' '; }
# The slot name of the save on the card, if the card holds one whole save: its digest covers the header, the banner
# and icon, and both sections.
cardSave() {
    local file=card/VESKGE.sav
    [[ -f $file ]] && (($(stat -c %s "$file") >= 512)) || return 1
    local length1 offset1 length2 offset2 frames banner
    length1=$(be32 "$file" 0) offset1=$(be32 "$file" 4) length2=$(be32 "$file" 8) offset2=$(be32 "$file" 12)
    frames=$(be32 "$file" 16) banner=$(be32 "$file" 20)
    (($(stat -c %s "$file") >= offset2 + length2 + 16)) || return 1
    local graphics=$((88 + banner * 3584 + (frames > 0 ? frames * 1024 + 512 : 0)))
    local computed stored
    computed=$({
        head -c "$graphics" "$file"
        tail -c +$((offset1 + 1)) "$file" | head -c "$length1"
        tail -c +$((offset2 + 1)) "$file" | head -c "$length2"
    } | md5sum | cut -c 1-32)
    stored=$(od -A n -t x1 -j $((offset2 + length2)) -N 16 "$file" | tr -d ' \n')
    [[ $computed == "$stored" ]] || return 1
    dd if="$file" bs=1 skip=$((offset1 + 32)) count=40 status=none | tr -d '\0'
}

# Whose save the card holds, judged against what each copy said, but for a copy $2 that was killed before it could say.
judge() {
    local round=$1 killed=${2:-} holds=
    local name
    name=$(cardSave) || fail "$round: the card holds no whole save: $(ls -l card)"
    for copy in old a b; do
        [[ $name == "${slotName[$copy]}" ]] && holds=$copy
    done
    [[ -n $holds ]] || fail "$round: the card holds a save named \"$name\", which no copy made."
    for copy in a b; do
        [[ $copy == "$killed" ]] && continue
        local words
        words=$(said $copy)
        [[ $holds != "$copy" || $words == "Saved." ]] ||
            fail "$round: the card holds the save of copy $copy, which said \"$words\"."
        [[ $holds != old || $words != "Saved." ]] ||
            fail "$round: copy $copy said \"Saved.\", and the card holds the old save."
    done
    echo "$holds"
}

# The card that every round starts from: the old save.
start old
finish "$started" "The old save" || fail "The old save could not be made: $(cat old.err)"
[[ $(said old) == "Saved." ]] || fail "The old save was not made: $(cat old.out old.err)"
learnNames old
cp -r card old_card

declare -A held=()
round() {
    local name=$1 delay=$2
    rm -rf card && cp -r old_card card
    start a
    local a=$started
    sleep "$delay"
    start b
    local b=$started
    finish "$a" "$name" || fail "$name: copy a ended with $?: $(cat a.err)"
    finish "$b" "$name" || fail "$name: copy b ended with $?: $(cat b.err)"
    for copy in a b; do
        [[ -n $(said $copy) ]] || fail "$name: copy $copy said nothing of its save: $(cat $copy.out $copy.err)"
    done
    learnNames a b
    local names
    names=$(printf '%s\n' "${slotName[@]}" | sort -u | wc -l)
    ((names == 3)) || fail "The slots' names do not tell the saves apart: ${slotName[*]}"
    local holds
    holds=$(judge "$name")
    held[$holds]=$((${held[$holds]:-0} + 1))
}

for i in $(seq 1 12); do
    round "round $i" "0.00$((i % 4 * 3))"
done
for i in $(seq 1 12); do
    SLOW_CARD_MS=30 round "slowed round $i" "0.0$((i % 4 * 1))"
done
echo "Started together: the card held the save of $(for c in "${!held[@]}"; do echo -n "$c ${held[$c]} times, "; done)"
[[ -n ${held[a]:-} && -n ${held[b]:-} ]] || fail "One copy's save was never the one kept: the rounds did not overlap."

# Copy b is killed in the middle of its save: while it writes its image, while it syncs it, or while it syncs the
# folder after the renames, when its save is already the card's. The card holds one of the three saves, whole.
for i in $(seq 1 9); do
    name="killed round $i"
    rm -rf card b.log && cp -r old_card card
    export SLOW_CARD_MS=300
    start a
    a=$started
    SLOW_CARD_LOG=$work/b.log start b
    b=$started
    # Each save writes and syncs its display record, writes and syncs its image, and syncs the folder.
    step=$((i % 3 + 2))
    for ((tries = 0; tries < 1000; ++tries)); do
        [[ -s b.log ]] && (($(wc -l < b.log) >= step)) && break
        sleep 0.01
    done
    (($(wc -l < b.log) >= step)) || fail "$name: copy b never came to step $step of its save: $(cat b.err)"
    kill -KILL "$b"
    wait "$b" 2> /dev/null || true
    finish "$a" "$name" || fail "$name: copy a ended with $?: $(cat a.err)"
    unset SLOW_CARD_MS
    [[ -n $(said a) ]] || fail "$name: copy a said nothing of its save: $(cat a.err)"
    learnNames a b
    judge "$name" b > /dev/null
    # What the killed copy wrote aside is gone after the next save, if not after copy a's.
    start a
    finish "$started" "$name, the save after it" || fail "$name: the save after it ended with $?: $(cat a.err)"
    left=$(cd card && ls -- *.new 2> /dev/null || true)
    [[ -z $left ]] || fail "$name: the save after it left $left"
done
echo "Killed in the middle of a write, a copy left one whole save each time, and nothing beside it after the next."

# Something that is not a file at one of the card's names: the copy saves, or says that it could not, in time. Where
# it stands at the save's name, the card holds no game to ask about.
for at in VESKGE.sav VESKGE.info card.lock; do
    copy=a
    [[ $at == VESKGE.sav ]] && copy=old
    for kind in pipe folder link; do
        rm -rf card && cp -r old_card card && rm -f "card/$at"
        case $kind in
        pipe) mkfifo "card/$at" ;;
        folder) mkdir "card/$at" ;;
        link) ln -s "$work/old_card/VESKGE.sav" "card/$at" ;;
        esac
        start $copy
        finish "$started" "$kind at $at" || fail "With $kind at $at the copy ended with $?: $(cat $copy.err)"
        [[ -n $(said $copy) ]] || fail "With $kind at $at the copy said nothing of its save: $(cat $copy.err)"
        [[ $(grep -c "$work/card/$at is a" $copy.err) == 1 ]] ||
            fail "With $kind at $at the copy did not name it in one line: $(cat $copy.err)"
        echo "A $kind at $at: $(said $copy)"
    done
done
