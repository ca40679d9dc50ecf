#!/usr/bin/env python3
"""`cpack -G DEB` makes a Debian package of the install rules: its metadata names the
package and its runtime dependencies, it holds every installed file under /usr, and the
program unpacked from it runs.

Usage: package_test.py CPACK BUILD_FOLDER
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from installed_files import PACKAGED_FILES, PROGRAMS, ZSH_SITE_FUNCTIONS

CPACK = None
BUILD = None


def dpkg_deb(*arguments):
    result = subprocess.run(["dpkg-deb", *arguments], capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        raise AssertionError(f"dpkg-deb {' '.join(arguments)}: {result.stderr}")
    return result.stdout


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="package_")
        cls.cpack = subprocess.run([CPACK, "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"),
                                    "-B", cls.folder], capture_output=True, text=True, timeout=300)
        cls.packages = glob.glob(os.path.join(cls.folder, "*.deb"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def setUp(self):
        self.assertEqual(self.cpack.returncode, 0, self.cpack.stdout + self.cpack.stderr)
        self.assertEqual(len(self.packages), 1, self.packages)
        self.package = self.packages[0]

    def field(self, name):
        return dpkg_deb("-f", self.package, name).strip()

    def test_metadata(self):
        self.assertEqual(self.field("Package"), "vellox-api-client")
        self.assertRegex(self.field("Version"), r"^\d+\.\d+\.\d+$")
        arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True).stdout.strip()
        self.assertEqual(self.field("Architecture"), arch)
        self.assertTrue(self.field("Maintainer"))
        self.assertIn("Vellox", self.field("Description"))
        depends = [item.strip().split(" ")[0] for item in self.field("Depends").split(",")]
        # The C library for every program, OpenSSL for the TLS module and the demo server,
        # PCRE2 for the client.
        for needed in ("libc6", "libssl3", "libpcre2-8-0"):
            self.assertIn(needed, depends)

    def test_contents(self):
        listing = dpkg_deb("-c", self.package)
        paths = {line.split()[-1].lstrip(".") for line in listing.splitlines() if line.strip()}
        for name in PACKAGED_FILES:
            self.assertIn("/usr/" + name, paths)
        self.assertNotIn("/usr/" + ZSH_SITE_FUNCTIONS, paths)
        for line in listing.splitlines():
            if any(line.endswith("/usr/" + name) for name in PROGRAMS):
                self.assertTrue(line.startswith("-rwxr-xr-x"), line)

    def test_unpacked_program_runs(self):
        tree = os.path.join(self.folder, "tree")
        dpkg_deb("-x", self.package, tree)
        result = subprocess.run([os.path.join(tree, "usr/bin/vellox_api_client"), "-h"], cwd=self.folder,
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("token_create", result.stdout)


if __name__ == "__main__":
    CPACK = sys.argv.pop(1)
    BUILD = sys.argv.pop(1)
    unittest.main()
