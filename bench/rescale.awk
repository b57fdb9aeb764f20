# The scripted rescale's work for mawk, for the benchmark: the source's comment and empty lines
# dropped into the working copy, the parties summed, and every count multiplied by its party's
# ratio (wanted share over current share) into a new file, as `datachanger rescale` does. Then
# run `sync` on both files, as the program flushes them:
#
#   LC_ALL=C mawk -v copy=new.txt -v out=FILE -v shares="Lib=4000 Con=2500" \
#       -f rescale.awk backup/ridings_data.vtq && sync new.txt FILE
#
# Lines end with CR LF; the party names are Windows-1252. The shares are given by the parties'
# share fields, as `datachanger rescale --share` takes them; a party given no share keeps its own.
BEGIN {
    RS = "\r\n"
    ORS = "\r\n"
    n = split("Liberal|Conservative|New Democratic|Bloc Qu\351b\351cois|Green|Marijuana|" \
              "Christian Heritage|Marxist-Leninist|Canadian Action|Progressive Canadian|" \
              "Communist|Libertarian|Independent", names, "|")
    for (i = 1; i <= n; i++) party[names[i]] = i
    split("Lib|Con|NDP|Bloc|Green|Marijuana|CHP|MLP|CAP|PCP|Communist|Libertarian|Ind", fields, "|")
    for (i = 1; i <= n; i++) field[fields[i]] = i
    words = split(shares, share_words, " ")
    for (i = 1; i <= words; i++) {
        split(share_words[i], field_and_share, "=")
        given[field[field_and_share[1]]] = field_and_share[2]
    }
}
$0 == "" || /^\/\/\// || /^\/\/ / { next }
{ print > copy }
want == 1 && /^\// { next }  # the count after a marker line counts in the shares
want == 1 { if ($0 + 0 > 0) sum[current] += $0; want = 0; next }
$0 in party { current = party[$0]; want = 1 }
END {
    close(copy)
    for (i = 1; i <= n; i++) total += sum[i]
    for (i = 1; i <= n; i++) {
        share = int(sum[i] * 10000 / total + 0.5)
        wanted = (i in given && given[i] != "") ? given[i] : share
        ratio[i] = share < 1 ? (wanted == share ? 1 : wanted) : wanted / share
    }
    want = 0
    while ((getline line < copy) > 0) {
        if (want == 1) {
            # but is kept as it is, read as an ordinary line after the marker.
            if (line !~ /^\//) {
                rescaled = line * ratio[current]
                line = sprintf("%d", rescaled < 0 ? rescaled - 0.5 : rescaled + 0.5)
            }
            want = 0
        } else if (line in party) {
            current = party[line]
            want = 1
        }
        print line > out
    }
    close(out)
}
