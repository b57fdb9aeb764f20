# The tally of the Calculate button for mawk: run with  mawk -f tally.awk new.txt
# (lines end with CR LF; the party names are Windows-1252, so run it with LC_ALL=C).
BEGIN {
    RS = "\r\n"
    n = split("Liberal|Conservative|New Democratic|Bloc Qu\351b\351cois|Green|Marijuana|" \
              "Christian Heritage|Marxist-Leninist|Canadian Action|Progressive Canadian|" \
              "Communist|Libertarian|Independent", names, "|")
    for (i = 1; i <= n; i++) party[names[i]] = i
}
want == 1 && /^\// { next }
want == 1 { if ($0 + 0 > 0) sum[current] += $0; want = 0; next }
$0 in party { current = party[$0]; want = 1 }
END {
    for (i = 1; i <= n; i++) total += sum[i]
    for (i = 1; i <= n; i++) printf "%d\n", sum[i] * 10000 / total + 0.5
}
