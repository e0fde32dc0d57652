#!/usr/bin/env bash
# Random input (the driver's `monkey`) into every part of the game in turn, a stretch of 2500
# frames at a time, each stretch followed by the game's own player finishing a play-through
# from wherever the monkey left it. Fails on a crash, a sanitizer report, a failed engine check
# in the trace or a player that gets stuck.
#
#   scripts/monkey.sh [FRAMES] [SEEDS...]   FRAMES of monkey per seed (default 20000), seeds 1 2 3
#
# Builds the asan preset first (GEARBAY_PRESET picks another); GEARBAY_EXE runs that program
# instead and builds nothing. The seeds run side by side; each one's script, trace and output
# are kept in build/monkey/ (GEARBAY_MONKEY_OUT picks another folder).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
case "${1:-}" in
    -h | --help)
        sed -n '2,11p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
esac
frames="${1:-20000}"
shift || true
seeds=("$@")
((${#seeds[@]} > 0)) || seeds=(1 2 3)
if ! [[ "$frames" =~ ^[1-9][0-9]*$ ]]; then
    echo "monkey.sh: FRAMES must be a whole number of 1 or more, not '$frames'" >&2
    exit 2
fi
for seed in "${seeds[@]}"; do
    if ! [[ "$seed" =~ ^[0-9]+$ ]]; then
        echo "monkey.sh: a seed must be a whole number, not '$seed'" >&2
        exit 2
    fi
done

exe="${GEARBAY_EXE:-}"
if [[ -z "$exe" ]]; then
    preset="${GEARBAY_PRESET:-asan}"
    GEARBAY_PRESET="$preset" bash "$root/scripts/setup.sh" </dev/null
    exe="$root/build/$preset/gearbay"
fi
out="${GEARBAY_MONKEY_OUT:-$root/build/monkey}"
mkdir -p "$out"

# As the asan preset's tests run; a sanitizer report ends the run with a non-zero status.
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=0:detect_stack_use_after_return=1:strict_init_order=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp}"
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"

# Short stretches, each in one part of the game in turn and each finished by the player: the
# monkey finds Back within seconds, so one long stretch would spend itself in the first scenes.
stretch=2500
parts=(MainScene LoadingScene SelectionScene CarScratchRemover assembly EngineScene ColorScene EndScene)
writeScript() {
    local seed="$1" left="$frames" k=0 n car scene
    while ((left > 0)); do
        n=$((left < stretch ? left : stretch))
        car=$(((seed + k) % 4 + 1))
        scene="${parts[k % ${#parts[@]}]}"
        if [[ "$scene" == assembly ]]; then
            scene=CarAssemblingScene
            ((car > 1)) && scene="Car${car}AssemblingScene"
        fi
        printf 'set SelectionScene::carSelected %d\ngoto %s\nmonkey %d %d\nautoplay\n' \
            "$car" "$scene" "$n" "$((seed * 1000 + k))"
        left=$((left - n))
        k=$((k + 1))
    done
}

declare -A pids
for seed in "${seeds[@]}"; do
    writeScript "$seed" >"$out/seed-$seed.txt"
    "$exe" --headless --seed "$seed" --script "$out/seed-$seed.txt" --trace "$out/seed-$seed.jsonl" \
        >"$out/seed-$seed.log" 2>&1 &
    pids[$seed]=$!
done

failed=0
for seed in "${seeds[@]}"; do
    # A failed engine check in the trace is a fault too, though the run went on.
    if wait "${pids[$seed]}" && ! grep -q '"ev":"assert"' "$out/seed-$seed.jsonl"; then
        echo "monkey seed $seed: $frames frames, each stretch played on to the end: passed"
    else
        failed=$((failed + 1))
        echo "monkey seed $seed: FAILED (script $out/seed-$seed.txt, trace $out/seed-$seed.jsonl)"
        tail -n 40 "$out/seed-$seed.log" | sed 's/^/    /'
        grep -s -m 5 '"ev":"assert"' "$out/seed-$seed.jsonl" | sed 's/^/    /' || true
    fi
done
echo "monkey: $((${#seeds[@]} - failed)) passed, $failed failed"
((failed == 0))
