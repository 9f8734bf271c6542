#!/bin/sh
# Compares two folders written by outputcompare: the files that differ or are missing, and the
# count of files compared. Usage: compare.sh BEFORE AFTER
set -u
before=$1 after=$2
same=0 differ=0
for f in "$before"/*; do
    n=$(basename "$f")
    if [ ! -e "$after/$n" ]; then
        echo "missing after: $n"; differ=$((differ + 1))
    elif cmp -s "$f" "$after/$n"; then
        same=$((same + 1))
    else
        echo "differs: $n"; differ=$((differ + 1))
    fi
done
for f in "$after"/*; do
    [ -e "$before/$(basename "$f")" ] || { echo "new after: $(basename "$f")"; differ=$((differ + 1)); }
done
echo "$same same, $differ different"
[ "$differ" -eq 0 ]
