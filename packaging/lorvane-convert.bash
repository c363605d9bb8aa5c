# Bash completion for lorvane-convert: its options, the names of the
# options that --option sets and their values, and the logs it converts.
_lorvane_convert() {
  local current=${COMP_WORDS[COMP_CWORD]}
  local previous=${COMP_WORDS[COMP_CWORD-1]}

  # After "--option NAME=" only the value is left. Bash cuts the word at the
  # '=' (it is in COMP_WORDBREAKS): the name and the '=' are words of their
  # own, and the value being typed is the current one, or empty.
  if ((COMP_CWORD >= 3)) && [[ $previous == "=" && ${COMP_WORDS[COMP_CWORD-3]} == --option ]]; then
    mapfile -t COMPREPLY < <(compgen -W "on off" -- "$current")
    return
  fi
  if ((COMP_CWORD >= 2)) && [[ $current == "=" && $previous != -* &&
    ${COMP_WORDS[COMP_CWORD-2]} == --option ]]; then
    COMPREPLY=(on off)
    return
  fi

  case $previous in
    --option)
      # The option names as --help lists them, each with on and off.
      local name words=""
      for name in $(lorvane-convert --help 2>/dev/null |
                      sed -n 's/^  \([A-Z][A-Za-z_]*\)  *o[nf]f\{0,1\}  .*/\1/p'); do
        words+="$name=on $name=off "
      done
      mapfile -t COMPREPLY < <(compgen -W "$words" -- "$current")
      return
      ;;
    -j | --jobs)
      mapfile -t COMPREPLY < <(compgen -W "1 2 3 4 6 8" -- "$current")
      return
      ;;
  esac

  if [[ $current == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W \
      "--defaults --option --jobs -j --quiet -q --open --help -h --version --" -- "$current")
    return
  fi
  # NMEA logs and navigation logs, and the folders that may hold them.
  compopt -o filenames 2>/dev/null
  local extglob_was
  extglob_was=$(shopt -p extglob)
  shopt -s extglob
  mapfile -t COMPREPLY < <(compgen -f -X '!*.@([Nn][Mm][Ee][Aa]|[Nn][Mm][Ee]|[Nn][Aa][Vv][Ii].[Ll][Oo][Gg])' -- "$current"
                           compgen -d -- "$current")
  $extglob_was
}
complete -F _lorvane_convert lorvane-convert
