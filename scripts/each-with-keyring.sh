#!/usr/bin/env bash
# Runs end-to-end files that serve the test build's loopback service, each
# alone in a throwaway keyring of its own (scripts/with-keyring.sh), on a
# display of its own (scripts/with-display.sh) and with a service port of its
# own (the test build reads ZUVO_TEST_API_ORIGIN): no file starts with a
# session that another left behind, none sees another's windows or requests,
# so several run at once (ZUVO_E2E_JOBS, 4 unless set). Every file runs; each
# file's output is printed whole, those that failed last; the exit status says
# if any failed.
#
#   scripts/each-with-keyring.sh NODE FILE...
set -uo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 NODE FILE..." >&2
  exit 2
fi
node=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
jobs=${ZUVO_E2E_JOBS:-4}
work=$(mktemp -d "${TMPDIR:-/tmp}/zuvo-e2e-files.XXXXXX")
locks=${TMPDIR:-/tmp}/zuvo-e2e-ports
mkdir -p "$locks"
claimed=()
cleanup() {
  local port
  for port in "${claimed[@]}"; do rm -rf "$locks/$port"; done
  rm -rf "$work"
}
trap cleanup EXIT

# A loopback port below the kernel's ephemeral range (no outgoing connection
# can hold it) that nothing listens on, held by a lock folder so that runs at
# the same time (other test commands too) never pick the same one. A lock
# whose owner is gone is taken over.
claim_port() {
  local port owner
  for port in $(seq 30000 31599); do
    if ! mkdir "$locks/$port" 2>/dev/null; then
      owner=$(cat "$locks/$port/owner" 2>/dev/null || true)
      if [ -z "$owner" ] || kill -0 "$owner" 2>/dev/null; then continue; fi
      rm -rf "$locks/$port"
      mkdir "$locks/$port" 2>/dev/null || continue
    fi
    echo $$ >"$locks/$port/owner"
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      rm -rf "$locks/$port"
      continue
    fi
    claimed+=("$port")
    PORT=$port
    return 0
  done
  echo "each-with-keyring: no free loopback port" >&2
  return 1
}

names=()
for file in "$@"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  claim_port || exit 1
  i=${#names[@]}
  names+=("$(basename "$file")")
  (
    status=0
    ZUVO_TEST_API_ORIGIN="http://127.0.0.1:$PORT" \
      "$here/with-display.sh" "$here/with-keyring.sh" "$node" --test "$file" >"$work/$i.log" 2>&1 || status=$?
    echo "$status" >"$work/$i.status"
  ) &
done
wait

# The files that passed first, then those that failed: a log cut short in the
# middle still ends with what went wrong.
statuses=()
passed_at=()
failed_at=()
failed=()
for i in "${!names[@]}"; do
  statuses[$i]=$(cat "$work/$i.status" 2>/dev/null || echo lost)
  if [ "${statuses[$i]}" = 0 ]; then
    passed_at+=("$i")
  else
    failed_at+=("$i")
    failed+=("${names[$i]}")
  fi
done
for i in "${passed_at[@]}" "${failed_at[@]}"; do
  echo "== ${names[$i]} (exit ${statuses[$i]})"
  cat "$work/$i.log"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
