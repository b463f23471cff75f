#!/usr/bin/python3
"""Times a recording's cues at the pauses of its speech, for make_media.sh.

    cue_times.py RATE SAMPLES SENTENCE...

SAMPLES is the speech as raw 16-bit little-endian mono samples at RATE Hz, with its
lead-in and without trailing silence; the sentences are the cues as they were spoken, in
order. Prints one line per cue, "START END" in milliseconds from the recording's start.

The voice pauses at every comma, full stop and other mark that ends a clause, for 190 ms
or more, and nowhere else for longer than about 110 ms. So the clear pauses, in order, are
the clause marks in order, and the ones after each sentence's last mark are where the
sentences end. A cue begins where its sentence begins (the first one after the lead-in) and
hands over to the next in the middle of the pause between them; the last one stays up a
little after the voice has finished. Times are multiples of 50 ms. When the count of clear
pauses and of marks disagree, the script stops rather than guess."""

import array
import re
import sys

QUIET = 328                   # -40 dBFS: below it a window is a pause
CLEAR = 15                    # windows: a pause of 150 ms or more is a clause's end
LINGER = 300                  # ms the last cue stays after the speech
STEP = 50
CLAUSE_MARK = re.compile(r"[,.;:!?…](?=\s|$)")


def fail(message):
    sys.stderr.write(f"cue_times: {message}\n")
    sys.exit(1)


def pauses(samples, rate):
    """The first and last loud windows of 10 ms, and the clear pauses between (first window,
    length)."""
    # Window i holds the samples from i * rate / 100 on, so that it starts at i * 10 ms at
    # any rate, 22,050 Hz's odd half sample included.
    count = -(-len(samples) * 100 // rate)
    edges = [i * rate // 100 for i in range(count)] + [len(samples)]
    loud = [max(map(abs, samples[a:b]), default=0) >= QUIET for a, b in zip(edges, edges[1:])]
    if True not in loud:
        fail("the recording is silent")
    first = loud.index(True)
    last = len(loud) - loud[::-1].index(True)      # the window after the last loud one
    found = []
    at = first
    while at < last:
        if loud[at]:
            at += 1
            continue
        end = at
        while not loud[end]:
            end += 1
        if end - at >= CLEAR:
            found.append((at, end - at))
        at = end
    return first, last, found


def main():
    rate, path, sentences = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    samples = array.array("h")
    with open(path, "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    first, last, clear = pauses(samples, rate)

    # Marks inside each sentence, and one more at its end unless it is the last.
    marks = [len(CLAUSE_MARK.findall(s.strip()[:-1])) for s in sentences]
    wanted = sum(marks) + len(sentences) - 1
    if len(clear) != wanted:
        fail(f"{len(clear)} clear pauses ({', '.join(f'{p[0] * 10} ms' for p in clear)}) "
             f"for {wanted} clause marks")
    ends = []
    at = -1
    for inner in marks[:-1]:
        at += inner + 1
        ends.append(clear[at])

    def down(ms):
        return ms // STEP * STEP

    def up(ms):
        return -(-ms // STEP) * STEP

    bounds = [down(first * 10)]
    for start, length in ends:
        bounds.append(round((start + length / 2) * 10 / STEP) * STEP)
    bounds.append(up(last * 10 + LINGER))
    for start, end in zip(bounds, bounds[1:]):
        print(start, end)


if __name__ == "__main__":
    main()
