#!/usr/bin/env python3
"""compare.py on small traces: what it reports, what a platform rule excuses, and where the
comparison takes up again after a declared difference."""
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compare  # noqa: E402

TABLE = """== one
focus txtT1
type 500
keys Shift+Home
keys Right
focus txtT1
keys a
""".split('\n')

RULES = """rule Left or Right over a selection
# the browsers collapse the selection
faces web
step keys (Left|Right)
when selected
differs selection
"""


def state(line, t1='500', selection='3 3', tones=0):
    return (f'{line} T1 "{t1}" T2 "" E "" readonly E focus txtT1 selection {selection} '
            f'checked chkT1T2 tones {tones}')


DESKTOP = [state(2, '', '0 0'), state(3), state(4, selection='0 3'), state(5, selection='1 1'), state(6),
           state(7, tones=1)]


def trace(lines):
    return '== one\n' + ''.join(line + '\n' for line in lines)


class CompareTest(unittest.TestCase):
    def run_compare(self, face, lines, rules=RULES):
        with tempfile.TemporaryDirectory() as folder:
            paths = {}
            for name, text in (('desktop', trace(DESKTOP)), ('other', trace(lines)), ('rules', rules)):
                paths[name] = os.path.join(folder, name)
                with open(paths[name], 'w', encoding='utf-8') as f:
                    f.write(text)
            out = io.StringIO()
            result = compare.compare(TABLE, compare.read_trace(paths['desktop']), face,
                                     compare.read_trace(paths['other']), compare.read_rules(paths['rules']), out,
                                     verbose=True)
            return result, out.getvalue()

    def test_cases(self):
        # face, its trace, (steps compared, differences, declared, passed over), words reported
        cases = [
            ('web', DESKTOP, (6, 0, 0, 0), ''),
            # A tone too many at the refused letter: named with its line and step.
            ('windows', DESKTOP[:5] + [state(7, tones=2)], (6, 1, 0, 0), 'table line 7: keys a'),
            # The browsers' Right over a selection is declared; the click into the field
            # brings the states together and the comparison takes up again.
            ('web', DESKTOP[:3] + [state(5)] + DESKTOP[4:], (6, 0, 1, 0), 'as declared'),
            # The same rule does not hold for a face it does not name.
            ('windows', DESKTOP[:3] + [state(5)] + DESKTOP[4:], (4, 1, 0, 0), 'in: selection'),
            # A text that parts is never declared, even on a declared step.
            ('web', DESKTOP[:3] + [state(5, t1='50', selection='3 3')] + DESKTOP[4:], (4, 1, 0, 0), 'T1'),
            # After a declared difference, steps whose states still differ are passed over.
            ('web', DESKTOP[:3] + [state(5), state(6, t1='5')] + DESKTOP[5:], (5, 0, 1, 1), ''),
            # A driver that stopped early.
            ('web', DESKTOP[:4], (4, 1, 0, 0), 'stopped'),
        ]
        for face, lines, figures, words in cases:
            with self.subTest(face=face, lines=lines):
                result, text = self.run_compare(face, lines)
                self.assertEqual(result, figures, text)
                self.assertIn(words, text)

    def test_no_rule_excuses_the_core(self):
        with self.assertRaises(SystemExit):
            self.run_compare('web', DESKTOP, RULES.replace('differs selection', 'differs selection tones'))

    def test_the_declared_rules_read(self):
        rules = compare.read_rules(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'platform.txt'))
        self.assertTrue(all(rule['faces'] and rule['step'] and rule['differs'] and rule['words'] for rule in rules))


if __name__ == '__main__':
    unittest.main()
