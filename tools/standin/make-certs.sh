#!/usr/bin/env bash
# Makes a throw-away certificate authority and a server certificate for the
# stand-in service (EC P-256 keys, valid for 127.0.0.1 and localhost).
#   make-certs.sh <dir>     writes ca.pem, ca-key.pem, server.pem, server-key.pem
# Existing files are kept, so a folder can be reused between runs.
set -euo pipefail
dir=${1:?usage: make-certs.sh <dir>}
mkdir -p "$dir"
cd "$dir"
if [ -s ca.pem ] && [ -s server.pem ] && [ -s server-key.pem ]; then
  exit 0
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
openssl ecparam -name prime256v1 -genkey -noout -out "$tmp/ca-key.pem"
openssl req -x509 -new -key "$tmp/ca-key.pem" -sha256 -days 3650 \
  -subj "/CN=tarvo stand-in test CA" \
  -addext "basicConstraints=critical,CA:TRUE" \
  -addext "keyUsage=critical,keyCertSign,cRLSign" \
  -out "$tmp/ca.pem" 2>/dev/null
openssl ecparam -name prime256v1 -genkey -noout -out "$tmp/server-key.pem"
openssl req -new -key "$tmp/server-key.pem" -subj "/CN=localhost" -out "$tmp/server.csr" 2>/dev/null
cat > "$tmp/ext.cnf" <<EXT
basicConstraints=CA:FALSE
keyUsage=critical,digitalSignature,keyAgreement
extendedKeyUsage=serverAuth
subjectAltName=IP:127.0.0.1,DNS:localhost
EXT
openssl x509 -req -in "$tmp/server.csr" -CA "$tmp/ca.pem" -CAkey "$tmp/ca-key.pem" \
  -CAcreateserial -days 3650 -sha256 -extfile "$tmp/ext.cnf" -out "$tmp/server.pem" 2>/dev/null
chmod 600 "$tmp/ca-key.pem" "$tmp/server-key.pem"
# Move into place last, so a half-made set is never picked up.
mv "$tmp/ca-key.pem" "$tmp/server-key.pem" "$tmp/server.pem" .
mv "$tmp/ca.pem" .
