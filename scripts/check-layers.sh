#!/usr/bin/env bash
# Fails when a folder of src/ includes from a folder above it. From the bottom: shared, frame, world and
# hud (side by side, so neither includes the other), enemies, game.
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A layer=([shared]=0 [frame]=1 [world]=2 [hud]=2 [enemies]=3 [game]=4)

# The top folder below src/ of the header that an include names, found as the compiler finds it: beside
# the including file first (quotes only), then below src/. A name outside src/ gives no layer folder.
included_folder() {
  local file=$1 quote=$2 name=$3 path
  if [ "$quote" = '"' ] && [ -e "$(dirname "$file")/$name" ]; then
    path=$(realpath -m --relative-to=src "$(dirname "$file")/$name")
  else
    path=$(realpath -m --relative-to=src "src/$name")
  fi
  [[ $path == */* ]] && echo "${path%%/*}"
  return 0
}

bad=0
for dir in src/*/; do
  folder=$(basename "$dir")
  if [ -z "${layer[$folder]+known}" ]; then
    echo "src/$folder has no layer: give it one in scripts/check-layers.sh"
    bad=1
    continue
  fi
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    text=${rest#*:}
    [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]+) ]] || continue
    quote=${BASH_REMATCH[1]}
    name=${BASH_REMATCH[2]}
    other=$(included_folder "$file" "$quote" "$name")
    if [ -z "$other" ] || [ "$other" = "$folder" ] || [ -z "${layer[$other]+known}" ]; then
      continue
    fi
    if [ "${layer[$other]}" -ge "${layer[$folder]}" ]; then
      echo "$file:$line: $folder (layer ${layer[$folder]}) includes $name from $other (layer ${layer[$other]})"
      bad=1
    fi
  done < <(grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include' "$dir")
done
exit $bad
