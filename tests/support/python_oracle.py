"""The record format of python_oracle.h: one record per line, fields separated by a
blank, "-" for None and "." plus the field's bytes in hexadecimal for a value."""
import sys


def decode_field(field):
    if field == "-":
        return None
    return bytes.fromhex(field[1:])


def encode_field(value):
    if value is None:
        return "-"
    if isinstance(value, str):
        value = value.encode("utf-8", "surrogatepass")
    return "." + value.hex()


def records():
    for line in sys.stdin:
        yield [decode_field(field) for field in line.split()]


def emit(fields):
    sys.stdout.write(" ".join(encode_field(field) for field in fields) + "\n")


def serve(answer):
    """Answers every record with answer(fields), a list of fields."""
    for fields in records():
        emit(answer(fields))
