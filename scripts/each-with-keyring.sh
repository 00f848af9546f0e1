#!/usr/bin/env bash
# Runs end-to-end files one after another, each alone in a throwaway keyring
# of its own (scripts/with-keyring.sh): no file starts with a session that an
# earlier one left behind. Every file runs; the exit status says if any failed.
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
failed=()
for file in "$@"; do
  "$here/with-keyring.sh" "$node" --test "$file" || failed+=("$(basename "$file")")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
