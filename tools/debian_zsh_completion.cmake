# Run by cpack after it has installed into its staging folder: Debian's zsh looks for the
# completions of packages in /usr/share/zsh/vendor-completions, not in site-functions (which
# `cmake --install` uses, right for /usr/local), so the package carries the file there.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/_vellox_api_client")
foreach(path IN LISTS staged)
  get_filename_component(site_functions "${path}" DIRECTORY)
  get_filename_component(zsh_share "${site_functions}" DIRECTORY)
  file(MAKE_DIRECTORY "${zsh_share}/vendor-completions")
  file(RENAME "${path}" "${zsh_share}/vendor-completions/_vellox_api_client")
  file(GLOB left "${site_functions}/*")
  if(NOT left)
    file(REMOVE_RECURSE "${site_functions}")
  endif()
endforeach()
