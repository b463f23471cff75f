#!/usr/bin/python3
"""resources/cue_times.py on made-up speech: bursts of sound with pauses between, where the
cues' times are known."""

import array
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "resources" / "cue_times.py"
RATE = 22050


def speech(parts):
    """Raw samples from ("sound" | "pause", ms) parts, after a 300 ms lead-in."""
    samples = array.array("h", [0] * (RATE * 300 // 1000))
    for kind, ms in parts:
        n = RATE * ms // 1000
        if kind == "sound":
            samples.extend(12000 if i % 20 < 10 else -12000 for i in range(n))
        else:
            samples.extend([0] * n)
    if sys.byteorder != "little":
        samples.byteswap()
    return samples.tobytes()


def run(parts, sentences):
    with tempfile.NamedTemporaryFile(suffix=".raw") as f:
        f.write(speech(parts))
        f.flush()
        return subprocess.run([sys.executable, str(SCRIPT), str(RATE), f.name, *sentences],
                              capture_output=True, text=True)


class CueTimes(unittest.TestCase):
    def test_sentences_end_at_their_pauses_commas_and_short_gaps_do_not(self):
        parts = [("sound", 1000), ("pause", 100), ("sound", 900),      # a stop consonant's gap
                 ("pause", 300),                                       # end of the first sentence
                 ("sound", 1200), ("pause", 200), ("sound", 800),      # a comma
                 ("pause", 400),
                 ("sound", 1500)]
        result = run(parts, ["One two three.", "Four, five.", "Six!"])
        self.assertEqual(result.returncode, 0, result.stderr)
        # Speech from 300 ms; pauses at 2300-2600 and 4800-5200 (the comma's at 3800-4000);
        # the last sound ends at 6700, and its cue 300 ms later.
        self.assertEqual(result.stdout.split("\n")[:-1], ["300 2450", "2450 5000", "5000 7000"])

    def test_a_single_sentence_runs_from_the_lead_in_to_just_after_the_voice(self):
        result = run([("sound", 2000), ("pause", 250), ("sound", 500)], ["Hot, cold."])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.split(), ["300", "3350"])

    def test_pauses_and_marks_that_disagree_stop_the_script(self):
        cases = {
            "a comma the voice did not pause at": (
                [("sound", 1000), ("pause", 300), ("sound", 1000)], ["One, two.", "Three."]),
            "a pause that no mark explains": (
                [("sound", 1000), ("pause", 300), ("sound", 1000), ("pause", 300), ("sound", 1000)],
                ["One.", "Two."]),
            "no sound at all": ([("pause", 1000)], ["One."]),
        }
        for name, (parts, sentences) in cases.items():
            with self.subTest(name):
                result = run(parts, sentences)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("cue_times:", result.stderr)
                self.assertEqual(result.stdout, "")


if __name__ == "__main__":
    unittest.main()
