#!/usr/bin/env python3
"""Checks that classes keep their data private (python3 CheckPrivateData.py SOURCE_DIR
--closed CLASS... [--records CLASS...]):
  1. every class named after --closed has no public data member;
  2. no file under game/ assigns a public data member of an engine class other than a record:
     an engine struct, or an engine class named after --records.
Data members are read from the class bodies in the headers of engine/, game/ and platform/;
constants (static constexpr / const) and nested types are not data. An assignment is a plain
or compound assignment, or an increment, through '.' or '->'. The class it writes into is the
one declaring the member among the receiver's class and its bases; the receiver's class comes
from its nearest declaration before the write, else from the headers the file includes (T x,
T* x, a container of T, auto x = std::make_unique<T>, new T or a cast to T*, or a range for
over one of these), classes of game/ sources included. Without one the member's name decides:
a finding when it is public in an engine class that is no record and in no record. Any finding
fails the run."""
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


CLASS_HEAD = re.compile(r'\b(class|struct)\s+(\w+)\s*(?:final\s*)?(?::([^;{()]*))?\{')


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


def read_classes(root, folders, patterns=('*.h',)):
    """{name: (path, kind, [(member, is_public)], [base])}, the first definition of each name."""
    found = {}
    for pattern in patterns:
        for folder in folders:
            for path in sorted(glob.glob(os.path.join(root, folder, '**', pattern), recursive=True)):
                with open(path, encoding='utf-8', errors='replace') as f:
                    text = strip(f.read())
                for m in CLASS_HEAD.finditer(text):
                    start = m.end() - 1
                    end = closing_brace(text, start)
                    bases = [b for b in re.findall(r'\w+', without_templates(m.group(3) or ''))
                             if b not in ('public', 'protected', 'private', 'virtual', 'std')]
                    found.setdefault(m.group(2), (path, m.group(1), members(text, start, end, m.group(1)), bases))
    return found


NOT_TYPES = {'return', 'else', 'delete', 'throw', 'case', 'new', 'do', 'goto', 'sizeof', 'typename',
             'using', 'co_return', 'co_yield'}


def declared_class(texts, name, known, depth=0):
    """The known class of name's last declaration in the first of texts that declares it; None
    when that declaration names no known class."""
    if depth > 3 or not re.fullmatch(r'[A-Za-z_]\w*', name) or name == 'this':
        return None
    declaration = re.compile(r'\b(\w+)((?:[\s*&>]|\bconst\b|,\s*(?:\d+|k[A-Z]\w*)\s*>)+)' + name
                             + r'\s*([;=,)\[{:(])')
    for text in texts:
        matches = [m for m in declaration.finditer(text) if m.group(1) not in NOT_TYPES]
        if not matches:
            continue
        m = matches[-1]
        if m.group(1) != 'auto':
            return m.group(1) if m.group(1) in known else None
        rest = text[m.end():]
        if m.group(3) == ':':
            container = re.match(r'\s*([\w.>-]*?)(\w+)\s*\)', rest)
            return container and declared_class(texts, container.group(2), known, depth + 1)
        made = re.match(r'\s*(?:std::make_unique\s*<|new\s+|(?:dynamic|static|reinterpret)_cast\s*<)'
                        r'\s*(?:const\s+)?(\w+)', rest) if m.group(3) == '=' else None
        return made.group(1) if made and made.group(1) in known else None
    return None


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
HEADERS = {}


def included(path):
    """The stripped text of a header the tree holds; '' for one it does not."""
    if path not in HEADERS:
        HEADERS[path] = ''
        if os.path.isfile(path):
            with open(path, encoding='utf-8', errors='replace') as f:
                HEADERS[path] = strip(f.read())
    return HEADERS[path]


def declaring_class(known, name, member, depth=0):
    """The class that declares member public: name or one of its bases; None when neither does."""
    if name not in known or depth > 8:
        return None
    _, _, ms, bases = known[name]
    if (member, True) in ms:
        return name
    for base in bases:
        found = declaring_class(known, base, member, depth + 1)
        if found:
            return found
    return None


def main(argv):
    if len(argv) < 2 or '--closed' not in argv:
        print(__doc__)
        return 2
    root = argv[1]
    lists = {'--closed': [], '--records': []}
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
        path, _, ms, _ = known[name]
        public = [m for m, is_public in ms if is_public]
        if public:
            findings.append(f'{name} ({os.path.relpath(path, root)}) has public data: {", ".join(public)}')

    engine = read_classes(root, ['engine'])
    records = set(lists['--records'])
    for name in sorted(records - set(engine)):
        findings.append(f'{name}: no such engine class')

    def guarded(name):
        """An engine class whose public data game/ may not write."""
        return name in engine and engine[name][1] == 'class' and name not in records

    owners, recorded = {}, set()
    for name, (_, _, ms, _) in engine.items():
        for member, is_public in ms:
            if is_public and guarded(name):
                owners.setdefault(member, set()).add(name)
            elif is_public and name in records:
                recorded.add(member)
    watched = sorted(set(owners) - recorded)
    # Sources define classes of their own too, and a receiver's class may be one of them.
    for name, entry in read_classes(root, ['game'], ('*.cpp',)).items():
        known.setdefault(name, entry)
    if owners:
        names = '|'.join(map(re.escape, sorted(owners)))
        receiver = r'(\w+)\s*(?:\[[^\]]*\]\s*)*'
        write = re.compile(r'(?:' + receiver + r')?(?:\.|->)\s*(' + names + r')\s*(?:\[[^\]]*\]\s*)*'
                           r'(?:[-+*/%|&^]?=(?!=)|<<=|>>=|\+\+|--)'
                           r'|(?:\+\+|--)\s*' + receiver + r'(?:\.|->)\s*(' + names + r')\b')
        for path in sorted(glob.glob(os.path.join(root, 'game', '**', '*'), recursive=True)):
            if not path.endswith(('.h', '.cpp')):
                continue
            with open(path, encoding='utf-8', errors='replace') as f:
                raw = f.read()
            text = strip(raw)
            headers = [h for h in (included(os.path.join(root, name)) for name in INCLUDE.findall(raw)) if h]
            for m in write.finditer(text):
                variable, member = (m.group(1), m.group(2)) if m.group(2) else (m.group(3), m.group(4))
                before = text[:m.start()]
                if variable and not before.rstrip().endswith(('.', '->', '::')):
                    declared = declared_class([before] + headers, variable, known)
                else:
                    declared = None  # a member of a member, or no variable at all
                owner = declaring_class(known, declared, member) if declared else None
                if owner:
                    if not guarded(owner):
                        continue
                    classes = owner
                elif member in watched:
                    classes = ', '.join(sorted(owners[member]))
                else:
                    continue
                line = text.count('\n', 0, m.start()) + 1
                findings.append(f'{os.path.relpath(path, root)}:{line} assigns {member} of {classes}')

    for finding in findings:
        print(finding)
    if findings:
        print(f'{len(findings)} finding(s)')
        return 1
    print(f'{len(lists["--closed"])} classes keep their data private; game/ assigns no public data '
          f'of an engine class but records')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
