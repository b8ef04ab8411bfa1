# Sourced by scripts/run.sh (with $src and $build set): starts the local services the
# program talks to and appends their process ids to the array `pids`.

# Stand-in of the service's HTTP(S) API on 127.0.0.1:18080 (HTTP) and :18443 (HTTPS).
# Its CA, which the program has to trust, is $build/standin/ca.pem.
standin_dir="$build/standin"
bash "$src/tools/standin/make-certs.sh" "$standin_dir"
standin_log="$standin_dir/standin.log"
"$build/bin/tarvo-standin" --http-port 18080 --https-port 18443 --cert-dir "$standin_dir" \
  --data-dir "$standin_dir/data" >"$standin_log" 2>&1 &
pids+=("$!")
for _ in $(seq 1 100); do
  if grep -q '^standin ready' "$standin_log" 2>/dev/null; then
    break
  fi
  if ! kill -0 "${pids[-1]}" 2>/dev/null; then
    echo "stand-in service did not start:" >&2
    cat "$standin_log" >&2
    exit 1
  fi
  sleep 0.1
done
if ! grep -q '^standin ready' "$standin_log"; then
  echo "stand-in service not ready after 10 s" >&2
  exit 1
fi
echo "stand-in service: http://127.0.0.1:18080 https://127.0.0.1:18443 (CA $standin_dir/ca.pem)"

# MQTT broker of the in-class messages on 127.0.0.1 only, on the port the deployment file names
# ([mqtt] port, 1883 when absent). Plain MQTT, as the service's peers speak it.
broker_dir="$build/broker"
mkdir -p "$broker_dir"
deploy_ini="$build/bin/tarvo-deploy.ini"
mqtt_port=$(sed -n '/^\[mqtt\]/,/^\[/s/^port *= *\([0-9][0-9]*\).*/\1/p' "$deploy_ini" 2>/dev/null | head -1)
mqtt_port=${mqtt_port:-1883}
mosquitto_bin=$(command -v mosquitto || echo /usr/sbin/mosquitto)
if [ ! -x "$mosquitto_bin" ]; then
  echo "mosquitto is not installed (scripts/install-deps.sh)" >&2
  exit 1
fi
cat >"$broker_dir/mosquitto.conf" <<CONF
listener $mqtt_port 127.0.0.1
allow_anonymous true
persistence false
log_dest file $broker_dir/mosquitto.log
CONF
: >"$broker_dir/mosquitto.log"
"$mosquitto_bin" -c "$broker_dir/mosquitto.conf" >>"$broker_dir/mosquitto.log" 2>&1 &
pids+=("$!")
for _ in $(seq 1 50); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$mqtt_port") 2>/dev/null; then
    break
  fi
  if ! kill -0 "${pids[-1]}" 2>/dev/null; then
    echo "MQTT broker did not start (is port $mqtt_port taken?):" >&2
    cat "$broker_dir/mosquitto.log" >&2
    exit 1
  fi
  sleep 0.1
done
echo "MQTT broker: tcp://127.0.0.1:$mqtt_port (log $broker_dir/mosquitto.log)"
