#!/usr/bin/env bash
# Makes the demo music library: short tracks whose audio speaks their title,
# spoken by espeak-ng and encoded by lame with ID3 tags (title, artist,
# album, year, track), filed as Artist/Album/NN-Title.mp3 with the album's
# release date as the file date. One file keeps the blanks of its title in
# its name, as many real libraries do: its URL carries them %-escaped. Nothing of it is committed; it is made once
# and kept, and made again only when this script has changed.
#   make-demo-library.sh [FOLDER]     (default: build/demo-library)
# Prints the folder.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/demo-library}
stamp_file=$out/.made-by
stamp=$(sha256sum tools/make-demo-library.sh | cut -d' ' -f1)

if [ "$(cat "$stamp_file" 2>/dev/null)" = "$stamp" ]; then
  echo "$out"
  exit 0
fi

for tool in espeak-ng lame; do
  command -v "$tool" >/dev/null || { echo "make-demo-library: $tool is missing (tools/install-packages.sh installs it)" >&2; exit 1; }
done

# Artist | Album | Year | release date | titles, ';'-separated. Several titles
# share a word (river, light, blue, night) so that one search finds rows on
# several albums; "Morning Light" and "Paper Boats" are on two albums each.
albums=(
  "The Lanterns|Harbor Lights|2001|2001-03-14|Morning Light;River of Stars;Paper Boats;Northern Wind;Tidewater"
  "The Lanterns|Live at the Lighthouse|2003|2003-10-02|Morning Light;Harbor Song;Night Ferry;Paper Boats"
  "Nova Static|Electric Garden|2005|2005-06-21|Neon River;Circuit Bloom;Static Rain;Signal Lost;Voltage"
  "Mira Castell|Slow Mornings|1998|1998-01-30|Coffee & Rain;Sunday Street;Blue Kitchen;Window Seat"
  "Hollow Pines|Desert Roads|2008|2008-08-08|Dust and Thunder;Mile Marker Nine;River Crossing;Last Gas Station;Coyote Moon"
  "Jonah Reed Trio|Midnight Sessions|2010|2010-11-19|Midnight Walk;Late Train;Smoke Rings;River Street Blues;Blue Hour"
  "Ada Quinn|Paper Planets|2012|2012-05-05|Orbit;Small Blue Light;Gravity Waltz;Night Garden"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
partial=$out.partial
rm -rf "$partial"
mkdir -p "$partial"

count=0
for entry in "${albums[@]}"; do
  IFS='|' read -r artist album year date titles <<<"$entry"
  IFS=';' read -ra tracks <<<"$titles"
  folder=$partial/$artist/$album
  mkdir -p "$folder"
  n=0
  for title in "${tracks[@]}"; do
    n=$((n + 1))
    name=${title// & / and }
    file="$folder/$(printf '%02d' "$n")-${name// /-}.mp3"
    espeak-ng -v en -s 150 -w "$work/speech.wav" "$title. By $artist. From the album $album."
    lame --quiet -m m -b 64 --tt "$title" --ta "$artist" --tl "$album" --ty "$year" \
      --tn "$n/${#tracks[@]}" --add-id3v2 "$work/speech.wav" "$file"
    touch -d "$date 12:00:00 UTC" "$file"
    count=$((count + 1))
  done
done

live="$partial/The Lanterns/Live at the Lighthouse"
mv "$live/01-Morning-Light.mp3" "$live/01 Morning Light.mp3"

echo "$stamp" >"$partial/.made-by"
rm -rf "$out"
mv "$partial" "$out"
echo "make-demo-library: $count tracks in $out" >&2
echo "$out"
