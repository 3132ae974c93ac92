#!/usr/bin/env bash
# Measures which of game/ the tests and playthroughs run: the share of lines covered per folder, over everything,
# and per family of games (each family's playthroughs alone), and the files no playthrough reaches, with clang's
# source coverage.
#
#     cmake --preset coverage && ninja -C build/coverage
#     scripts/coverage.sh [OUT]    # default build/coverage/report; prints the tables and writes them there
#
# The coverage build is slow (an instrumented program at -O1), so it stays out of ./test. Each test and playthrough
# runs once; JOBS sets how many run side by side (the machine's cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/coverage
out=${1:-$build/report}
jobs=${JOBS:-$(nproc)}
rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")

# The families of docs/games.md, by their playthroughs' folders.
declare -A families=(
    [ramp]="Marvesh Corvanth Ellandor Krosswen Yarrowen Ruskell Kaspern Brennick Cadriel Ostrevin Feldrin Ulvarin Wexlian Gastellan Quillon"
    [bikes]="Torvik TorvikChinese"
    [flyers]="Sorvane Virelle SorvaneFPV Nimbrel"
    [throws]="Talvessa Mirobel Zephon Durnalt Olvenna Hestrel Bralvin Gravold Istrand Pemvaro"
    [races]="Seftavi Fennoch Lorquin"
    [cartype]="Lunaveth"
    [cars2d]="Dravello Ombrix"
    [deliveries]="Amberlo Marrowin Quarlin"
)

# Every program the tests run, for llvm-cov to map the counts back to the sources.
objects=()
for program in "$build"/bin/* "$build"/tests/bin/*; do
    if [ -x "$program" ] && [ -f "$program" ]; then
        # The first program is named on its own, the others each after -object.
        [ ${#objects[@]} -eq 0 ] && objects+=("$program") || objects+=(-object "$program")
    fi
done

# Runs the tests that match a pattern (and not the exclusion, where one is given), each process merging its counts
# into a pool per program, and merges the pools into one profile.
run() {
    local name=$1 pattern=$2 exclude=${3:-}
    mkdir -p "$out/$name"
    local args=(-R "$pattern")
    [ -n "$exclude" ] && args+=(-E "$exclude")
    LLVM_PROFILE_FILE="$out/$name/%4m.profraw" ctest --test-dir "$build" "${args[@]}" -j "$jobs" \
        --timeout 3600 >"$out/$name/ctest.log" 2>&1 || true
    if compgen -G "$out/$name/*.profraw" >/dev/null; then
        llvm-profdata-19 merge -sparse "$out/$name"/*.profraw -o "$out/$name/merged.profdata"
    fi
    rm -f "$out/$name"/*.profraw
}

# The lines of game/ that a profile covers, per file. Playthroughs run one program: mapping their counts through
# the others' copies of the same code would mismatch them.
report() {
    local name=$1 mapped=("${objects[@]}")
    [ "${2:-}" = plays ] && mapped=("$build/bin/playtest")
    llvm-cov-19 report "${mapped[@]}" -instr-profile "$out/$name/merged.profdata" "$PWD/game" \
        >"$out/$name/files.txt" 2>/dev/null
}

# Merges the profiles of the named runs into the profile of another name.
combine() {
    local name=$1 profiles=()
    shift
    for part in "$@"; do
        [ -f "$out/$part/merged.profdata" ] && profiles+=("$out/$part/merged.profdata")
    done
    mkdir -p "$out/$name"
    llvm-profdata-19 merge -sparse "${profiles[@]}" -o "$out/$name/merged.profdata"
}

# Sums a report's lines per folder of game/ (first two levels).
per_folder() {
    python3 - "$1" <<'EOF'
import collections, re, sys
totals = collections.OrderedDict()
for line in open(sys.argv[1], encoding="utf-8"):
    fields = line.split()
    # llvm-cov names the files relative to the folder asked for, game/.
    if not fields or not fields[0].endswith((".cpp", ".hpp")):
        continue
    path = fields[0].split("/game/", 1)[-1]
    folder = "/".join(path.split("/")[:-1]) or "."
    # Columns: regions, missed, cover, functions, missed, cover, lines, missed, cover, branches...
    lines, missed = int(fields[7]), int(fields[8])
    t = totals.setdefault(folder, [0, 0])
    t[0] += lines
    t[1] += missed
all_lines = sum(t[0] for t in totals.values())
all_missed = sum(t[1] for t in totals.values())
for folder, (lines, missed) in sorted(totals.items()):
    print(f"| game/{folder} | {lines} | {100 * (lines - missed) / max(lines, 1):.1f}% |")
print(f"| game/ in all | {all_lines} | {100 * (all_lines - all_missed) / max(all_lines, 1):.1f}% |")
EOF
}

# Each test and playthrough runs once: every family's playthroughs alone (and those of a game no family names),
# then the other tests; the profiles of all the playthroughs, and of everything, are merged from those runs.
all_games=$(echo "${families[@]}" | tr ' ' '|')
family_rows=()
for family in "${!families[@]}"; do
    run "$family" "^play\\.($(echo ${families[$family]} | tr ' ' '|'))\\."
    report "$family" plays
    family_rows+=("| $family | $(per_folder "$out/$family/files.txt" | tail -1 | cut -d'|' -f4 | tr -d ' ') |")
done
run other-plays "^play\\." "^play\\.($all_games)\\."
run tests "." "^play\\."
combine plays "${!families[@]}" other-plays
combine all plays tests
report plays plays
report all

{
    echo "| folder | lines | covered |"
    echo "|---|---|---|"
    per_folder "$out/all/files.txt"
} | tee "$out/folders.md"

# The files of game/ that no playthrough runs a line of: what a player never reaches.
awk '$1 ~ /\.(cpp|hpp)$/ && $8 > 0 && $8 == $9 {print "game/" $1}' "$out/plays/files.txt" | sort \
    | tee "$out/unplayed.txt"

{
    echo "| family | game/ covered by its playthroughs alone |"
    echo "|---|---|"
    printf '%s\n' "${family_rows[@]}"
} | tee "$out/families.md"
