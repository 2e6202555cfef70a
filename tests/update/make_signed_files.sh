#!/bin/sh
# Makes the signed files of the update tests, with two throw-away code-signing certificates made here (A and B);
# their keys are deleted at the end and never kept anywhere else.
#
#   make_signed_files.sh <out dir> <stand-in 3.1.1.1> <stand-in 3.2.0.0> <test_update.exe> <Kestrune.exe>
#
# old-signed-a.exe       3.1.1.1 signed by A: the running program or the executable that is replaced
# old-unsigned.exe       3.1.1.1 without a signature
# new-signed-a.exe       3.2.0.0 signed by A: a valid update
# new-signed-b.exe       3.2.0.0 signed by B: another publisher
# new-unsigned.exe       3.2.0.0 without a signature
# new-tampered.exe       new-signed-a.exe with one byte changed after signing
# test_update-signed-a.exe  the test program signed by A, for the tests that need a signed running program
# kestrune-signed-a.exe  the program (3.1.1.1) signed by A
set -eu
out="$1"; old="$2"; new="$3"; tests="$4"; program="$5"
rm -rf "$out"
mkdir -p "$out"
cd "$out"
for who in a b; do
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$who.key" -out "$who.crt" -days 2 \
    -subj "/CN=Kestrune Test Publisher $(echo "$who" | tr ab AB)" \
    -addext extendedKeyUsage=codeSigning -addext keyUsage=digitalSignature >/dev/null 2>&1
done
sign() { # <cert> <in> <out>
  osslsigncode sign -certs "$1.crt" -key "$1.key" -n Kestrune -h sha256 -in "$2" -out "$3" >/dev/null
}
sign a "$old" old-signed-a.exe
cp "$old" old-unsigned.exe
sign a "$new" new-signed-a.exe
sign b "$new" new-signed-b.exe
cp "$new" new-unsigned.exe
sign a "$tests" test_update-signed-a.exe
sign a "$program" kestrune-signed-a.exe
# One byte of the code section changed after signing.
python3 - <<'PY'
data = bytearray(open("new-signed-a.exe", "rb").read())
data[0x600] ^= 0xFF
open("new-tampered.exe", "wb").write(data)
PY
rm -f a.key b.key
echo "signed files in $out"
