#!/usr/bin/env python3
"""The completion scripts made from the program's real command set, run by real shells.

bash: the script is sourced and the function that `complete -p` names for the program is
called as bash calls it, for a command prefix, an option prefix of one command and the token
commands (which take no --access_token). zsh and fish: each loads its script, zsh through
its completion system and fish answering `complete -C` for a few command lines.

Usage: completion_shells_test.py DOCS_FOLDER
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

DOCS = None
PROGRAM = "vellox_api_client"

BASH_DRIVER = r"""
source "$1"; shift
read -ra spec <<< "$(complete -p vellox_api_client)"
for ((i = 0; i < ${#spec[@]}; i++)); do
  [[ ${spec[i]} == -F ]] && function=${spec[i + 1]}
done
COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=()
"$function"
printf '%s\n' "${COMPREPLY[@]}"
"""


def run(arguments, cwd):
    env = dict(os.environ, HOME=cwd, XDG_CONFIG_HOME=cwd, XDG_DATA_HOME=cwd)
    return subprocess.run(arguments, cwd=cwd, env=env, capture_output=True, text=True, timeout=60)


class CompletionShells(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="completion_shells_")

    def tearDown(self):
        shutil.rmtree(self.work)

    def bash(self, *words):
        driver = os.path.join(self.work, "driver.bash")
        with open(driver, "w") as out:
            out.write(BASH_DRIVER)
        result = run(["bash", "--norc", driver, os.path.join(DOCS, PROGRAM + ".bash"), *words], self.work)
        self.assertEqual(result.returncode, 0, result.stderr)
        return sorted(line for line in result.stdout.split("\n") if line)

    def test_bash_command_prefix(self):
        commands = self.bash(PROGRAM, "policies_")
        self.assertIn("policies_list", commands)
        self.assertIn("policies_create", commands)
        self.assertTrue(all(name.startswith("policies_") for name in commands), commands)
        self.assertEqual(self.bash(PROGRAM, "-c", "token_cr"), ["token_create"])

    def test_bash_option_prefix_of_one_command(self):
        options = self.bash(PROGRAM, "policies_create", "--schedule__f")
        self.assertEqual(options, ["--schedule__frequency"])
        self.assertEqual(self.bash(PROGRAM, "policies_list", "--ho"), ["--host"])
        self.assertEqual(self.bash(PROGRAM, "policies_list", "--acc"), ["--access_token", "--account_id"])

    def test_bash_token_commands_have_no_access_token(self):
        token_commands = self.bash(PROGRAM, "token_")
        self.assertTrue(token_commands)
        for command in token_commands:
            options = self.bash(PROGRAM, command, "--")
            self.assertIn("--host", options)
            self.assertNotIn("--access_token", options, command)

    def test_bash_values_of_an_option_with_choices(self):
        self.assertEqual(self.bash(PROGRAM, "policies_create", "--schedule__frequency", "d"), ["daily"])
        # An option without choices completes file names.
        open(os.path.join(self.work, "hosts.txt"), "w").close()
        self.assertEqual(self.bash(PROGRAM, "policies_list", "--host", "hosts."), ["hosts.txt"])

    @unittest.skipUnless(shutil.which("zsh"), "zsh is not installed")
    def test_zsh_loads_its_completion(self):
        # compinit finds the function by its #compdef line in the function path; then
        # compadd, _describe and _files, which work only inside a completion widget, are
        # stood in for by functions that print what they are given, and the function runs.
        script = (
            'fpath=("$1" $fpath); shift\n'
            "autoload -Uz compinit && compinit -u -D\n"
            'print -r -- "registered: $_comps[vellox_api_client]"\n'
            "compadd() {\n"
            '  [[ $1 == -a ]] && { print -rl -- "${(@P)2}"; return }\n'
            '  [[ $1 == -- ]] && shift; print -rl -- "$@"\n'
            "}\n"
            '_describe() { print -rl -- "${(@P)4}" }\n'
            "_files() { print -r -- '(files)' }\n"
            'for line in "$@"; do\n'
            "  words=(${(z)line} '') CURRENT=$(( ${#${(z)line}} + 1 )) PREFIX=''\n"
            '  print -r -- "== $line"\n'
            "  _vellox_api_client\n"
            "done\n"
        )
        folder = os.path.join(self.work, "site-functions")
        os.mkdir(folder)
        shutil.copy(os.path.join(DOCS, "_" + PROGRAM), folder)
        lines = [PROGRAM, PROGRAM + " token_create", PROGRAM + " policies_create --schedule__frequency"]
        result = run(["zsh", "-f", "-c", script, "zsh", folder, *lines], self.work)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")
        offered = {}
        for line in result.stdout.split("\n"):
            if line.startswith("== "):
                current = offered.setdefault(line[3:], [])
            elif line.startswith("registered: "):
                self.assertEqual(line, "registered: _vellox_api_client")
            elif line:
                current.append(line)
        names = [entry.split(":")[0] for entry in offered[PROGRAM]]
        self.assertIn("token_create", names)
        self.assertIn("policies_list", names)
        self.assertIn("--username", offered[PROGRAM + " token_create"])
        self.assertNotIn("--access_token", offered[PROGRAM + " token_create"])
        self.assertIn("daily", offered[PROGRAM + " policies_create --schedule__frequency"])

    @unittest.skipUnless(shutil.which("fish"), "fish is not installed")
    def test_fish_loads_its_completion(self):
        def complete(line):
            result = run(["fish", "--no-config", "-c", "source $argv[1]; and complete -C $argv[2]",
                          os.path.join(DOCS, PROGRAM + ".fish"), line], self.work)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(result.stderr, "")
            return [line.split("\t")[0] for line in result.stdout.split("\n") if line]

        self.assertIn("policies_list", complete(PROGRAM + " policies_"))
        self.assertEqual(complete(PROGRAM + " policies_list --ho"), ["--host"])
        self.assertNotIn("--access_token", complete(PROGRAM + " token_create --"))
        self.assertIn("daily", complete(PROGRAM + " policies_create --schedule__frequency "))


if __name__ == "__main__":
    DOCS = os.path.abspath(sys.argv.pop(1))
    unittest.main()
