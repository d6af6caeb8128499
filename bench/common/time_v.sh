# Shared by the process benchmarks (sourced, not run): runs a command under /usr/bin/time -v and reads its report.

[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }

# bench_time_v REPORT COMMAND...: runs COMMAND (its output left to the caller) and writes the report to REPORT.
bench_time_v() {
    local report="$1"
    shift
    /usr/bin/time -v -o "$report" "$@"
}

# The peak resident set (KiB) and the wall time (m:ss.cc) of a report.
bench_peak_rss() { sed -nE 's/.*Maximum resident set size \(kbytes\): (.*)/\1/p' "$1"; }
bench_wall() { sed -nE 's/.*Elapsed \(wall clock\) time.*: (.*)/\1/p' "$1"; }
