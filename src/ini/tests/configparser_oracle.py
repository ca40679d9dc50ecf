#!/usr/bin/env python3
"""Reads files of a folder with configparser.ConfigParser() and answers, for every record
naming a file (the format of python_oracle.py), with what it found, in the form the INI
reader's differential test writes its own findings, one line each:

    == <file name>
    refused <message>                          (the whole file refused)
or
    section <name>                             (DEFAULT first, then the sections in order)
    item <key> <value>                         (values that expand, in items() order)
    refused-item <key> <message>               (values that do not, in the same order)

Every text is written as its UTF-8 bytes, printable ASCII other than the backslash kept
and every other byte as \\xNN.
"""
import configparser
import os
import sys

from python_oracle import emit, records


def esc(text):
    return "".join(chr(b) if 0x20 <= b < 0x7F and b != 0x5C else "\\x%02x" % b
                   for b in text.encode("utf-8", "surrogatepass"))


def describe_section(parser, section, out):
    out.append("section " + esc(section))
    refused = []
    for key, _ in parser.items(section, raw=True):
        try:
            value = parser.get(section, key)
        except configparser.InterpolationError as error:
            refused.append("refused-item %s %s" % (esc(key), esc(str(error))))
            continue
        out.append("item %s %s" % (esc(key), esc(value)))
    out.extend(refused)


def describe(name):
    out = ["== " + esc(name)]
    parser = configparser.ConfigParser()
    try:
        parser.read(name, encoding="utf-8")
    except (configparser.Error, UnicodeDecodeError) as error:
        out.append("refused " + esc(str(error)))
        return out
    describe_section(parser, parser.default_section, out)
    for section in parser.sections():
        describe_section(parser, section, out)
    return out


def main():
    os.chdir(sys.argv[1])
    for (name,) in records():
        emit(["\n".join(describe(name.decode("utf-8", "surrogateescape"))) + "\n"])


if __name__ == "__main__":
    main()
