#!/usr/bin/env bash
# Makes the wire tests' certificates: a test CA (ca.pem), a server certificate for localhost and
# 127.0.0.1 (server.pem, server-key.pem) and one for another name (wrong-name.pem, wrong-name-key.pem),
# all signed by that CA and valid for 100 years. The CA's key is thrown away: run again to replace them all.
# Usage: tests/wire/certs/make-certs.sh
set -euo pipefail
cd "$(dirname "$0")"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
days=36500

openssl req -x509 -new -newkey rsa:2048 -nodes -days "$days" -sha256 \
    -subj "/O=MorvaChat tests/CN=MorvaChat test CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -keyout "$work/ca-key.pem" -out ca.pem 2>/dev/null

# sign NAME HOST SUBJECT_ALT_NAMES: NAME.pem and NAME-key.pem for HOST, signed by the CA.
sign() {
    local name=$1 host=$2 alt_names=$3
    openssl req -new -newkey rsa:2048 -nodes -subj "/O=MorvaChat tests/CN=$host" \
        -keyout "$name-key.pem" -out "$work/$name.csr" 2>/dev/null
    printf '%s\n' "basicConstraints=critical,CA:FALSE" "keyUsage=critical,digitalSignature,keyEncipherment" \
        "extendedKeyUsage=serverAuth" "subjectAltName=$alt_names" >"$work/$name.ext"
    openssl x509 -req -in "$work/$name.csr" -CA ca.pem -CAkey "$work/ca-key.pem" -CAcreateserial \
        -CAserial "$work/ca.srl" -days "$days" -sha256 -extfile "$work/$name.ext" -out "$name.pem" 2>/dev/null
    chmod 644 "$name-key.pem"
}

sign server localhost "DNS:localhost,IP:127.0.0.1"
sign wrong-name wrong.example "DNS:wrong.example"
