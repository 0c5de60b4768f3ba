#!/usr/bin/env python3
"""Synthetic tracks for bench/service_backends, one tab-separated row each:
path, size, modified, date, name, title, album, artist, year, seconds,
bitrate. Words are two consonant-vowel syllables (4,900 of them), so a word
is in about one track in 600 and a three-letter prefix in about one in 120;
the same seed gives the same rows for both backends.

Usage: service_backends_data.py TRACKS ROWS_FILE QUERIES_FILE
"""
import random
import sys

CONSONANTS = "bdfgklmnprstvz"
VOWELS = "aeiou"
SYLLABLES = [c + v for c in CONSONANTS for v in VOWELS]
WORDS = [a + b for a in SYLLABLES for b in SYLLABLES]


def words(rng, count):
    return " ".join(rng.choice(WORDS) for _ in range(count)).capitalize()


def main():
    tracks = int(sys.argv[1])
    rng = random.Random(20261212)
    artists = [words(rng, 2) for _ in range(max(1, tracks // 12))]
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        for i in range(tracks):
            artist = rng.choice(artists)
            album = words(rng, rng.randint(1, 3))
            title = words(rng, rng.randint(1, 4))
            name = title.replace(" ", "_")
            year = rng.randint(1950, 2025)
            out.write(
                f"synthetic/{i // 1000:04d}/{i:07d} {name}.mp3\t{rng.randint(1_000_000, 12_000_000)}"
                f"\t{i}\t{year}-01-01\t{name}\t{title}\t{album}\t{artist}\t{year}"
                f"\t{rng.randint(90, 600)}\t{rng.choice((128, 192, 256, 320))}\n"
            )
    # What users type: one word, two words, a word and a half-typed one.
    queries = []
    for _ in range(20):
        queries.append(rng.choice(WORDS))
    for _ in range(20):
        queries.append(rng.choice(WORDS) + "%20" + rng.choice(WORDS))
    for _ in range(10):
        queries.append(rng.choice(WORDS) + "%20" + rng.choice(WORDS)[:3])
    with open(sys.argv[3], "w", encoding="utf-8") as out:
        out.write("\n".join(queries) + "\n")


if __name__ == "__main__":
    main()
