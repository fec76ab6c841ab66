#!/usr/bin/env bash
# Makes a working copy of the sample suite at DEST, where the program may write: tutorials
# record their working copies in latest/tutors.ini, and migrating the old projects writes
# their project files and rewrites their plotvane.ini. Then prints what to set to use it.
#   tools/sample-suite.sh DEST                       (in a clone: the suite is data/suite)
#   /usr/share/quondel/sample-suite.sh DEST          (installed: the suite beside it, suite/)
# Files already in DEST that are newer than the sample's stay as they are, so what a user
# did in an earlier run is kept; remove DEST to start again. Every file keeps the mode it
# has in the sample. In the copy, the old project list and the old projects' search orders
# name their directories absolutely (in the sample they are relative, so that it works
# from any clone or prefix), because the program resolves a relative entry against
# whatever directory is current when the migration starts.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DEST" >&2; exit 2; }
here="$(cd "$(dirname "$0")" && pwd)"
if [ -d "$here/../data/suite" ]; then
  source_dir="$(cd "$here/../data/suite" && pwd)"
elif [ -d "$here/suite" ]; then
  source_dir="$here/suite"
else
  echo "$0: no sample suite beside this script (data/suite in a clone, suite/ when installed)" >&2
  exit 1
fi
mkdir -p "$1"
dest="$(cd "$1" && pwd)"
# The copy is the user's to change, also where the sample is installed read-only.
cp -R -u -p "$source_dir/." "$dest/"
chmod -R u+w "$dest"

# Replaces file with the text in tmp, keeping file's mode.
replace_keeping_mode() {
  chmod --reference="$2" "$1"
  mv "$1" "$2"
}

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
  replace_keeping_mode "$tmp" "$file"
}

list="$dest/oldprojects/project.lst"
# The first line is the current project's number, never an entry.
{ head -n 1 "$list"; } >"$list.head"
tail -n +2 "$list" >"$list.rest"
absolute_words "$dest/oldprojects" 0 "$list.rest"
cat "$list.head" "$list.rest" >"$list.new" && replace_keeping_mode "$list.new" "$list" && rm -f "$list.head" "$list.rest"
for ini in "$dest"/oldprojects/*/plotvane.ini; do
  absolute_words "$(dirname "$ini")" 2 "$ini"
done

q() { printf '%q' "$1"; }
cat <<EOT
The sample suite is in $dest. To use it, set in the shell that starts quondel:
  export TDIR=$(q "$dest") VELLANOR=$(q "$dest/vendors/vellanor") QUASTREL=$(q "$dest/vendors/quastrel")
Then try Project > Migrate Existing Projects with $dest/oldprojects/project.lst,
or File > Wizard for a new project or a tutorial.
EOT
