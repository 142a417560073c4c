#!/usr/bin/env python3
"""Checks that classes keep their data private (python3 CheckPrivateData.py SOURCE_DIR
--closed CLASS... [--open CLASS...]):
  1. every class named after --closed has no public data member;
  2. no file under game/ assigns a public data member of an engine class, unless the member's
     name is public in one of the engine classes named after --open (those still open).
Data members are read from the class bodies in the headers of engine/, game/ and platform/;
constants (static constexpr / const) and nested types are not data. An assignment is a plain
or compound assignment, or an increment, through '.' or '->'. Any finding fails the run."""
import glob
import os
import re
import sys


def strip(text):
    """The text without comments and with string and character literals emptied; lines kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append('\n' * text.count('\n', i, j))
            i = j
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


CLASS_HEAD = re.compile(r'\b(class|struct)\s+(\w+)\s*(?:final\s*)?(?::[^;{()]*)?\{')


def closing_brace(text, start):
    depth = 0
    for k in range(start, len(text)):
        if text[k] == '{':
            depth += 1
        elif text[k] == '}':
            depth -= 1
            if depth == 0:
                return k
    return len(text)


def without_templates(s):
    previous = None
    while previous != s:
        previous = s
        s = re.sub(r'<[^<>]*>', '', s)
    return s


def data_member(statement):
    """The name a top-level statement of a class body declares as data, or None."""
    s = ' '.join(statement.split())
    if not s or re.match(r'(using|typedef|friend|enum|static_assert|template)\b', s):
        return None
    if re.match(r'(class|struct|union)\s+\w+\s*(final\s*)?(:[^{]*)?\{', s):
        return None  # a nested type
    words = s.split('=')[0].split()
    if 'constexpr' in words or ('static' in words and 'const' in words):
        return None
    head = without_templates(s.split('=')[0])
    head = re.sub(r'\{[^{}]*\}', '', head)
    if 'operator' in head:
        return None
    if '(' in head and not re.search(r'\(\s*\*\s*\w+\s*\)\s*\(', head):
        return None  # a function
    m = re.search(r'(\w+)\s*(\[[^\]]*\]\s*)*(:\s*\d+\s*)?$', head)
    if not m or m.group(1) in ('default', 'delete', 'override', 'final', 'const'):
        return None
    return m.group(1)


def members(text, start, end, kind):
    """[(name, is_public)] of the data members declared at the top level of a class body."""
    access = 'public' if kind != 'class' else 'private'
    found = []
    statement = ''
    k = start + 1
    while k < end:
        c = text[k]
        if c == '{':
            close = closing_brace(text, k)
            head = without_templates(statement).split('=')[0]
            if '(' in head and not re.search(r'\(\s*\*\s*\w+\s*\)\s*\(', head):
                statement = ''  # a function body
            else:
                statement += text[k:close + 1]  # an initializer or a nested type
            k = close + 1
            continue
        if c == ';':
            name = data_member(statement)
            if name:
                found.append((name, access == 'public'))
            statement = ''
        elif c == ':' and re.fullmatch(r'\s*(public|private|protected)\s*', statement) \
                and text[k + 1:k + 2] != ':':
            access = statement.strip()
            statement = ''
        else:
            statement += c
        k += 1
    return found


def read_classes(root, folders):
    """{name: (path, kind, [(member, is_public)])}, the first definition of each name."""
    found = {}
    for folder in folders:
        for path in sorted(glob.glob(os.path.join(root, folder, '**', '*.h'), recursive=True)):
            with open(path, encoding='utf-8', errors='replace') as f:
                text = strip(f.read())
            for m in CLASS_HEAD.finditer(text):
                start = m.end() - 1
                end = closing_brace(text, start)
                found.setdefault(m.group(2), (path, m.group(1), members(text, start, end, m.group(1))))
    return found


def main(argv):
    if len(argv) < 2 or '--closed' not in argv:
        print(__doc__)
        return 2
    root = argv[1]
    lists = {'--closed': [], '--open': []}
    current = None
    for arg in argv[2:]:
        if arg in lists:
            current = lists[arg]
        elif current is not None:
            current.extend(a for a in arg.split(';') if a)
    findings = []

    known = read_classes(root, ['engine', 'game', 'platform'])
    for name in lists['--closed']:
        if name not in known:
            findings.append(f'{name}: no such class')
            continue
        path, _, ms = known[name]
        public = [m for m, is_public in ms if is_public]
        if public:
            findings.append(f'{name} ({os.path.relpath(path, root)}) has public data: {", ".join(public)}')

    engine = read_classes(root, ['engine'])
    owners = {}
    for name, (_, kind, ms) in engine.items():
        if kind == 'class':
            for member, is_public in ms:
                if is_public:
                    owners.setdefault(member, set()).add(name)
    allowed = set(lists['--open'])
    watched = sorted(m for m, classes in owners.items() if not classes & allowed)
    if watched:
        names = '|'.join(map(re.escape, watched))
        write = re.compile(r'(?:\.|->)\s*(' + names + r')\s*(?:\[[^\]]*\]\s*)*(?:[-+*/%|&^]?=(?!=)|<<=|>>=|\+\+|--)'
                           r'|(?:\+\+|--)\s*[\w\]\[]+\s*(?:\.|->)\s*(' + names + r')\b')
        for path in sorted(glob.glob(os.path.join(root, 'game', '**', '*'), recursive=True)):
            if not path.endswith(('.h', '.cpp')):
                continue
            with open(path, encoding='utf-8', errors='replace') as f:
                text = strip(f.read())
            for m in write.finditer(text):
                member = m.group(1) or m.group(2)
                line = text.count('\n', 0, m.start()) + 1
                classes = ', '.join(sorted(owners[member]))
                findings.append(f'{os.path.relpath(path, root)}:{line} assigns {member} of {classes}')

    for finding in findings:
        print(finding)
    if findings:
        print(f'{len(findings)} finding(s)')
        return 1
    print(f'{len(lists["--closed"])} classes keep their data private; game/ assigns no public data '
          f'of the engine classes that are closed')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
