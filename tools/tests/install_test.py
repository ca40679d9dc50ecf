#!/usr/bin/env python3
"""`cmake --install` into a scratch prefix installs every file, and the installed program
runs from there: its help, and a request that needs its TLS module beside it.

Usage: install_test.py CMAKE BUILD_FOLDER
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from installed_files import INSTALLED_FILES, PROGRAMS

CMAKE = None
BUILD = None


class Install(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="install_prefix_")
        cls.install = subprocess.run([CMAKE, "--install", BUILD, "--prefix", cls.prefix],
                                     capture_output=True, text=True, timeout=120)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix)

    def setUp(self):
        self.assertEqual(self.install.returncode, 0, self.install.stderr)

    def test_every_file_is_installed(self):
        for name in INSTALLED_FILES:
            self.assertTrue(os.path.isfile(os.path.join(self.prefix, name)), name)
        for name in PROGRAMS:
            self.assertTrue(os.access(os.path.join(self.prefix, name), os.X_OK), name)

    def run_installed(self, *arguments):
        work = tempfile.mkdtemp(prefix="install_run_")
        try:
            # An empty environment but for PATH: nothing leads the program to the build tree.
            return subprocess.run([os.path.join(self.prefix, "bin/vellox_api_client"), *arguments], cwd=work,
                                  env={"PATH": "/usr/bin:/bin"}, capture_output=True, text=True, timeout=60)
        finally:
            shutil.rmtree(work)

    def test_installed_program_shows_its_help(self):
        result = self.run_installed("-h")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("policies_list", result.stdout)

    def test_installed_program_loads_its_tls_module(self):
        # Nothing listens on port 1: the module is loaded and the connection is refused.
        result = self.run_installed("policies_list", "--host", "127.0.0.1:1", "--access_token", "x",
                                    "--request_timeout", "5")
        self.assertEqual(result.returncode, 500 % 256, result.stderr)
        self.assertIn('"status": 500', result.stderr)
        self.assertNotIn("libvellox_tls_module", result.stderr)


if __name__ == "__main__":
    CMAKE = sys.argv.pop(1)
    BUILD = sys.argv.pop(1)
    unittest.main()
