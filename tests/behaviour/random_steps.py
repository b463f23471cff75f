#!/usr/bin/env python3
"""Writes random scenarios in the behaviour table's format (tests/behaviour/table.txt).

    random_steps.py SEED STEPS [OUT]

The same seed always gives the same file. The scenarios carry no expectations: every face's
driver runs them with CARNOT_BEHAVIOUR_TABLE and writes its state after each step
(CARNOT_BEHAVIOUR_TRACE), and compare.py puts the other faces' traces beside the desktop's.

The generator follows the keyboard focus as far as it can tell it without the calculator:
keys are typed only where a pupil would type them, and after a step whose landing place it
cannot foresee (Shift+Tab back to the checked radio button) it clicks a field before it types
again. It mostly stays away from where the faces part by their platforms' editing
conventions (platform.txt), since the comparison passes over the steps after such a place
until the faces meet again: a bare Left or Right while a selection may stand comes never,
Up and Down in a field seldom, and Tab out of the last field, where the page lets the focus
go on out of the panel, never.
"""
import random
import sys

RADIOS = ['chkT1T2', 'chkT1E', 'chkT2E']
FIELDS = ['txtT1', 'txtT2', 'txtE']
CAPTIONS = ['Image2', 'Image3', 'Image4']
CONTROL_KEYS = ['Ctrl+A', 'Ctrl+C', 'Ctrl+H', 'Ctrl+V', 'Ctrl+X', 'Ctrl+Z']
LETTERS = 'aeEbxzkK'
SIGNS = '-+'
# Texts for pastes and writes: numbers as pupils copy them from elsewhere, with commas,
# spaces, signs, letters and a few characters outside ASCII.
PIECES = ['0', '1', '5', '25', '300', '600', '1000', '273,15', '0.5', '12.345', ',', '.', ' ',
          '-', '+', 'e3', 'K', 'abc', '°', 'č', '₁', '½', '1e', '99999999999999999999']


def random_text(rng):
    if rng.random() < 0.1:
        return ''
    return ''.join(rng.choice(PIECES) for _ in range(rng.randint(1, 3)))


class Scenario:
    def __init__(self, rng):
        self.rng = rng
        self.lines = []
        self.focus = 'chkT1T2'      # None when the generator cannot tell
        self.maybe_selection = False
        self.clipboard_set = False
        self.variant = 'chkT1T2'

    def read_only(self):
        """The computed field of the checked variant."""
        return {'chkT1T2': 'txtE', 'chkT1E': 'txtT2', 'chkT2E': 'txtT1'}[self.variant]

    def add(self, line):
        self.lines.append(line)

    def field_key(self):
        rng = self.rng
        roll = rng.random()
        if roll < 0.40:
            return rng.choice('0123456789'), False
        if roll < 0.48:
            return rng.choice('.,'), False
        if roll < 0.53:
            return rng.choice(LETTERS + SIGNS), None     # refused: the selection stays
        if roll < 0.57:
            return rng.choice(CONTROL_KEYS), None
        if roll < 0.58:
            return rng.choice(['Enter', 'Escape']), None
        if roll < 0.68:
            return 'Backspace', False
        if roll < 0.76:
            return 'Delete', False
        if roll < 0.82:
            return rng.choice(['Home', 'End']), False
        if roll < 0.82 + 0.01:
            return rng.choice(['Up', 'Down']), False
        if roll < 0.89:
            if self.maybe_selection:
                return rng.choice(['Home', 'End']), False
            return rng.choice(['Left', 'Right']), False
        return rng.choice(['Shift+Home', 'Shift+End']), True

    def step(self):
        rng = self.rng
        roll = rng.random()
        in_field = self.focus in FIELDS
        if self.focus is None or roll < 0.06:
            target = rng.choice(FIELDS)
            self.add(f'focus {target}')
            self.focus = target
            self.maybe_selection = False
        elif roll < 0.10:
            target = rng.choice(RADIOS + CAPTIONS)
            self.add(f'click {target}')
            if target in RADIOS:
                self.focus = target
            elif self.focus in RADIOS:
                self.focus = None   # Tab from a radio button that lost its check: unforeseen
            self.variant = RADIOS[(RADIOS + CAPTIONS).index(target) % 3]
            self.maybe_selection = False
        elif roll < 0.14:
            self.add(f'write {rng.choice(["T1", "T2", "E"])} "{random_text(rng)}"')
            self.maybe_selection = True
        elif roll < 0.17:
            self.add(f'clipboard "{random_text(rng)}"')
            self.clipboard_set = True
        elif roll < 0.22 and in_field:
            if not self.clipboard_set:
                self.add(f'clipboard "{random_text(rng)}"')
                self.clipboard_set = True
            # The computed field's context menu offers no Paste.
            if self.focus == self.read_only():
                self.add('keys Shift+Insert')
            else:
                self.add(rng.choice(['paste', 'keys Shift+Insert']))
            self.maybe_selection = False
        elif roll < 0.24 and in_field and self.focus != self.read_only():
            # The context menu's Cut; the computed field's menu offers none.
            self.add('cut')
            self.maybe_selection = False
        elif roll < 0.28:
            self.tab()
        elif in_field:
            if rng.random() < 0.15:
                digits = ''.join(rng.choice('0123456789') for _ in range(rng.randint(2, 4)))
                self.add(f'type {digits}')
                self.maybe_selection = False
            else:
                key, selection = self.field_key()
                self.add(f'keys {key}')
                if selection is not None:
                    self.maybe_selection = selection
        elif rng.random() < 0.5:
            self.radio_key()
        else:
            self.focus = rng.choice(FIELDS)
            self.add(f'focus {self.focus}')
            self.maybe_selection = False

    def tab(self):
        focus = self.focus
        back = self.rng.random() < 0.3
        if back:
            if focus == 'txtT1':
                self.add('keys Shift+Tab')
                self.focus = None   # the checked radio button
                return
            if focus in ('txtT2', 'txtE'):
                self.add('keys Shift+Tab')
                self.focus = FIELDS[FIELDS.index(focus) - 1]
                self.maybe_selection = True
                return
        if focus in RADIOS or focus in ('txtT1', 'txtT2'):
            self.add('keys Tab')
            self.focus = 'txtT1' if focus in RADIOS else FIELDS[FIELDS.index(focus) + 1]
            self.maybe_selection = True
        else:
            self.add(f'focus {self.rng.choice(FIELDS)}')
            self.focus = self.lines[-1].split()[1]
            self.maybe_selection = False

    def radio_key(self):
        index = RADIOS.index(self.focus)
        moves = []
        if index > 0:
            moves.append(('Up', RADIOS[index - 1]))
        moves.append(('Down', RADIOS[index + 1] if index + 1 < len(RADIOS) else 'txtT1'))
        key, self.focus = self.rng.choice(moves)
        self.add(f'keys {key}')
        if self.focus in RADIOS:
            self.variant = self.focus
        self.maybe_selection = False


def generate(seed, steps):
    rng = random.Random(seed)
    out = [f'# Random scenarios from random_steps.py, seed {seed}, {steps} steps.', '']
    written = 0
    number = 0
    while written < steps:
        number += 1
        scenario = Scenario(rng)
        length = min(rng.randint(30, 70), steps - written)
        while len(scenario.lines) < length:
            scenario.step()
        out.append(f'== random {seed} {number}')
        out.extend(scenario.lines)
        out.append('')
        written += len(scenario.lines)
    return '\n'.join(out)


def main(argv):
    if len(argv) not in (3, 4):
        sys.exit(__doc__)
    text = generate(int(argv[1]), int(argv[2]))
    if len(argv) == 4:
        with open(argv[3], 'w', encoding='utf-8', newline='\n') as f:
            f.write(text)
    else:
        sys.stdout.write(text)


if __name__ == '__main__':
    main(sys.argv)
