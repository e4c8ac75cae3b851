// The completion scripts of bash, zsh and fish. Each hands the words typed
// (as the shell reads them: quotes and backslashes taken off) to
// `qvfax __complete`, and completes file names itself where the answer
// says so; nothing of a typed word is ever run.
#include "qvfax/command_line/completion.h"

namespace qvfax {

namespace {

// bash: the words as bash-completion joins them again around "=" and ":"
// where it is loaded (as it is for a script installed in its folder),
// else joined here the same way. Readline replaces the part of
// the word behind its last "=" or ":" (COMP_WORDBREAKS), so the candidates
// are cut there.
const char* const BashScript = R"script(# bash completion for qvfax (made by: qvfax completion bash)
_qvfax_dequote() {
    local word=$1 text="" quote="" c i
    for ((i = 0; i < ${#word}; i++)); do
        c=${word:i:1}
        if [[ $quote == "'" ]]; then
            [[ $c == "'" ]] && quote="" || text+=$c
        elif [[ $c == '\' && $quote == "" ]]; then
            ((i++)); text+=${word:i:1}
        elif [[ $c == '\' ]]; then
            ((i++)); [[ ${word:i:1} == [\"\\\$\`] ]] || text+='\'; text+=${word:i:1}
        elif [[ $c == '"' ]]; then
            [[ $quote == '"' ]] && quote="" || quote='"'
        elif [[ $c == "'" && $quote == "" ]]; then
            quote="'"
        else
            text+=$c
        fi
    done
    [[ $text == "~" || $text == "~/"* ]] && text=$HOME${text:1}
    printf '%s' "$text"
}

_qvfax() {
    local cur words cword
    if declare -F _get_comp_words_by_ref >/dev/null; then
        _get_comp_words_by_ref -n =: cur words cword
    else
        # What bash split off at "=" and ":" (--out=FILE, script:FILE,
        # F:\FAX) joins the word before it again.
        local i
        words=() cword=0
        for ((i = 0; i < ${#COMP_WORDS[@]}; i++)); do
            if ((i > 0)) && [[ ${COMP_WORDS[i]} == [=:] || ${words[-1]} == *[=:] ]]; then
                words[-1]+=${COMP_WORDS[i]}
            else
                words+=("${COMP_WORDS[i]}")
            fi
            ((i == COMP_CWORD)) && cword=$((${#words[@]} - 1))
        done
        cur=${words[cword]}
    fi
    local -a typed=()
    local word line IFS=$'\n'
    for word in "${words[@]:1:cword-1}"; do
        typed+=("$(_qvfax_dequote "$word")")
    done
    cur=$(_qvfax_dequote "$cur")
    local -a reply=($("$(_qvfax_dequote "${words[0]}")" __complete -- "${typed[@]}" "$cur" 2>/dev/null))
    COMPREPLY=()
    case ${reply[0]} in
    files* | folders*)
        local prefix=${reply[0]#* }
        [[ $prefix == "${reply[0]}" ]] && prefix=""
        local kind=-f
        [[ ${reply[0]} == folders* ]] && kind=-d
        for line in $(compgen $kind -- "${cur#"$prefix"}"); do
            COMPREPLY+=("$prefix$line")
        done
        compopt -o filenames 2>/dev/null
        ;;
    words)
        for line in "${reply[@]:1}"; do
            word=${line%%$'\t'*}
            COMPREPLY+=("$word")
            # Readline quotes what it inserts only for file names.
            [[ $(printf '%q' "$word") == "$word" ]] || compopt -o filenames 2>/dev/null
        done
        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *[:=] ]] && compopt -o nospace 2>/dev/null
        ;;
    esac
    local breaks=${COMP_WORDBREAKS//[^=:]/}
    if [[ -n $breaks && $cur == *["$breaks"]* ]]; then
        local head=${cur%"${cur##*["$breaks"]}"}
        COMPREPLY=("${COMPREPLY[@]#"$head"}")
    fi
}
complete -F _qvfax qvfax
)script";

// zsh: the words taken off their quotes with (Q); the candidates with their
// descriptions through _describe.
const char* const ZshScript = R"script(#compdef qvfax
# zsh completion for qvfax (made by: qvfax completion zsh)
_qvfax() {
    local -a reply candidates
    local line text prefix
    reply=("${(@f)$(${(Q)words[1]} __complete -- "${(@Q)words[2,CURRENT-1]}" "${(Q)PREFIX}" 2>/dev/null)}")
    case ${reply[1]} in
    (files*|folders*)
        prefix=${reply[1]#* }
        [[ $prefix == ${reply[1]} ]] && prefix=
        [[ -n $prefix ]] && compset -P "${(b)prefix}"
        if [[ ${reply[1]} == folders* ]]; then
            _files -/
        else
            _files
        fi
        ;;
    (words)
        # An option's value after "=" is listed as a value of its own.
        if [[ $PREFIX == -*=* ]]; then
            prefix=${(Q)PREFIX%%=*}=
            compset -P '*='
        fi
        for line in "${(@)reply[2,-1]}"; do
            text=${line%%$'\t'*}
            text=${text#${(b)prefix}}
            text=${text//:/\\:}
            [[ $line == *$'\t'* ]] && text+=":${line#*$'\t'}"
            candidates+=("$text")
        done
        (( ${#candidates} )) || return 1
        if [[ ${#candidates} -eq 1 && ${candidates[1]%%:*} == *(=|\\) ]]; then
            _describe -t values value candidates -S ''
        else
            _describe -t values value candidates
        fi
        ;;
    (*)
        return 1
        ;;
    esac
}
if [[ $zsh_eval_context[-1] == loadautofunc ]]; then
    _qvfax "$@"
else
    compdef _qvfax qvfax
fi
)script";

// fish: the words as fish reads them (commandline -o), file names from
// fish's own helpers.
const char* const FishScript = R"script(# fish completion for qvfax (made by: qvfax completion fish)
function __qvfax_complete
    set -l words (commandline -opc)
    set -l current (commandline -ct | string unescape)
    set -l reply ($words[1] __complete -- $words[2..-1] "$current" 2>/dev/null)
    switch "$reply[1]"
        case 'files*' 'folders*'
            set -l prefix (string replace -r '^\S+ ?' '' -- $reply[1])
            set -l rest (string sub -s (math (string length -- "$prefix") + 1) -- "$current")
            if string match -q 'folders*' -- $reply[1]
                printf '%s\n' "$prefix"(__fish_complete_directories "$rest")
            else
                printf '%s\n' "$prefix"(__fish_complete_path "$rest")
            end
        case words
            printf '%s\n' $reply[2..-1]
    end
end
complete -c qvfax -f -a '(__qvfax_complete)'
)script";

} // namespace

void printBashCompletion(std::ostream& out) {
    out << BashScript;
}

void printZshCompletion(std::ostream& out) {
    out << ZshScript;
}

void printFishCompletion(std::ostream& out) {
    out << FishScript;
}

} // namespace qvfax
