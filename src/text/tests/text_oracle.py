"""Python's answers for the text differential test. The mode is the first argument;
each record holds one field and is answered with one field.
  classes: ignores its input; answers one byte per code point U+0000..U+10FFFF, bit 1
           printable, 2 white space, 4 word (\\w), 8 letter ([^\\d\\W])
  lower:   the lower case of a text (UTF-8)
  decode:  "-" when the bytes decode strictly, else the decoder's message; then the
           surrogate-escaped decoding, as UTF-8 with surrogates kept
  repr:    repr() of a text given as UTF-8 with surrogates kept
  bytes:   repr() of bytes
"""
import re
import sys

from python_oracle import emit, records

WORD = re.compile(r"\w")
LETTER = re.compile(r"[^\d\W]")


def classes():
    out = bytearray()
    for code in range(0x110000):
        char = chr(code)
        out.append(char.isprintable() | char.isspace() << 1 | (WORD.match(char) is not None) << 2
                   | (LETTER.match(char) is not None) << 3)
    return bytes(out)


def text(field):
    return field.decode("utf-8", "surrogatepass")


def decode(field):
    try:
        field.decode("utf-8")
        message = None
    except UnicodeDecodeError as error:
        message = str(error)
    return [message, field.decode("utf-8", "surrogateescape")]


def main():
    mode = sys.argv[1]
    for (field,) in records():
        if mode == "classes":
            emit([classes()])
        elif mode == "lower":
            emit([text(field).lower()])
        elif mode == "decode":
            emit(decode(field))
        elif mode == "repr":
            emit([repr(text(field))])
        elif mode == "bytes":
            emit([repr(field)])
        else:
            raise SystemExit("unknown mode " + mode)


if __name__ == "__main__":
    main()
