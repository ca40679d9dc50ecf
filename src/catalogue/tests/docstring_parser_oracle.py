"""Docstring parsing written out in Python from the documented algorithm, with Python's
re and html modules; the differential test compares DocstringParser with it.

Request: [docstring] or [None]. Answer: summary, description, return type, then type,
name, description and "1"/"0" for required, for every parameter.
"""
import html
import re

import python_oracle as oracle_io

REGEX_DESCRIPTION = re.compile(r"(?P<description>.*) # noqa: E501")
REGEX_HAS_PARAM_OR_RETURN = re.compile(r":(param|return:)")
REGEX_RETURN = re.compile(r":return: (?P<type>.*)")
REGEX_PARAM = re.compile(r":param (?P<type>[\*\w]+) (?P<name>[\*\w]+)(?:\: (?P<description>.*)?)?")
STR_REQUIRED = "(required)"


def fix_description(text):
    if text and STR_REQUIRED in text:
        text = text.replace(STR_REQUIRED, "")
    if text:
        text = html.unescape(text)
    if text:
        text = text.strip()
    return text.replace("<br/>", "\n")


def parse(docstring):
    summary, description, params, return_type = "", "", [], ""
    if docstring is not None:
        first, sep, rest = docstring.partition("\n")
        summary = first
        m = REGEX_DESCRIPTION.search(summary)
        if m:
            summary = m.group("description")
        if sep:
            description = rest.strip()
            m = REGEX_HAS_PARAM_OR_RETURN.search(description)
            if m:
                p = m.start()
                section = description[p:].strip()
                description = description[:p].rstrip()
                m = REGEX_DESCRIPTION.search(description)
                if m:
                    description = m.group("description")
                for m in REGEX_PARAM.finditer(section):
                    raw = m.group("description") or ""
                    params.append((m.group("type"), m.group("name"), fix_description(raw), STR_REQUIRED in raw))
                m = REGEX_RETURN.search(section)
                if m:
                    return_type = m.group("type")
    summary = html.unescape(summary).strip()
    if summary and not summary.endswith("."):
        summary += "."
    return summary, fix_description(description), params, html.unescape(return_type).strip()


for record in oracle_io.records():
    docstring = None if record[0] is None else record[0].decode("utf-8")
    summary, description, params, return_type = parse(docstring)
    fields = [summary, description, return_type]
    for type_, name, text, required in params:
        fields += [type_, name, text, "1" if required else "0"]
    oracle_io.emit(fields)
