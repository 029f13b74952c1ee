#!/usr/bin/env python3
"""Reads a CSV file as German spreadsheet programs write it (UTF-8 with a byte order mark,
";" between fields) with Python's csv module and prints each row as its fields, each field
as the hex digits of its UTF-8 bytes, separated by blanks, one row a line."""
import csv
import sys

with open(sys.argv[1], newline="", encoding="utf-8-sig") as f:
    for row in csv.reader(f, delimiter=";", strict=True):
        print(" ".join(field.encode("utf-8").hex() or "-" for field in row))
