"""Identifiers as the framework writes them."""

import uuid

_ALPHABET = "23456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz"


def short_uuid() -> str:
    """A random 22-character ID of letters and digits (no look-alike characters)."""
    n = uuid.uuid4().int
    out = []
    while len(out) < 22:
        n, r = divmod(n, len(_ALPHABET))
        out.append(_ALPHABET[r])
    return "".join(out)


def span_id() -> str:
    return uuid.uuid4().hex
