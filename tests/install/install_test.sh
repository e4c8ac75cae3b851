#!/usr/bin/env bash
# The installed qvfax: its program, libraries, modules, the library's help
# file, manual page and shell completions under the prefix; run from another
# folder it faxes on a new home, and without its library module it says
# where it looked.
set -euo pipefail
build="$1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/qvfax lib/qvfax/libqvredir.so lib/qvfax/libqvwin.so lib/qvfax/libqvfaxrender.so \
            lib/qvfax/libqvfaxphonenumbers.so \
            lib/qvfax/qvredir.hlp share/man/man1/qvfax.1 share/bash-completion/completions/qvfax \
            share/zsh/vendor-completions/_qvfax share/fish/vendor_completions.d/qvfax.fish; do
  [ -e "$prefix/$file" ] || fail "$file is not installed"
done

cd /
"$prefix/bin/qvfax" --version | grep -q '^qvfax ' || fail "--version"
printf 'Dear ACME,\n' >"$scratch/letter.txt"
sent=$("$prefix/bin/qvfax" --home "$scratch/home" send --to ACME=5551234 "$scratch/letter.txt")
[ "$sent" = "Fax job \"letter.txt\" of 1 page queued as FS1/FAXQ/1 ($scratch/home/queues/FS1/FAXQ/000001.prn)" ] ||
  fail "send from /: $sent"
grep -q '^\.SS qvfax send ' "$prefix/share/man/man1/qvfax.1" || fail "the manual page has no send"
grep -q '^complete -F _qvfax qvfax$' "$prefix/share/bash-completion/completions/qvfax" ||
  fail "the bash completion script"
grep -q '^#compdef qvfax$' "$prefix/share/zsh/vendor-completions/_qvfax" || fail "the zsh completion"
grep -q "^complete -c qvfax " "$prefix/share/fish/vendor_completions.d/qvfax.fish" ||
  fail "the fish completion"

# Without its renderer it still does all that draws nothing, and says
# where it looked for what would draw.
renderer="$prefix/lib/qvfax/libqvfaxrender.so"
mv "$renderer" "$scratch/"
"$prefix/bin/qvfax" --version >/dev/null || fail "--version without the renderer"
"$prefix/bin/qvfax" --home "$scratch/home" phonebook list >/dev/null ||
  fail "phonebook list without the renderer"
"$prefix/bin/qvfax" --home "$scratch/home" send --to 1 --raw "$scratch/letter.txt" >/dev/null ||
  fail "send --raw without the renderer"
if error=$("$prefix/bin/qvfax" --home "$scratch/home" send --to 1 "$scratch/letter.txt" 2>&1); then
  fail "drew a fax without the renderer"
fi
expected="qvfax: cannot load the renderer: no libqvfaxrender.so in $prefix/lib/qvfax, $prefix/bin"
[[ $error == "$expected"* ]] || fail "the message without the renderer: $error"
# A file of that name that is not the renderer is refused, not called.
cp "$prefix/lib/qvfax/libqvredir.so" "$renderer"
error=$("$prefix/bin/qvfax" --home "$scratch/home" send --to 1 "$scratch/letter.txt" 2>&1) &&
  fail "drew a fax with another module as its renderer"
[ "$error" = "qvfax: cannot load the renderer $renderer: the file is not the renderer of this qvfax" ] ||
  fail "the message with another module as the renderer: $error"
mv "$scratch/libqvfaxrender.so" "$renderer"

# Without its phone number module it imports the numbers that need no
# splitting and names the module where one does.
numbers="$prefix/lib/qvfax/libqvfaxphonenumbers.so"
mv "$numbers" "$scratch/"
printf 'BEGIN:VCARD\nVERSION:3.0\nN:Archer;Ann\nTEL;TYPE=fax:5550101\nEND:VCARD\n' >"$scratch/local.vcf"
"$prefix/bin/qvfax" --home "$scratch/home" phonebook import "$scratch/local.vcf" >/dev/null ||
  fail "import of a local number without the phone number module"
sed 's/5550101/+1 212 555 0101/' "$scratch/local.vcf" >"$scratch/international.vcf"
if error=$("$prefix/bin/qvfax" --home "$scratch/home" phonebook import "$scratch/international.vcf" 2>&1); then
  fail "split a number without the phone number module"
fi
expected="qvfax: cannot load the phone number module: no libqvfaxphonenumbers.so in $prefix/lib/qvfax, $prefix/bin"
[[ $error == "$expected"* ]] || fail "the message without the phone number module: $error"
mv "$scratch/libqvfaxphonenumbers.so" "$numbers"

mv "$prefix/lib/qvfax/libqvredir.so" "$scratch/"
if error=$("$prefix/bin/qvfax" --home "$scratch/home" send --to 1 "$scratch/letter.txt" 2>&1); then
  fail "sent without its library module"
fi
expected="qvfax: cannot load the library QVREDIR: no libqvredir.so in $prefix/lib/qvfax, $prefix/bin"
[[ $error == "$expected"* ]] || fail "the message without the module: $error"
echo "1 passed, 0 failed"
