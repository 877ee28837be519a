#!/usr/bin/env bash
# Throughput of lastline-accounts under wrk on loopback (plain http): the account path (/getAccountInfo with a
# valid token, a linked account holding two NFTs and three items) against the constant /healthz answer of the
# same server (the ceiling of the HTTP layer), in alternating rounds, on SQLite and then on PostgreSQL.
#
#   bench/accounts/run.sh [build-dir]        (default build/default; needs wrk, curl, taskset, postgresql-15)
#
# Server, wrk and PostgreSQL each get cores of their own with taskset (SERVER_CPUS, WRK_CPUS, PG_CPUS; default
# 0-3, 4-7, 8-11). ROUNDS (3) alternating pairs of DURATION (30s) each; CONNECTIONS (64) over 4 wrk threads.
# STORES picks "sqlite", "postgres" or both (default). Prints every round, then the medians and the ratio.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build/default}"
build="$(cd "$build" && pwd)"
accounts="$build/server/lastline-accounts"
server_cpus="${SERVER_CPUS:-0-3}"
wrk_cpus="${WRK_CPUS:-4-7}"
pg_cpus="${PG_CPUS:-8-11}"
rounds="${ROUNDS:-3}"
duration="${DURATION:-30s}"
connections="${CONNECTIONS:-64}"
stores="${STORES:-sqlite postgres}"
port="${PORT:-18443}"
pgbin=/usr/lib/postgresql/15/bin

for tool in wrk curl taskset; do
    command -v "$tool" >/dev/null || { echo "run.sh: $tool is not installed (scripts/bootstrap)" >&2; exit 2; }
done
[ -x "$accounts" ] || { echo "run.sh: build $accounts first" >&2; exit 2; }

work="$(mktemp -d /tmp/lastline-accounts-bench-XXXXXX)"
server_pid=""
pg_data=""
as_pg() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
    [ -n "$pg_data" ] && as_pg "$pgbin/pg_ctl" -D "$pg_data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

# Starts a throwaway cluster on a Unix socket in $work, pinned to PG_CPUS (its backends inherit the mask).
start_postgres() {
    [ -x "$pgbin/initdb" ] || { echo "run.sh: $pgbin/initdb missing: install postgresql-15" >&2; exit 2; }
    [ "$(id -u)" -eq 0 ] && chown postgres: "$work"
    pg_data="$work/pgdata"
    as_pg "$pgbin/initdb" -D "$pg_data" --auth=trust --username=postgres --no-sync --no-locale -E UTF8 >/dev/null
    as_pg taskset -c "$pg_cpus" "$pgbin/pg_ctl" -D "$pg_data" -l "$work/pg.log" -w \
        -o "-c listen_addresses='' -k $work -c max_connections=300 -c shared_buffers=256MB" start >/dev/null
    as_pg "$pgbin/psql" -h "$work" -U postgres -q -c "CREATE DATABASE lastline" postgres
}

# Prepares an account in the store, starts the server on it and links a game; sets $token.
start_server() {
    local db="$1"
    local id
    id="$("$accounts" create-account soldier@example.org --database "$db" | tail -1)"
    "$accounts" grant-nft "$id" Bazooka 5 --infinite-ammo --database "$db" >/dev/null
    "$accounts" grant-nft "$id" "Stun Gun" 3 --database "$db" >/dev/null
    local code
    code="$("$accounts" issue-code "$id" --database "$db" | tail -1)"
    taskset -c "$server_cpus" "$accounts" serve --listen "127.0.0.1:$port" --database "$db" \
        --threads "$connections" --keep-alive-requests 1000000 >"$work/access.log" 2>"$work/errors.log" &
    server_pid=$!
    for _ in $(seq 50); do curl -fs "http://127.0.0.1:$port/healthz" >/dev/null && break; sleep 0.1; done
    token="$(curl -fs -X POST -H 'Authorization: Bearer ' -H 'Content-Type: application/json' \
        -d "{\"code\":\"$code\"}" "http://127.0.0.1:$port/api/v1/connectAccount" |
        sed -n 's/.*"token":"\([0-9a-f]\{64\}\)".*/\1/p')"
    [ -n "$token" ] || { echo "run.sh: linking failed" >&2; cat "$work/errors.log" >&2; exit 1; }
    curl -fs -X POST -H "Authorization: Bearer $token" -H 'Content-Type: application/json' \
        -d '{"weapons":["Pistol","M16","Shotgun"]}' "http://127.0.0.1:$port/api/v1/saveInGameItems" >/dev/null
}

stop_server() {
    kill "$server_pid"
    wait "$server_pid" || true
    server_pid=""
}

# One wrk run; prints "requests/s p99-ms non-2xx".
measure() {
    local out
    out="$(taskset -c "$wrk_cpus" wrk -t4 -c"$connections" -d"$duration" --latency "$@")"
    local rps p99 errors
    rps="$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")"
    p99="$(awk '$1 == "99%" {v=$2; if (v ~ /us$/) {sub(/us$/,"",v); v/=1000} else if (v ~ /ms$/) {sub(/ms$/,"",v)} else if (v ~ /s$/) {sub(/s$/,"",v); v*=1000}; print v}' <<<"$out")"
    errors="$(awk '/Non-2xx or 3xx responses:/ {print $5}' <<<"$out")"
    echo "$rps $p99 ${errors:-0}"
}

median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

echo "machine: $(nproc) cores; server on $server_cpus, wrk on $wrk_cpus, PostgreSQL on $pg_cpus"
echo "load before: $(uptime)"
for store in $stores; do
    case "$store" in
        sqlite) db="$work/accounts.sqlite" ;;
        postgres) start_postgres; db="postgresql:///lastline?host=$work&user=postgres" ;;
        *) echo "run.sh: unknown store $store" >&2; exit 2 ;;
    esac
    start_server "$db"
    : >"$work/account.txt"
    : >"$work/ceiling.txt"
    for round in $(seq "$rounds"); do
        read -r rps p99 errors < <(measure -H "Authorization: Bearer $token" \
            "http://127.0.0.1:$port/api/v1/getAccountInfo")
        echo "$store round $round  account  $rps req/s  p99 $p99 ms  non-2xx $errors"
        echo "$rps $p99" >>"$work/account.txt"
        read -r rps p99 errors < <(measure "http://127.0.0.1:$port/healthz")
        echo "$store round $round  ceiling  $rps req/s  p99 $p99 ms  non-2xx $errors"
        echo "$rps $p99" >>"$work/ceiling.txt"
    done
    stop_server
    account_rps="$(cut -d' ' -f1 "$work/account.txt" | median)"
    ceiling_rps="$(cut -d' ' -f1 "$work/ceiling.txt" | median)"
    account_p99="$(cut -d' ' -f2 "$work/account.txt" | median)"
    ceiling_p99="$(cut -d' ' -f2 "$work/ceiling.txt" | median)"
    ratio="$(awk -v a="$account_rps" -v c="$ceiling_rps" 'BEGIN {printf "%.2f", a / c}')"
    echo "$store median: account $account_rps req/s (p99 $account_p99 ms), ceiling $ceiling_rps req/s" \
        "(p99 $ceiling_p99 ms), account/ceiling $ratio"
done
echo "load after: $(uptime)"
