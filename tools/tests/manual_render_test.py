#!/usr/bin/env python3
"""The manual page made from the program's real command set: groff renders it with every
warning on and says nothing, man -l lays it out, and a few facts stand in their sections.

Usage: manual_render_test.py PAGE
"""
import os
import re
import shutil
import subprocess
import sys
import unittest

PAGE = None


def sections(text):
    """Section title -> its text, from a page rendered without bold or underline."""
    found = {}
    title = None
    for line in text.split("\n"):
        if re.fullmatch(r"[A-Z][A-Z ]+", line):
            title = line
            found[title] = []
        elif title is not None:
            found[title].append(line)
    return {name: "\n".join(lines) for name, lines in found.items()}


class ManualRender(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        result = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-P-cbou", PAGE],
                                capture_output=True, text=True, timeout=120)
        cls.groff = result
        cls.sections = sections(result.stdout)

    def test_groff_renders_without_warnings(self):
        self.assertEqual(self.groff.returncode, 0)
        self.assertEqual(self.groff.stderr, "")

    @unittest.skipUnless(shutil.which("man"), "man is not installed")
    def test_man_lays_it_out(self):
        env = dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING="0", MANPAGER="cat", PAGER="cat")
        result = subprocess.run(["man", "--warnings", "-l", PAGE], capture_output=True, text=True, env=env,
                                timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")
        lines = re.sub(r".\x08", "", result.stdout).split("\n")
        self.assertLessEqual(max(len(line) for line in lines), 80)
        # No word, option names above all, is hyphenated at a line's end.
        self.assertEqual([line for line in lines if line.endswith("\u2010")], [])

    def test_sections_are_there(self):
        for title in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "OUTCOME RECORD", "EXIT STATUS",
                      "CONFIGURATION FILE", "LOG FILE", "ENVIRONMENT", "FILES", "COMMANDS"):
            self.assertIn(title, self.sections)

    def test_facts_stand_in_their_sections(self):
        flat = {name: re.sub(r"\s+", " ", text) for name, text in self.sections.items()}
        self.assertIn("404 as 148 and 500 as 244", flat["EXIT STATUS"])
        self.assertIn("VELLOX_CA_BUNDLE", flat["ENVIRONMENT"])
        self.assertIn("VELLOX_MAX_ANSWER_BYTES", flat["ENVIRONMENT"])
        self.assertIn("no_proxy", flat["ENVIRONMENT"])
        self.assertIn("vellox_api_client.log.20", flat["LOG FILE"])
        self.assertIn("Proxy-Authorization", flat["LOG FILE"])
        self.assertIn("log_level", flat["CONFIGURATION FILE"])
        self.assertIn("-c, --color", flat["OPTIONS"])
        commands = flat["COMMANDS"]
        # A command, then one of its options, before the next command's entry.
        start = commands.index("vellox_api_client policies_create [OPTION ...]")
        end = commands.index("vellox_api_client policies_delete [OPTION ...]")
        entry = commands[start:end]
        self.assertIn("Body Arguments", entry)
        self.assertIn("--schedule__frequency SCHEDULE__FREQUENCY", entry)
        self.assertIn("Authentication Arguments", entry)
        token = commands[commands.index("vellox_api_client token_create [OPTION ...]"):]
        following = token.find("[OPTION ...]", len("vellox_api_client token_create [OPTION ...]"))
        token = token if following < 0 else token[:following]
        self.assertNotIn("--access_token", token)


if __name__ == "__main__":
    PAGE = sys.argv.pop(1)
    unittest.main()
