"""What `cmake --install` puts under its prefix, and what the Debian package holds under /usr:
the program with its TLS module, the demo server, the completions, the manual page and the
example configuration. The package keeps the zsh completion where Debian's zsh looks."""

INSTALLED_FILES = [
    "bin/vellox_api_client",
    "bin/libvellox_tls_module.so",
    "bin/vellox_demo_server",
    "share/bash-completion/completions/vellox_api_client",
    "share/zsh/site-functions/_vellox_api_client",
    "share/fish/vendor_completions.d/vellox_api_client.fish",
    "share/man/man1/vellox_api_client.1",
    "share/vellox_api_client/vellox_api_client.cfg.example",
    "share/vellox_api_client/demo_server.cfg",
]

# The programs in bin/, which must be executable.
PROGRAMS = ["bin/vellox_api_client", "bin/vellox_demo_server"]

ZSH_SITE_FUNCTIONS = "share/zsh/site-functions/_vellox_api_client"
PACKAGED_FILES = [name if name != ZSH_SITE_FUNCTIONS else "share/zsh/vendor-completions/_vellox_api_client"
                  for name in INSTALLED_FILES]
