"""Oracle for the regex wrapper's differential tests: runs each request with Python's re.

Requests: [op, mode, pattern, text, pos] with op "search", "match" or "findall", mode
"unicode" or "bytes", pos a decimal byte offset. Answer: for every match, its start and
end as decimal byte offsets followed by every group (None when it took no part).
Request [op="classes"] answers with the code point ranges of \\w, \\d and \\s (str mode).
"""
import re

import python_oracle as oracle_io


def byte_offset(text, index, unicode_mode):
    return len(text[:index].encode("utf-8")) if unicode_mode else index


def answer_matches(matches, text, unicode_mode):
    fields = []
    for m in matches:
        fields.append(str(byte_offset(text, m.start(), unicode_mode)))
        fields.append(str(byte_offset(text, m.end(), unicode_mode)))
        fields.extend(m.groups())
    return fields


def ranges(predicate):
    out = []
    start = None
    for cp in range(0x110001):
        inside = cp <= 0x10FFFF and not 0xD800 <= cp <= 0xDFFF and predicate(chr(cp))
        if inside and start is None:
            start = cp
        elif not inside and start is not None:
            out.append("%x-%x" % (start, cp - 1))
            start = None
    return " ".join(out)


for record in oracle_io.records():
    op = record[0].decode()
    if op == "classes":
        fields = []
        for cls in (r"\w", r"\d", r"\s"):
            compiled = re.compile(cls)
            fields.append(ranges(lambda c: compiled.fullmatch(c) is not None))
        oracle_io.emit(fields)
        continue
    mode, pattern, raw, pos = record[1].decode(), record[2], record[3], int(record[4])
    unicode_mode = mode == "unicode"
    if unicode_mode:
        pattern = pattern.decode("utf-8")
        text = raw.decode("utf-8")
        pos = len(raw[:pos].decode("utf-8"))
    else:
        text = raw
    compiled = re.compile(pattern)
    if op == "search":
        m = compiled.search(text, pos)
        matches = [m] if m else []
    elif op == "match":
        m = compiled.match(text, pos)
        matches = [m] if m else []
    else:
        matches = list(compiled.finditer(text))
    oracle_io.emit(answer_matches(matches, text, unicode_mode))
