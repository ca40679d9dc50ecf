"""Reads outcome records with Python's json module, the way a script reads them.

Each record (the format of python_oracle.py) holds one outcome record as the program wrote
it; the answer is the ascii() of its response, or "unreadable: " and what Python said.
"""
import json

from python_oracle import emit, records

for (record,) in records():
    try:
        emit([ascii(json.loads(record)["response"])])
    except (ValueError, KeyError, TypeError) as error:
        emit(["unreadable: " + str(error)])
