#!/usr/bin/env bash
# Draws the README's sheet of the games: every game's first run played from a fresh install, one shot of each in the
# middle of its run (the flight, the race in the pack, the train on its route), side by side with the game's name.
#
#     scripts/games_sheet.sh [OUT]    # default docs/shots/games.jpg; needs the release build and ImageMagick
#
# A game whose first run takes none of the shots below is named and left out.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/shots/games.jpg}
playtest=$PWD/build/release/bin/playtest
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The shot that shows a game best, in order of preference.
picks=(flight.png race.png pack.png perfect.png driving.png drive.png)

for folder in content/variants/*/; do
    game=$(basename "$folder")
    script=$PWD/tests/play/$game/first_run.play
    [ -f "$script" ] || continue
    mkdir -p "$work/$game"
    (cd "$work/$game" && LP_NUM_THREADS=2 "$playtest" --variant "$game" --data-dir data --seed 1 --draw "$script" \
        >log 2>&1 || true) &
    # A few at a time: each one draws on two threads of its own.
    while [ "$(jobs -r | wc -l)" -ge 6 ]; do sleep 0.2; done
done
wait

args=()
for folder in "$work"/*/; do
    game=$(basename "$folder")
    shot=""
    for pick in "${picks[@]}"; do
        if [ -f "$folder/$pick" ]; then
            shot=$folder/$pick
            break
        fi
    done
    if [ -z "$shot" ]; then
        echo "$game: its first run took none of: ${picks[*]}" >&2
        continue
    fi
    args+=(-label "$game" "$shot")
done
montage "${args[@]}" -font "$(fc-match -f "%{file}" "Noto Sans:bold")" -tile 8x -geometry 150x267+3+3 -pointsize 14 -background "#1B2236" -fill white -quality 85 "$out"
echo "$out: $(( ${#args[@]} / 3 )) games"
