#!/usr/bin/env bash
# fuzz/misura.sh [--prima CARTELLA] [--giri N] [ESECUZIONI [BERSAGLIO...]]
# The processor time of the fuzz targets over the same executions: each target built as
# fuzz/esegui.sh builds it (build-fuzz/), run with seed 1 for ESECUZIONI executions (default
# 12000) from the corpus in the tree, with the keyword dictionary, new inputs going to a folder
# that is removed afterwards. With --prima, the programs fuzz_<target> in CARTELLA (a copy of an
# earlier build-fuzz/fuzz/) run too, alternating with these, for a before and after; --giri
# repeats every run N times (default 1). Prints, per run, the processor time (user and system),
# the executions a second of it, and the coverage reached.
# The inputs a target runs depend on what it covers: a change to the program can change them.
set -euo pipefail
cd "$(dirname "$0")/.."
prima=""
giri=1
while [ $# -gt 0 ]; do
  case "$1" in
    --prima) prima=$2; shift ;;
    --giri) giri=$2; shift ;;
    *) break ;;
  esac
  shift
done
esecuzioni=${1:-12000}
shift || true
bersagli=("$@")
[ ${#bersagli[@]} -gt 0 ] || bersagli=(voci linea treno percorso lettori)

fuzz/costruisci.sh "${bersagli[@]}"

echo "$(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git rev-parse --short HEAD), $esecuzioni" \
  "esecuzioni, seme 1; carico (media di un minuto) $(cut -d' ' -f1 /proc/loadavg)"
cartella=$(mktemp -d)
trap 'rm -rf "$cartella"' EXIT
misura() {
  local nome=$1 programma=$2 b=$3
  rm -rf "$cartella/corpus" && mkdir "$cartella/corpus"
  /usr/bin/time -o "$cartella/tempo" -f '%U %S' "$programma" -seed=1 -runs="$esecuzioni" \
    -dict=fuzz/parole.dict "$cartella/corpus" "fuzz/corpus/$b" >"$cartella/registro" 2>&1
  awk -v b="$b" -v nome="$nome" -v n="$esecuzioni" \
    -v cov="$(grep -o 'cov: [0-9]*' "$cartella/registro" | tail -1 | cut -d' ' -f2)" \
    '{ t = $1 + $2; printf "%-9s %-6s %7.2f s %8d esec/s CPU  cov %s\n", b, nome, t, n / t, cov }' \
    "$cartella/tempo"
}
for b in "${bersagli[@]}"; do
  for ((g = 0; g < giri; ++g)); do
    [ -z "$prima" ] || misura prima "$prima/fuzz_$b" "$b"
    misura dopo "build-fuzz/fuzz/fuzz_$b" "$b"
  done
done
