"""`.eval` archives written member by member, in DEFLATE or zstd (method 93, which zipfile
cannot write), with a member of zeros that inflates to far more than it stores (a 2 GiB one
in a few seconds: compressed once per 16 MiB and repeated, or streamed through zstd)."""

from __future__ import annotations

import struct
import zlib

DEFLATE, ZSTD = 8, 93
_SEGMENT = 1 << 24


def _compress(data: bytes, method: int) -> bytes:
    if method == ZSTD:
        import zstandard
        return zstandard.ZstdCompressor().compress(data)
    co = zlib.compressobj(9, zlib.DEFLATED, -15)
    return co.compress(data) + co.flush()


def _zeros(size: int, method: int) -> tuple[list[bytes], int]:
    """The compressed pieces of `size` zero bytes (a multiple of 16 MiB) and their CRC."""
    zero = bytes(_SEGMENT)
    crc = 0
    for _ in range(size // _SEGMENT):
        crc = zlib.crc32(zero, crc)
    if method == ZSTD:
        import zstandard
        co = zstandard.ZstdCompressor(level=1).compressobj(size=size)
        return [co.compress(zero) for _ in range(size // _SEGMENT)] + [co.flush()], crc
    co = zlib.compressobj(9, zlib.DEFLATED, -15)
    # A full flush starts the next segment afresh, so one compressed segment serves for all.
    segment = co.compress(zero) + co.flush(zlib.Z_FULL_FLUSH)
    return [segment] * (size // _SEGMENT) + [zlib.compressobj(9, zlib.DEFLATED, -15).flush()], crc


def write_archive(path, members: dict[str, bytes], method: int = DEFLATE,
                  zeros: tuple[str, int, int] | None = None) -> None:
    """A zip archive at `path` of `members` (name to bytes) compressed with `method`; `zeros`
    = (name, size, declared) adds a member of `size` zero bytes (a multiple of 16 MiB) whose
    entry declares `declared` bytes."""
    entries = [(name, [_compress(data, method)], zlib.crc32(data), len(data))
               for name, data in members.items()]
    if zeros is not None:
        name, size, declared = zeros
        pieces, crc = _zeros(size, method)
        entries.append((name, pieces, crc, declared))
    central = b""
    with open(path, "wb") as f:
        for name, data, crc, usize in entries:
            offset = f.tell()
            encoded = name.encode()
            csize = sum(len(p) for p in data)
            fields = (method, 0, 0x21, crc, csize, usize, len(encoded))
            f.write(struct.pack("<IHHHHHIIIHH", 0x04034B50, 63, 0, *fields, 0) + encoded)
            for piece in data:
                f.write(piece)
            central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 63, 63, 0, *fields,
                                   0, 0, 0, 0, 0, offset) + encoded
        start = f.tell()
        f.write(central)
        f.write(struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries),
                            len(central), start, 0))
