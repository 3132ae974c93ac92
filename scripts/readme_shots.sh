#!/usr/bin/env bash
# Draws the README's shots of single games (the sheet of all forty is scripts/games_sheet.sh): plays the games'
# playthroughs from a fresh install with their pictures drawn and copies the shots the README shows.
#
#     scripts/readme_shots.sh [OUT]    # default docs/shots; needs the release build
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/shots}
playtest=$PWD/build/release/bin/playtest
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# play NAME LANGUAGE GAME SCRIPT: one playthrough in a folder of its own, seed 1, in the given system language.
play() {
    mkdir -p "$work/$1"
    (cd "$work/$1" && LC_ALL=$2 LP_NUM_THREADS=2 "$playtest" --variant "$3" --data-dir data --seed 1 --draw \
        "$(case $4 in /*) echo "$4" ;; *) echo "$root/$4" ;; esac)" >log 2>&1 || echo "$1: $4 failed" >&2) &
}

root=$PWD
case $out in /*) ;; *) out=$root/$out ;; esac
play marvesh en_US.UTF-8 Marvesh tests/play/Marvesh/first_run.play
play marvesh-store en_US.UTF-8 Marvesh tests/play/Marvesh/store.play
play marvesh-tour en_US.UTF-8 Marvesh tests/play/Marvesh/tour.play
# The hold hint comes back over the slowed scene when the player lets go on the first run.
cat > "$work/hint.play" <<'PLAY'
until ConsentAccept 5
tap ConsentAccept
wait 2
tap? CharacterFirstChoose/Panel/Play
until TapToPlay 10
wait 1
tap TapToPlay
wait 1.5
press 0.5 0.4
wait 1
release
wait 1
shot hint.png
PLAY
play marvesh-hint-ar ar_SA.UTF-8 Marvesh "$work/hint.play"
play marvesh-store-ar ar_SA.UTF-8 Marvesh tests/play/Marvesh/store.play
play marvesh-tour-ar en_US.UTF-8 Marvesh tests/play/Marvesh/tour_ar.play
wait
play corvanth en_US.UTF-8 Corvanth tests/play/Corvanth/first_run.play
play torvik en_US.UTF-8 Torvik tests/play/Torvik/first_run.play
play sorvane en_US.UTF-8 Sorvane tests/play/Sorvane/first_run.play
play talvessa en_US.UTF-8 Talvessa tests/play/Talvessa/first_run.play
play talvessa-win en_US.UTF-8 Talvessa tests/play/Talvessa/win_level.play
wait

# take FOLDER SHOT NAME: the README's NAME.png from a playthrough's shot (a shot missing stops the script).
take() { cp "$work/$1/$2" "$out/$3.png"; }
take marvesh menu.png menu
take marvesh drive.png drive
take marvesh flight.png flight
take marvesh crash.png crash
take marvesh result.png result
take marvesh-store store_vehicles.png store
take marvesh-store wheel.png wheel
take marvesh-tour tour_first_choice.png first-choice
take marvesh-hint-ar hint.png hold-hint-ar
take marvesh-store-ar store_vehicles.png store-cars-ar
take marvesh-tour-ar tour_ar_settings.png settings-ar
take corvanth flight.png corvanth-flight
take torvik flight.png torvik-flight
take torvik crash.png torvik-crash
take sorvane flight.png sorvane-flight
take talvessa menu.png talvessa-menu
take talvessa flight.png talvessa-flight
take talvessa-win win_cutscene3.png talvessa-cutscene
