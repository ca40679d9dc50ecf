"""Reference results for the command-line parser's differential test.

Builds the parser described by a definition file with Python's argparse, runs every case
of a case file through it and writes, per case, one record (the format of python_oracle.py): the case
name, whether the parse exited (0/1), the exit status, standard output, standard error and
the parse result. Both files use the escapes of `unescape`.

Usage: argparse_oracle.py DEFINITION CASES
"""
import argparse
import contextlib
import io
import os
import re
import sys

from python_oracle import emit

ESCAPES = {"\\": "\\", "t": "\t", "n": "\n", "r": "\r", "e": "\x1b"}


def unescape(field):
    """Turns the escapes \\\\ \\t \\n \\r \\e and \\xHH (a raw byte) into characters."""
    out = bytearray()
    i = 0
    while i < len(field):
        c = field[i]
        if c == "\\" and i + 1 < len(field):
            nxt = field[i + 1]
            if nxt == "x":
                out.append(int(field[i + 2:i + 4], 16))
                i += 4
                continue
            out.extend(ESCAPES[nxt].encode())
            i += 2
            continue
        out.extend(c.encode())
        i += 1
    return out.decode("utf-8", "surrogateescape")


def coloured(text, colour):
    """Expands the colour marks {c:NN} and {/c} of a definition text."""
    text = re.sub(r"\{c:(\d+)\}", lambda m: "\x1b[0;%sm" % m.group(1) if colour else "", text)
    return text.replace("{/c}", "\x1b[0m" if colour else "")


def records(path):
    with open(path, encoding="utf-8", errors="surrogateescape") as handle:
        for line in handle:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            yield line.split("\t")


def default_value(text):
    if text == "-":
        return None
    kind, value = text.split(":", 1)
    if kind == "i":
        return int(value)
    if kind == "b":
        return value == "1"
    return unescape(value)


def build(definition, colour):
    main = None
    current = None
    group = None
    commands = None
    for fields in records(definition):
        kind = fields[0]
        text = [coloured(unescape(f), colour) for f in fields[1:]]
        if kind == "parser":
            main = argparse.ArgumentParser(
                prog=text[0], description=text[1], add_help=False,
                formatter_class=argparse.RawTextHelpFormatter if text[2] == "1" else argparse.HelpFormatter)
            current = main
        elif kind == "group":
            group = current.add_argument_group(text[0])
        elif kind == "option":
            tokens = text[0].split(" ")
            action = {"store": "store", "flag": "store_true", "help": "help"}[text[1]]
            kwargs = {"action": action, "help": text[4]}
            if "r" in text[2]:
                kwargs["required"] = True
            if "*" in text[2]:
                kwargs["nargs"] = "*"
            if fields[4] != "-":
                kwargs["default"] = default_value(fields[4])
            group.add_argument(*tokens, **kwargs)
        elif kind == "commands":
            commands = main.add_subparsers(title=text[0], metavar=text[1])
        elif kind == "command":
            current = commands.add_parser(
                text[0], help=text[1], description=text[2], add_help=False,
                formatter_class=argparse.RawTextHelpFormatter if text[3] == "1" else argparse.HelpFormatter)
            current.set_defaults(func=text[0])
        else:
            raise ValueError("unknown definition line: %r" % kind)
    return main


def describe(namespace):
    return "; ".join("%s=%r" % (key, value) for key, value in vars(namespace).items())


def main():
    definition, cases = sys.argv[1], sys.argv[2]
    parsers = {}
    for fields in records(cases):
        name, columns, colour = fields[0], fields[1], fields[2] == "1"
        args = ["" if f == "<empty>" else unescape(f) for f in fields[3:]]
        if columns == "-":
            os.environ.pop("COLUMNS", None)
        else:
            os.environ["COLUMNS"] = columns
        if colour not in parsers:
            parsers[colour] = build(definition, colour)
        stdout, stderr = io.StringIO(), io.StringIO()
        exited, status, result = 0, 0, ""
        with contextlib.redirect_stdout(stdout), contextlib.redirect_stderr(stderr):
            try:
                result = describe(parsers[colour].parse_args(args))
            except SystemExit as stop:
                exited, status = 1, stop.code or 0
        emit([field.encode("utf-8", "surrogateescape")
              for field in [name, str(exited), str(status), stdout.getvalue(), stderr.getvalue(), result]])


if __name__ == "__main__":
    main()
