#!/usr/bin/env bash
# Makes the demo music library: short tracks whose audio speaks their title,
# spoken by espeak-ng and encoded by lame with ID3v2 tags in UTF-16 (title,
# artist, album, year, track), filed as Artist/Album/NN-Title.mp3 with the
# album's release date as the file date. Some albums are in Cyrillic,
# Japanese and accented Latin, in their tags and their file names alike.
# One file keeps the blanks of its title in its name, as many real
# libraries do: its URL carries them %-escaped. Nothing of it is committed;
# it is made once and kept, and made again whenever this script changes,
# the track list below included.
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

# Artist | Album | Year | release date | espeak-ng voice | titles,
# ';'-separated. Several titles share a word (river, light, blue, night) so
# that one search finds rows on several albums; "Morning Light" and "Paper
# Boats" are on two albums each. The last three albums are found with or
# without their accents and in any letter case ("кино", "joga", "creme").
albums=(
  "The Lanterns|Harbor Lights|2001|2001-03-14|en|Morning Light;River of Stars;Paper Boats;Northern Wind;Tidewater"
  "The Lanterns|Live at the Lighthouse|2003|2003-10-02|en|Morning Light;Harbor Song;Night Ferry;Paper Boats"
  "Nova Static|Electric Garden|2005|2005-06-21|en|Neon River;Circuit Bloom;Static Rain;Signal Lost;Voltage"
  "Mira Castell|Slow Mornings|1998|1998-01-30|en|Coffee & Rain;Sunday Street;Blue Kitchen;Window Seat"
  "Hollow Pines|Desert Roads|2008|2008-08-08|en|Dust and Thunder;Mile Marker Nine;River Crossing;Last Gas Station;Coyote Moon"
  "Jonah Reed Trio|Midnight Sessions|2010|2010-11-19|en|Midnight Walk;Late Train;Smoke Rings;River Street Blues;Blue Hour"
  "Ada Quinn|Paper Planets|2012|2012-05-05|en|Orbit;Small Blue Light;Gravity Waltz;Night Garden"
  "Белая Река|Ночной город|1989|1989-04-12|ru|Кино;Звезда над рекой;Синий свет"
  "さくら楽団|四季|2006|2006-03-21|ja|日本の歌;春の川;青い光"
  "Ísafold|Sumarnótt|1997|1997-09-22|is|Jóga;Crème Brûlée;Été à Reykjavík"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
partial=$out.partial
rm -rf "$partial"
mkdir -p "$partial"

count=0
for entry in "${albums[@]}"; do
  IFS='|' read -r artist album year date voice titles <<<"$entry"
  IFS=';' read -ra tracks <<<"$titles"
  folder=$partial/$artist/$album
  mkdir -p "$folder"
  n=0
  for title in "${tracks[@]}"; do
    n=$((n + 1))
    name=${title// & / and }
    file="$folder/$(printf '%02d' "$n")-${name// /-}.mp3"
    if [ "$voice" = en ]; then
      speech="$title. By $artist. From the album $album."
    else
      speech="$title. $artist. $album."
    fi
    espeak-ng -v "$voice" -s 150 -w "$work/speech.wav" "$speech"
    # lame reads its tag arguments in the locale's character set.
    LC_ALL=C.UTF-8 lame --quiet -m m -b 64 --tt "$title" --ta "$artist" --tl "$album" \
      --ty "$year" --tn "$n/${#tracks[@]}" --add-id3v2 --id3v2-utf16 "$work/speech.wav" "$file"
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
