#!/usr/bin/env python3
"""Writes data/words.tsv: ten words and a distractor for each of the 48 rounds.

Run once by hand when the word lists change; the asset build reads the result.
Usage: make_words.py DOLCH_TXT FRY_TXT > data/words.tsv
Words are ordered by how early a child meets them: Fry rank (frequency) and
Dolch level, the most frequent first, so mission 1 gets the commonest words.
"""
import sys

# Words the child could not tell apart by ear: never a distractor for each other.
HOMOPHONES = [
    "to two too", "for four", "no know", "right write", "there their they're",
    "by buy", "one won", "here hear", "ate eight", "see sea", "be bee",
    "new knew", "our hour are", "its it's", "would wood", "some sum",
    "son sun", "so sew", "red read", "whole hole", "where wear were",
    "not knot", "in inn", "way weigh", "I eye", "then than", "through threw",
    "made maid", "which witch", "piece peace", "night knight", "blue blew",
    "road rode", "or oar", "an and", "of off", "do due", "hi high",
    "I'll aisle", "your you're", "week weak", "meet meat", "tail tale",
]
# Proper nouns of the lists: a word card shows lowercase words only.
SKIP = {"America", "Indians"}


def readList(path):
    levels, current = [], None
    for line in open(path, encoding="utf-8"):
        line = line.strip()
        if not line or line.startswith("# "):
            continue
        if line.startswith("## "):
            current = []
            levels.append(current)
            continue
        current.append(line)
    return levels


def editDistance(a, b):
    prev = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        cur = [i]
        for j, cb in enumerate(b, 1):
            cur.append(min(prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (ca != cb)))
        prev = cur
    return prev[-1]


def main():
    dolch = readList(sys.argv[1])
    fry = readList(sys.argv[2])
    key = {}
    for rank, word in enumerate(w for level in fry for w in level):
        key.setdefault(word, rank)
    # A Dolch level sits among the Fry words a child meets at the same stage.
    for base, level in zip((40, 140, 240), dolch):
        for i, word in enumerate(level):
            key[word] = min(key.get(word, 10**6), base + i)
    words = sorted((w for w in key if w not in SKIP), key=lambda w: (key[w], w))

    sounds = {}
    for group in HOMOPHONES:
        members = group.split()
        for m in members:
            sounds.setdefault(m.lower(), set()).update(x.lower() for x in members)

    def soundsLike(a, b):
        return a.lower() == b.lower() or b.lower() in sounds.get(a.lower(), ())

    used = {}

    def distractor(word, roundWords):
        best, bestScore = None, None
        for cand in words:
            if soundsLike(word, cand) or cand in roundWords:
                continue
            a, b = word.lower(), cand.lower()
            score = editDistance(a, b) * 3 + abs(len(a) - len(b)) * 2
            if a[0] != b[0]:
                score += 4
            if sorted(a) == sorted(b):
                score -= 5  # was/saw, on/no: the classic reversals
            if "'" in b and "'" not in a:
                score += 6
            score += used.get(cand, 0) * 2  # spread the distractors over the list
            score += abs(key[cand] - key[word]) / 200.0
            if bestScore is None or score < bestScore:
                best, bestScore = cand, score
        used[best] = used.get(best, 0) + 1
        return best

    print("round\tk\tword\tdistractor")
    pos = 0
    for mission in range(1, 5):
        for rnd in range(1, 13):
            roundWords = []
            while len(roundWords) < 10:
                w = words[pos % len(words)]
                pos += 1
                if w not in roundWords:
                    roundWords.append(w)
            for k, w in enumerate(roundWords, 1):
                print(f"{mission}_{rnd}\t{k}\t{w}\t{distractor(w, roundWords)}")


main()
