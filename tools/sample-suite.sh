#!/usr/bin/env bash
# Makes a working copy of the sample suite (data/suite) at DEST, where the program may
# write: tutorials record their working copies in latest/tutors.ini, and migrating the old
# projects writes their project files and rewrites their plotvane.ini.
#   tools/sample-suite.sh DEST
# Files already in DEST that are newer than the sample's stay as they are, so what a user
# did in an earlier run is kept; remove DEST to start again. In the copy, the old project
# list and the old projects' search orders name their directories absolutely (in data/suite
# they are relative, so that the sample works from any clone), because the program resolves
# a relative entry against whatever directory is current when the migration starts.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DEST" >&2; exit 2; }
source_dir="$(cd "$(dirname "$0")/../data/suite" && pwd)"
mkdir -p "$1"
dest="$(cd "$1" && pwd)"
cp -R -u -p "$source_dir/." "$dest/"

# Prints line with its path word (after the given number of words) made absolute from dir,
# when it begins with ./ or ../; other lines as they are.
absolute_words() {
  local dir="$1" skip="$2" file="$3" tmp
  tmp="$(mktemp "$file.XXXXXX")"
  while IFS= read -r line || [ -n "$line" ]; do
    read -r -a words <<<"$line"
    local path="${words[$skip]:-}"
    if [ "${#words[@]}" -gt "$skip" ] && [[ "$path" == ./* || "$path" == ../* ]] &&
       { [ "$skip" -eq 0 ] || [ "${words[0],,}" = dir ]; }; then
      local full
      full="$(realpath -m "$dir/$path")"
      line="${line/"$path"/"$full"}"
    fi
    printf '%s\n' "$line"
  done <"$file" >"$tmp"
  mv "$tmp" "$file"
}

list="$dest/oldprojects/project.lst"
# The first line is the current project's number, never an entry.
{ head -n 1 "$list"; } >"$list.head"
tail -n +2 "$list" >"$list.rest"
absolute_words "$dest/oldprojects" 0 "$list.rest"
cat "$list.head" "$list.rest" >"$list.new" && mv "$list.new" "$list" && rm -f "$list.head" "$list.rest"
for ini in "$dest"/oldprojects/*/plotvane.ini; do
  absolute_words "$(dirname "$ini")" 2 "$ini"
done
