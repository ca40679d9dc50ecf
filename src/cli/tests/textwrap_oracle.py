"""Reference results for the word-wrapping differential test.

Writes, for a fixed series of pseudo-random texts and widths, one record per text (the
format of python_oracle.py): the width, the text and its lines as Python's textwrap.wrap
gives them. The texts mix words, hyphenated words, dashes, punctuation, digits,
non-ASCII letters, runs of spaces and words longer than a line.

Usage: textwrap_oracle.py COUNT SEED
"""
import random
import sys
import textwrap

from python_oracle import emit

PIECES = [
    "word", "a", "to", "backup", "re-tried", "well-known", "state-of-the-art", "a-b-c", "x-y",
    "e-mail", "--", "---", "-", "-b", "--option", "end.", "what?", "yes!", "\"quoted\"", "it's",
    "1-2", "ab-12", "12-ab", "über-fähig", "naïve", "Prüf-protokoll", "—", "x--y", "foo--bar",
    "ab--", "--ab", "a---b", "supercalifragilisticexpialidocious", "very-long-hyphenated-compound-word",
    "(parenthesis)", "[bracket]", "a_b", "snake_case-name", "x", "éé-éé", "1.5", "-5",
]


def main():
    count, seed = int(sys.argv[1]), int(sys.argv[2])
    rng = random.Random(seed)
    for _ in range(count):
        parts = []
        for _ in range(rng.randint(1, 14)):
            piece = rng.choice(PIECES)
            if rng.random() < 0.2:
                piece += rng.choice(PIECES)
            parts.append(piece)
            parts.append(" " * rng.choice([1, 1, 1, 1, 2, 3]))
        text = "".join(parts).strip() if rng.random() < 0.8 else "".join(parts)
        width = rng.randint(1, 40)
        lines = textwrap.wrap(text, width)
        emit([str(width), text] + lines)


if __name__ == "__main__":
    main()
