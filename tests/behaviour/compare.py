#!/usr/bin/env python3
"""Puts other faces' behaviour traces beside the desktop's and names where they part.

    compare.py TABLE DESKTOP-TRACE [FACE=TRACE ...] [--platform RULES] [--verbose]

Every driver run with CARNOT_BEHAVIOUR_TRACE writes, for each scenario of TABLE, its state
after each step. For each face and scenario this prints the first step at which the face's
texts, selection, read-only field, focus, checked variant or tone count differ from the
desktop's: the scenario, the table line, the step and both states. A scenario is compared no
further once it has parted.

Some differences are the platforms' own editing conventions, not the calculator's rules.
RULES (platform.txt beside this script unless given) declares them; a difference that one
of them describes is counted by its rule (--verbose names each) and fails nothing, and the
scenario's later steps are passed over until the face's state is the desktop's again (the
next click into a field, say), then compared again. The exit status is 1 when any other difference was found.
"""
import os
import re
import sys

STATE = re.compile(r'(\d+) T1 "((?:[^"\\]|\\.)*)" T2 "((?:[^"\\]|\\.)*)" E "((?:[^"\\]|\\.)*)" '
                   r'readonly (\S+) focus (\S+) selection (\S+ \S+) checked (\S+) tones (\d+)$')
PARTS = ['T1', 'T2', 'E', 'readonly', 'focus', 'selection', 'checked', 'tones']
# What the core decides; a difference here is never a platform's convention.
CORE = {'T1', 'T2', 'E', 'readonly', 'checked', 'tones'}


def unescape(text):
    return re.sub(r'\\(.)', r'\1', text)


def read_trace(path):
    """{scenario: [(line, {part: value}, raw)]}"""
    scenarios = {}
    current = None
    with open(path, encoding='utf-8') as f:
        for number, raw in enumerate(f, 1):
            raw = raw.rstrip('\n')
            if raw.startswith('== '):
                current = scenarios.setdefault(raw[3:], [])
                continue
            match = STATE.match(raw)
            if not match or current is None:
                raise SystemExit(f'{path}:{number}: not a state line: {raw}')
            values = [unescape(v) if i < 3 else v for i, v in enumerate(match.groups()[1:])]
            current.append((int(match.group(1)), dict(zip(PARTS, values)), raw))
    return scenarios


def read_rules(path):
    """Each rule: name, faces, step (a pattern of the step's text), when, differs, words."""
    rules = []
    rule = None
    with open(path, encoding='utf-8') as f:
        for raw in f:
            line = raw.strip()
            if line.startswith('rule '):
                rule = {'name': line[5:], 'faces': [], 'step': None, 'when': [], 'differs': set(), 'words': []}
                rules.append(rule)
            elif rule is None or not line:
                continue
            elif line.startswith('#'):
                rule['words'].append(line.lstrip('# '))
            else:
                key, _, value = line.partition(' ')
                if key == 'faces':
                    rule['faces'] = value.split()
                elif key == 'step':
                    rule['step'] = re.compile(value)
                elif key == 'when':
                    rule['when'].append(value)
                elif key == 'differs':
                    rule['differs'] = set(value.split())
                else:
                    raise SystemExit(f'{path}: unknown word in rule {rule["name"]}: {line}')
    for rule in rules:
        if rule['differs'] & CORE:
            raise SystemExit(f'{path}: rule {rule["name"]}: the core\'s answer is the same on every face')
    return rules


def holds(condition, before):
    """A rule's condition on the desktop's state before the step."""
    if condition == 'selected':
        start, end = before['selection'].split()
        return start != end
    if condition == 'on-field':
        return before['focus'].startswith('txt')
    if condition == 'on-readonly':
        return before['focus'] == 'txt' + before['readonly']
    if condition.startswith('focus-in '):
        return before['focus'] in condition.split()[1:]
    part, _, value = condition.partition(' ')
    return before.get(part) == value


def declared(rules, face, step, before, differing):
    for rule in rules:
        if face in rule['faces'] and rule['step'].fullmatch(step) and differing <= rule['differs'] \
                and all(holds(c, before) for c in rule['when']):
            return rule
    return None


def table_lines(path):
    with open(path, encoding='utf-8') as f:
        return [re.sub(r'^\[[a-z ]+\]\s*', '', line.strip()) for line in f]


def compare(table, desktop, face, other, rules, out, verbose=False):
    """Prints the differences; returns (steps compared, differences, declared ones, steps
    passed over after a declared one)."""
    steps = differences = declared_ones = passed_over = 0
    start = {'selection': '- -'}
    for name, ours in desktop.items():
        theirs = other.get(name)
        if theirs is None:
            out.write(f'{face}: no trace of scenario "{name}"\n')
            differences += 1
            continue
        before = start
        parted = False      # by a declared difference, until the states meet again
        for i, (line, state, raw) in enumerate(ours):
            if i >= len(theirs):
                out.write(f'{face} stopped in scenario "{name}" before table line {line}: '
                          f'{table[line - 1]}\n  desktop: {raw}\n')
                differences += 1
                break
            their_line, their_state, their_raw = theirs[i]
            differing = {p for p in PARTS if state[p] != their_state[p]} if their_line == line else set(PARTS)
            if parted:
                if differing:
                    passed_over += 1
                    before = state
                    continue
                parted = False
            steps += 1
            if differing:
                step = table[line - 1]
                rule = declared(rules, face, step, before, differing)
                if rule:
                    declared_ones += 1
                    parted = True
                    rule['seen'] = rule.get('seen', 0) + 1
                    if verbose:
                        out.write(f'{face} differs as declared ("{rule["name"]}") in scenario "{name}", '
                                  f'table line {line}: {step}\n')
                    before = state
                    continue
                out.write(f'{face} differs from desktop in scenario "{name}", table line {line}: {step}\n'
                          f'  desktop: {raw}\n  {face}: {their_raw}\n  in: {" ".join(sorted(differing))}\n')
                differences += 1
                break
            before = state
        else:
            if len(theirs) > len(ours):
                out.write(f'{face} has more steps than desktop in scenario "{name}"\n')
                differences += 1
    return steps, differences, declared_ones, passed_over


def main(argv):
    args = list(argv[1:])
    rules_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'platform.txt')
    verbose = '--verbose' in args
    if verbose:
        args.remove('--verbose')
    if '--platform' in args:
        i = args.index('--platform')
        rules_path = args[i + 1]
        del args[i:i + 2]
    if len(args) < 2 or any('=' not in a for a in args[2:]):
        sys.exit(__doc__)
    table = table_lines(args[0])
    desktop = read_trace(args[1])
    rules = read_rules(rules_path)
    print(f'desktop: {sum(len(s) for s in desktop.values())} steps in {len(desktop)} scenarios')
    failed = False
    for pair in args[2:]:
        face, _, path = pair.partition('=')
        for rule in rules:
            rule['seen'] = 0
        steps, differences, declared_ones, passed_over = compare(table, desktop, face, read_trace(path), rules,
                                                                 sys.stdout, verbose)
        for rule in rules:
            if rule['seen']:
                print(f'{face}: declared "{rule["name"]}" {rule["seen"]} times')
        print(f'{face}: {steps} steps compared in {len(desktop)} scenarios, {differences} differences, '
              f'{declared_ones} declared platform differences ({passed_over} steps passed over until the '
              f'states met again)')
        failed = failed or differences > 0
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
