"""Datasets: samples in memory, or read from JSON, JSON Lines and CSV files."""

from __future__ import annotations

import csv
import json
import os
import random
from dataclasses import dataclass
from typing import Any, Callable, Iterator, Sequence

from .._types import Sample


@dataclass
class FieldSpec:
    """Which fields of a record make a sample's parts."""

    input: str = "input"
    target: str = "target"
    choices: str = "choices"
    id: str = "id"
    metadata: list[str] | None = None
    sandbox: str = "sandbox"
    files: str = "files"
    setup: str = "setup"


class Dataset(Sequence[Sample]):
    name: str | None
    location: str | None
    shuffled: bool


class MemoryDataset(Dataset):
    def __init__(self, samples: list[Sample], name: str | None = None,
                 location: str | None = None, shuffled: bool = False) -> None:
        self.samples = list(samples)
        self.name = name
        self.location = location
        self.shuffled = shuffled

    def __getitem__(self, index: Any) -> Any:
        if isinstance(index, slice):
            return MemoryDataset(self.samples[index], self.name, self.location, self.shuffled)
        return self.samples[index]

    def __len__(self) -> int:
        return len(self.samples)

    def __iter__(self) -> Iterator[Sample]:
        return iter(self.samples)

    def shuffle(self, seed: int | None = None) -> None:
        random.Random(seed).shuffle(self.samples)
        self.shuffled = True

    def filter(self, predicate: Callable[[Sample], bool], name: str | None = None) -> "MemoryDataset":
        return MemoryDataset([s for s in self.samples if predicate(s)], name or self.name,
                             self.location, self.shuffled)

    def sort(self, key: Callable[[Sample], Any], reverse: bool = False) -> None:
        self.samples.sort(key=key, reverse=reverse)


def _record_to_sample(spec: FieldSpec) -> Callable[[dict], Sample]:
    def convert(record: dict) -> Sample:
        metadata = ({k: record.get(k) for k in spec.metadata} if spec.metadata is not None
                    else None)
        return Sample(input=record.get(spec.input, ""), target=record.get(spec.target, ""),
                      choices=record.get(spec.choices), id=record.get(spec.id),
                      metadata=metadata, sandbox=record.get(spec.sandbox),
                      files=record.get(spec.files), setup=record.get(spec.setup))
    return convert


def _make(records: list[dict], sample_fields: Any, auto_id: bool, shuffle: bool,
          seed: int | None, limit: int | None, name: str | None,
          location: str) -> MemoryDataset:
    if sample_fields is None:
        convert = _record_to_sample(FieldSpec())
    elif isinstance(sample_fields, FieldSpec):
        convert = _record_to_sample(sample_fields)
    else:
        convert = sample_fields
    samples: list[Sample] = []
    for record in records:
        made = convert(record)
        samples.extend(made if isinstance(made, list) else [made])
    if auto_id:
        for i, s in enumerate(samples, start=1):
            s.id = i
    ds = MemoryDataset(samples, name=name or os.path.splitext(os.path.basename(location))[0],
                       location=location)
    if shuffle:
        ds.shuffle(seed)
    if limit is not None:
        ds.samples = ds.samples[:limit]
    return ds


def json_dataset(json_file: str, sample_fields: Any = None, auto_id: bool = False,
                 shuffle: bool = False, seed: int | None = None, limit: int | None = None,
                 encoding: str = "utf-8", name: str | None = None, **kwargs: Any) -> MemoryDataset:
    """A dataset from a `.json` file (an array of objects) or a `.jsonl` file
    (one object per line)."""
    with open(json_file, encoding=encoding) as f:
        if json_file.endswith(".jsonl"):
            records = [json.loads(line) for line in f if line.strip()]
        else:
            records = json.load(f)
    return _make(records, sample_fields, auto_id, shuffle, seed, limit, name, json_file)


def csv_dataset(csv_file: str, sample_fields: Any = None, auto_id: bool = False,
                shuffle: bool = False, seed: int | None = None, limit: int | None = None,
                encoding: str = "utf-8", name: str | None = None, delimiter: str = ",",
                **kwargs: Any) -> MemoryDataset:
    """A dataset from a CSV file with a header row."""
    with open(csv_file, encoding=encoding, newline="") as f:
        records = list(csv.DictReader(f, delimiter=delimiter))
    return _make(records, sample_fields, auto_id, shuffle, seed, limit, name, csv_file)


__all__ = ["Dataset", "FieldSpec", "MemoryDataset", "Sample", "csv_dataset", "json_dataset"]
