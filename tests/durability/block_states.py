"""The disks a power cut could leave, built from a log of block_recorder.py.

A disk's volatile cache may keep or lose, at a cut, any of the writes it received since the last
flush it completed, in any combination; everything before that flush is on the platter. So a
state is: the disk as of a flush, plus a subset of the writes between that flush and the next.
Every subset is built where there are at most EXHAUSTIVE of them; otherwise a sample with a fixed
seed. A recording's states are capped: past the cap, a fixed-seed sample of them is checked, the
disk as of each flush always among them.

A forced-unit-access write reaches the recorder as a write and then a flush, so it is taken as
durable with everything before it: a little more than a disk promises.
"""
import mmap
import os
import random
import struct

EXHAUSTIVE = 8  # writes between two flushes: every subset of at most this many is built
SAMPLED = 24  # subsets built where there are more
WRITE = struct.Struct("<QI")
MARK = struct.Struct("<I")


class Log:
    """A recording: its writes (offset, length, where their bytes are in the log), and for each
    flush and mark how many writes came before it."""

    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) \
                if os.fstat(f.fileno()).st_size else b""
        self.writes, self.flushes, self.marks = [], [], []
        at = 0
        while at < len(self.data):
            kind = self.data[at:at + 1]
            at += 1
            if kind == b"W":
                offset, length = WRITE.unpack_from(self.data, at)
                at += WRITE.size
                self.writes.append((offset, length, at))
                at += length
            elif kind == b"F":
                self.flushes.append(len(self.writes))
            elif kind == b"M":
                (length,) = MARK.unpack_from(self.data, at)
                at += MARK.size
                self.marks.append((bytes(self.data[at:at + length]).decode(), len(self.writes),
                                   len(self.flushes)))
                at += length
            else:
                raise ValueError(f"not a block log: {kind!r} at {at - 1}")

    def bytes_of(self, write):
        offset, length, at = self.writes[write]
        return self.data[at:at + length]

    def mark(self, text):
        """(writes before it, flushes before it) of the mark."""
        for name, writes, flushes in self.marks:
            if name == text:
                return writes, flushes
        raise KeyError(f"no mark {text!r} in the recording")


class State:
    """The disk as of flush `flushed` (0: as it was before the recording), plus the writes
    `kept` of those after it, before the next flush."""

    def __init__(self, flushed, durable, kept, pending):
        self.flushed, self.durable, self.kept, self.pending = flushed, durable, kept, pending

    def __str__(self):
        where = f"as of flush {self.flushed}" if self.flushed else "as before the recording"
        if self.pending:
            where += f", with {len(self.kept)} of the {self.pending} writes after it"
            if 0 < len(self.kept) < self.pending:
                where += f" ({', '.join(str(w - self.durable + 1) for w in self.kept)})"
        return where


def states(log, cap):
    """The states to check, in order of the flush they start from, and how many there were
    before the cap."""
    seeded = random.Random(1)
    # How many writes each flush made durable, from none before the first.
    points = [0, *log.flushes]
    everything, kept_always = [], []
    for flushed, (durable, following) in enumerate(zip(points, points[1:] + [len(log.writes)])):
        pending = tuple(range(durable, following))
        if len(pending) <= EXHAUSTIVE:
            subsets = [tuple(w for i, w in enumerate(pending) if mask >> i & 1)
                       for mask in range(1 << len(pending))]
        else:
            subsets = [(), pending] + sorted({tuple(sorted(seeded.sample(
                pending, seeded.randrange(1, len(pending))))) for _ in range(SAMPLED)})
        for kept in subsets:
            if kept == pending and flushed < len(log.flushes):
                continue  # the disk as of the next flush
            if not kept:
                kept_always.append(len(everything))
            everything.append(State(flushed, durable, kept, len(pending)))
    if len(everything) <= cap:
        return everything, len(everything)
    chosen = set(kept_always)
    others = [i for i in range(len(everything)) if i not in chosen]
    chosen.update(seeded.sample(others, max(0, cap - len(chosen))))
    return [everything[i] for i in sorted(chosen)], len(everything)


def copy_sparse(source, target):
    """Copies the file `source` to `target` reading only its data, not its holes."""
    with open(source, "rb") as reading, open(target, "wb") as writing:
        size = os.fstat(reading.fileno()).st_size
        writing.truncate(size)
        at = 0
        while at < size:
            try:
                start = os.lseek(reading.fileno(), at, os.SEEK_DATA)
            except OSError:
                break  # only a hole is left
            end = os.lseek(reading.fileno(), start, os.SEEK_HOLE)
            while start < end:
                start += os.copy_file_range(reading.fileno(), writing.fileno(), end - start,
                                            start, start)
            at = end


class Images:
    """Builds the images of states in order, from the disk before the recording (`base`, which
    it advances in place from flush to flush) into `image`."""

    def __init__(self, log, base, image):
        self.log, self.base, self.image = log, base, image
        self.applied = 0

    def write(self, path, writes):
        with open(path, "r+b") as disk:
            for write in writes:
                disk.seek(self.log.writes[write][0])
                disk.write(self.log.bytes_of(write))

    def build(self, state):
        if state.durable < self.applied:
            raise ValueError("states must come in the order of their flushes")
        self.write(self.base, range(self.applied, state.durable))
        self.applied = state.durable
        copy_sparse(self.base, self.image)
        self.write(self.image, state.kept)
        return self.image
