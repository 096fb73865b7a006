#!/usr/bin/env bash
# CPU use of an idle message loop with a 10 ms timer (goal: at most 0.3% of one core).
# Usage: bench/idle.sh <build folder>
exec bash "$(dirname "$0")/support/cpu_share.sh" "${1:?build folder}" idle_loop
